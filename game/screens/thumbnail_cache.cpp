/*
 * Keeps a rendered picture of each template on disk and draws again only what has changed. Refresh
 * gets each file name from FileFor; the name contains a hash of the template's content, so a file
 * that already exists under it is up to date. Hashes are remembered until ForgetHashes or a change
 * of folder, after which the templates are read again. An empty folder turns rendering off.
 */
#include "game/screens/thumbnail_cache.h"

#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/assets.h"
#include "engine/core/log.h"

namespace game {

namespace {

// Bump when the pictures' look changes for reasons outside the template (framing, renderer).
constexpr std::uint64_t kPictureVersion = 1;

std::filesystem::path& Folder() {
    static std::filesystem::path folder;
    return folder;
}

std::map<std::string, std::string>& Hashes() {
    static std::map<std::string, std::string> hashes;
    return hashes;
}

/// 64-bit FNV-1a over the bytes of the template file and the picture's size.
std::string HashOf(const std::string& template_path) {
    auto& hashes = Hashes();
    if (auto it = hashes.find(template_path); it != hashes.end()) return it->second;
    std::ifstream in(engine::Assets::root() / template_path, std::ios::binary);
    // A failed read is not remembered, so a template that becomes readable later is picked up by
    // the next call.
    if (!in) return {};
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](unsigned char c) {
        h ^= c;
        h *= 1099511628211ull;
    };
    for (unsigned char c : bytes.str()) mix(c);
    for (std::uint64_t v : {kPictureVersion, std::uint64_t(ThumbnailCache::kWidth),
                            std::uint64_t(ThumbnailCache::kHeight)}) {
        // Shifting takes the low byte first whatever the machine's byte order, so the same input
        // gives the same name everywhere.
        for (int i = 0; i < 8; ++i) mix(static_cast<unsigned char>(v >> (8 * i)));
    }
    return hashes[template_path] = fmt::format("{:016x}", h);
}

std::string StemOf(const std::string& template_path) {
    return std::filesystem::path(template_path).stem().string();
}

}  // namespace

const std::filesystem::path& ThumbnailCache::folder() { return Folder(); }

void ThumbnailCache::set_folder(std::filesystem::path folder) {
    Folder() = std::move(folder);
    ForgetHashes();
}

void ThumbnailCache::ForgetHashes() { Hashes().clear(); }

std::filesystem::path ThumbnailCache::FileFor(const std::string& template_path) {
    if (Folder().empty()) return {};
    const std::string hash = HashOf(template_path);
    if (hash.empty()) return {};
    return Folder() / (StemOf(template_path) + "-" + hash + ".png");
}

int ThumbnailCache::Refresh(const std::vector<std::string>& template_paths, const Render& render) {
    if (Folder().empty()) return 0;
    std::error_code ec;
    std::filesystem::create_directories(Folder(), ec);
    int rendered = 0;
    for (const std::string& path : template_paths) {
        const std::filesystem::path file = FileFor(path);
        // The path is empty when the template could not be read; it is then skipped without a log
        // line.
        if (file.empty() || std::filesystem::exists(file, ec)) continue;
        // Written under a temporary name and renamed, so a kill mid-write leaves no half file.
        const std::filesystem::path partial = file.string() + ".partial";
        if (!render(path, partial, kWidth, kHeight)) {
            engine::Log::Error("thumbnails: could not render {}", path);
            std::filesystem::remove(partial, ec);
            continue;
        }
        std::filesystem::rename(partial, file, ec);
        if (ec) {
            engine::Log::Error("thumbnails: cannot keep {}: {}", file.string(), ec.message());
            continue;
        }
        ++rendered;
        // Old pictures are removed only once the new one is in place, so a failed render leaves
        // them on disk.
        const std::string prefix = StemOf(path) + "-";
        for (const auto& entry : std::filesystem::directory_iterator(Folder(), ec)) {
            const std::string name = entry.path().filename().string();
            // The length test, 16 hash digits plus 4 for ".png", spares templates whose names
            // begin alike. For a template "level" a stale name has 6 + 20 = 26 characters; a
            // picture of "level-2" has 28 and stays.
            if (entry.path() != file && name.rfind(prefix, 0) == 0 &&
                name.size() == prefix.size() + 16 + 4) {
                std::filesystem::remove(entry.path(), ec);
            }
        }
    }
    return rendered;
}

}  // namespace game
