#pragma once

#include <string>
#include <vector>

#include "engine/core/asset_errors.h"
#include "engine/core/field_visitor.h"

namespace game {

/// The names of the physics layers (assets/data/layers.json). Physics templates and ray casts
/// refer to layers by these names; LayerDefine holds the numbers the code uses directly.
struct LayerTable {
    static constexpr const char* kPath = "data/layers.json";

    /// One named layer.
    struct Entry {
        /// 0..31.
        int layer = 0;
        std::string name;

        void Fields(engine::FieldVisitor& v) {
            v("layer", layer);
            v("name", name);
        }
    };
    std::vector<Entry> layers;

    void Fields(engine::FieldVisitor& v) { v("layers", layers); }
    /// Called by the table loader: a layer outside 0..31, an empty name, and a layer or a name
    /// given twice are errors.
    void Validate(engine::AssetErrors& errors) const;
};

/// Names every engine layer from data/layers.json (engine::Layers::SetName); layers the file
/// does not list have no name afterwards. Called once at start-up, before any template loads.
/// Returns false when the file could not be read; errors are added to `errors`.
bool LoadLayerNames(engine::AssetErrors& errors);
/// As above, logging the errors.
bool LoadLayerNames();

}  // namespace game
