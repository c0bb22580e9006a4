/*
 * Keeps one process-wide table of layer names; a number outside 0..31 is ignored when writing and
 * gives an empty name when reading.
 */
#include "engine/core/layers.h"

#include <array>

namespace engine {

namespace {
std::array<std::string, Layers::kCount>& Names() {
    static std::array<std::string, Layers::kCount> names = [] {
        std::array<std::string, Layers::kCount> n;
        n[0] = "Default";
        return n;
    }();
    return names;
}
}  // namespace

void Layers::SetName(int layer, const std::string& name) {
    if (layer >= 0 && layer < kCount) Names()[static_cast<std::size_t>(layer)] = name;
}

int Layers::NameToLayer(const std::string& name) {
    // Unnamed layers hold an empty string, so without this test an empty name would match one of
    // them. If two layers share a name, the lower number wins.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i) {
        if (Names()[static_cast<std::size_t>(i)] == name) return i;
    }
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    static const std::string none;
    if (layer < 0 || layer >= kCount) return none;
    return Names()[static_cast<std::size_t>(layer)];
}

void Layers::Reset() {
    for (auto& n : Names()) n.clear();
    Names()[0] = "Default";
}

}  // namespace engine
