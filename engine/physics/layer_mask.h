#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Layer masks for queries: bit n stands for layer n. Layer names come from engine::Layers
/// (assets/data/layers.json).
class LayerMask {
public:
    /// Every layer.
    static constexpr int kEverything = -1;

    /// The mask of the named layers. A name no layer has adds nothing (and is logged once).
    static int GetMask(std::initializer_list<std::string_view> names);
    static int GetMask(const std::vector<std::string>& names);
    /// The layer with this name, or -1.
    static int NameToLayer(const std::string& name);
    /// The name of a layer, or "".
    static std::string LayerToName(int layer);
    /// Forgets which unknown names were logged (a fresh process).
    static void ResetStatics();
};

}  // namespace engine
