#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/asset_errors.h"
#include "engine/core/field_visitor.h"

namespace engine {

/// Finds, loads and caches the files under assets/. Asset paths are relative to the assets
/// folder ("data/shop_data.json", "art/coin.svg"). Each asset type has one loader; a loaded
/// asset is shared by everyone who refers to it.
class Assets {
public:
    using Loader = std::function<std::shared_ptr<const void>(const std::string& path, AssetErrors&)>;

    /// The assets folder. Defaults to $RIDEDUZU_ASSETS, else ./assets, else the folder next to
    /// the executable.
    static void SetRoot(const std::filesystem::path& root);
    static const std::filesystem::path& root();
    /// Absolute path of an asset path.
    static std::filesystem::path Resolve(const std::string& path);
    static bool Exists(const std::string& path);

    /// Registers the loader for T (replacing an earlier one).
    template <class T>
    static void RegisterLoader(std::function<std::shared_ptr<const T>(const std::string&, AssetErrors&)> loader) {
        Loaders()[std::type_index(typeid(T))] = [loader](const std::string& path, AssetErrors& e) {
            return std::static_pointer_cast<const void>(loader(path, e));
        };
    }
    /// Registers a JSON data table: a record type with Fields, read from a JSON object.
    template <class T>
    static void RegisterTable();

    /// Loads (or takes from the cache) the asset of type T at `path`. Errors are added to
    /// `errors`; the result is null when the asset could not be loaded.
    template <class T>
    static std::shared_ptr<const T> Load(const std::string& path, AssetErrors& errors) {
        return std::static_pointer_cast<const T>(LoadErased(std::type_index(typeid(T)), path, errors));
    }
    /// Loads and logs any error.
    template <class T>
    static std::shared_ptr<const T> Load(const std::string& path);

    /// The parsed JSON of a file (cached); null with an error when it is missing or invalid.
    static std::shared_ptr<const nlohmann::json> LoadJson(const std::string& path, AssetErrors& errors);
    /// Reads a whole text file; empty with an error when it is missing.
    static std::string ReadText(const std::string& path, AssetErrors& errors);

    /// Forgets every cached asset (tests; loaders stay).
    static void ClearCache();
    /// Every file under the assets folder with the given extension, as asset paths, sorted.
    static std::vector<std::string> List(const std::string& folder, const std::string& extension);

    /// Loads by type through the registered loader; what Load<T> and asset fields use.
    static std::shared_ptr<const void> LoadErased(std::type_index type, const std::string& path,
                                                  AssetErrors& errors);

private:
    static std::map<std::type_index, Loader>& Loaders();
};


/// Reads a record's fields from a JSON object (the table loader; defined in json_field_reader).
void ReadRecordFromJson(const nlohmann::json& json, RecordSlot& record, AssetErrors& errors);

template <class T>
void Assets::RegisterTable() {
    RegisterLoader<T>([](const std::string& path, AssetErrors& errors) -> std::shared_ptr<const T> {
        auto json = LoadJson(path, errors);
        if (!json) return nullptr;
        auto table = std::make_shared<T>();
        AssetErrors::Scope scope(errors, path, "", "");
        detail::RecordSlotFor<T> slot(*table);
        ReadRecordFromJson(*json, slot, errors);
        // A table may check its own shape (list lengths against their enumeration).
        if constexpr (requires(const T& t, AssetErrors& e) { t.Validate(e); }) table->Validate(errors);
        return table;
    });
}

}  // namespace engine

#include "engine/core/log.h"

namespace engine {

template <class T>
std::shared_ptr<const T> Assets::Load(const std::string& path) {
    AssetErrors errors;
    auto asset = Load<T>(path, errors);
    for (const auto& message : errors.messages()) Log::Error("{}", message);
    return asset;
}

}  // namespace engine
