/*
 * Checks the layer table and copies its names into the engine's global layer list. The names are
 * replaced only once a table has been loaded, so a failed load leaves the earlier names in place.
 */
#include "game/data/layer_table.h"

#include <set>

#include <fmt/format.h>

#include "engine/core/assets.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"

namespace game {

void LayerTable::Validate(engine::AssetErrors& errors) const {
    std::set<int> seen_layers;
    std::set<std::string> seen_names;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const Entry& e = layers[i];
        // The range test comes first, so a number outside the range gives one error and is not
        // also recorded as seen.
        if (e.layer < 0 || e.layer >= engine::Layers::kCount) {
            errors.AddField(
                fmt::format("layers[{}].layer", i),
                fmt::format("{} is outside 0..{}", e.layer, engine::Layers::kCount - 1));
        } else if (!seen_layers.insert(e.layer).second) {
            errors.AddField(fmt::format("layers[{}].layer", i),
                            fmt::format("layer {} is named twice", e.layer));
        }
        if (e.name.empty()) {
            // Names are compared exactly, so "Ground" and "ground" are two names. If entries 3 and
            // 7 share a name, the error is reported on entry 7.
            errors.AddField(fmt::format("layers[{}].name", i), "is empty");
        } else if (!seen_names.insert(e.name).second) {
            errors.AddField(fmt::format("layers[{}].name", i),
                            fmt::format("'{}' names two layers", e.name));
        }
    }
}

bool LoadLayerNames(engine::AssetErrors& errors) {
    auto table = engine::Assets::Load<LayerTable>(LayerTable::kPath, errors);
    if (!table) return false;
    // Clearing first removes names left from an earlier load that the new table does not list.
    engine::Layers::Reset();
    for (const LayerTable::Entry& e : table->layers) engine::Layers::SetName(e.layer, e.name);
    return true;
}

bool LoadLayerNames() {
    engine::AssetErrors errors;
    const bool loaded = LoadLayerNames(errors);
    for (const auto& message : errors.messages()) engine::Log::Error("{}", message);
    return loaded;
}

}  // namespace game
