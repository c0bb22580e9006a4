/*
 * Builds the layer bit masks that queries take, or-ing together one bit per name, and passes
 * single lookups on to Layers. Names that resolve to no layer are kept in a function-local set, so
 * each is logged once until ResetStatics empties it.
 */
#include "engine/physics/layer_mask.h"

#include <set>

#include "engine/core/layers.h"
#include "engine/core/log.h"

namespace engine {

namespace {

std::set<std::string>& ReportedNames() {
    static std::set<std::string> names;
    return names;
}

int MaskBit(std::string_view name) {
    const int layer = Layers::NameToLayer(std::string(name));
    if (layer < 0) {
        // A mask built every frame must not fill the log.
        if (ReportedNames().insert(std::string(name)).second) {
            Log::Error("LayerMask: no layer is named '{}'", name);
        }
        return 0;
    }
    // Shifting an unsigned 1 lets layer 31 reach the sign bit without signed overflow; layer 3
    // gives 8.
    return static_cast<int>(1u << layer);
}

}  // namespace

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view name : names) mask |= MaskBit(name);
    return mask;
}

int LayerMask::GetMask(const std::vector<std::string>& names) {
    int mask = 0;
    for (const std::string& name : names) mask |= MaskBit(name);
    return mask;
}

int LayerMask::NameToLayer(const std::string& name) {
    return Layers::NameToLayer(name);
}

std::string LayerMask::LayerToName(int layer) {
    return Layers::LayerToName(layer);
}

void LayerMask::ResetStatics() {
    ReportedNames().clear();
}

}  // namespace engine
