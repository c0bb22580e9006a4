/*
 * Turns asset paths into shared, read-only objects and keeps two process-wide caches, one of
 * finished assets and one of parsed JSON. A typed load arrives at LoadErased, which looks in the
 * first cache and otherwise runs the loader registered for that type; table loaders in turn take
 * their JSON from LoadJson. Loaders must therefore be registered before the first load of their
 * type. Failed loads add a message to the caller's AssetErrors and are not cached, so a later call
 * tries again.
 */
#include "engine/core/assets.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/json_text.h"

namespace engine {

namespace {

std::filesystem::path& RootPath() {
    static std::filesystem::path root;
    return root;
}

// The first match wins: the environment variable, then the working directory, then a walk up from
// the executable. For /opt/game/bin/app the walk tries /opt/game/bin/assets, /opt/game/assets and
// /opt/assets, and stops before the filesystem root. Where /proc/self/exe cannot be read, the walk
// is skipped.
std::filesystem::path FindDefaultRoot() {
    if (const char* env = std::getenv("RIDEDUZU_ASSETS"); env && *env) return env;
    std::error_code ec;
    if (std::filesystem::is_directory("assets", ec)) return std::filesystem::absolute("assets");
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (auto dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
            if (std::filesystem::is_directory(dir / "assets", ec)) return dir / "assets";
        }
    }
    return "assets";
}

// The type belongs to the key because the cached pointer is untyped and Load<T> casts it back
// without a check. One path loaded as two types gets two entries.
struct CacheKey {
    std::type_index type;
    std::string path;
    bool operator<(const CacheKey& o) const {
        return type != o.type ? type < o.type : path < o.path;
    }
};

std::map<CacheKey, std::shared_ptr<const void>>& Cache() {
    static std::map<CacheKey, std::shared_ptr<const void>> cache;
    return cache;
}

std::map<std::string, std::shared_ptr<const nlohmann::json>>& JsonCache() {
    static std::map<std::string, std::shared_ptr<const nlohmann::json>> cache;
    return cache;
}

}  // namespace

void Assets::SetRoot(const std::filesystem::path& root) {
    RootPath() = std::filesystem::absolute(root);
    // Cache keys are relative paths, so entries read under the old root would otherwise be
    // returned for the new one. Assets still held elsewhere stay alive through their shared
    // pointers.
    ClearCache();
}

const std::filesystem::path& Assets::root() {
    if (RootPath().empty()) RootPath() = FindDefaultRoot();
    return RootPath();
}

std::filesystem::path Assets::Resolve(const std::string& path) { return root() / path; }

bool Assets::Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(Resolve(path), ec);
}

// The map is created on first call, so a loader registered during static initialization finds it
// ready whatever the order of the source files.
std::map<std::type_index, Assets::Loader>& Assets::Loaders() {
    static std::map<std::type_index, Loader> loaders;
    return loaders;
}

std::shared_ptr<const void> Assets::LoadErased(std::type_index type, const std::string& path,
                                               AssetErrors& errors) {
    // An empty path means that no asset is set: the result is null and no error is added.
    if (path.empty()) return nullptr;
    const CacheKey key{type, path};
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto loader = Loaders().find(type);
    if (loader == Loaders().end()) {
        errors.Add("no loader for the asset type of '" + path + "'");
        return nullptr;
    }
    auto asset = loader->second(path, errors);
    if (asset) cache[key] = asset;
    return asset;
}

std::string Assets::ReadText(const std::string& path, AssetErrors& errors) {
    std::ifstream in(Resolve(path), std::ios::binary);
    if (!in) {
        errors.Add("missing file '" + path + "' (looked in " + root().string() + ")");
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::shared_ptr<const nlohmann::json> Assets::LoadJson(const std::string& path, AssetErrors& errors) {
    auto& cache = JsonCache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    // Errors below carry this path as their file, and the caller's place returns on every exit,
    // including the early ones.
    AssetErrors::Scope scope(errors, path, "", "");
    std::ifstream in(Resolve(path), std::ios::binary);
    if (!in) {
        errors.Add("missing file (looked in " + root().string() + ")");
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    JsonParse parsed = ParseJsonText(text.str());
    if (!parsed.ok()) {
        errors.Add("invalid JSON: " + parsed.error);
        return nullptr;
    }
    auto json = std::make_shared<const nlohmann::json>(std::move(parsed.value));
    cache[path] = json;
    return json;
}

std::shared_ptr<const void> LoadAssetOfType(std::type_index type, const std::string& path,
                                            AssetErrors& errors) {
    return Assets::LoadErased(type, path, errors);
}

void Assets::ClearCache() {
    Cache().clear();
    JsonCache().clear();
}

// The extension includes its dot, as in ".json". Results are relative to the assets root, not to
// `folder`, so they can be passed straight to Load. A missing folder gives an empty list.
std::vector<std::string> Assets::List(const std::string& folder, const std::string& extension) {
    std::vector<std::string> out;
    std::error_code ec;
    const auto base = Resolve(folder);
    if (!std::filesystem::is_directory(base, ec)) return out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(base, ec)) {
        if (!entry.is_regular_file()) continue;
        if (entry.path().extension() != extension) continue;
        out.push_back(std::filesystem::relative(entry.path(), root()).generic_string());
    }
    // Directory iteration has no fixed order; sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace engine
