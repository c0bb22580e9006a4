#pragma once

#include <string>

namespace engine {

/// Names of the 32 object layers (physics filtering, ray-cast masks). The game loads them from
/// assets/data/layers.json at start-up; layer 0 is "Default".
class Layers {
public:
    static void SetName(int layer, const std::string& name);
    /// The layer of a name, or -1 when no layer has it.
    static int NameToLayer(const std::string& name);
    /// The name of a layer, or "" when it has none.
    static const std::string& LayerToName(int layer);
    static void Reset();
    static constexpr int kCount = 32;
};

}  // namespace engine
