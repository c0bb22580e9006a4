#include <cstdint>
#include <functional>

#include "tests/support/engine_test.h"

namespace {

using engine::Component;

/// A component whose fields need `Alignment`-byte alignment (SIMD blocks, cache-line counters).
template <std::size_t Alignment>
class Aligned : public Component {
    ENGINE_COMPONENT(Aligned)

public:
    alignas(Alignment) float block[Alignment / sizeof(float)] = {};
};

class ComponentHeapTest : public testing_support::EngineTest {};

TEST_F(ComponentHeapTest, OverAlignedComponentsAreAlignedAndFreedThroughTheBase) {
    struct AlignCase {
        std::size_t alignment;
        std::function<Component*(engine::GameObject*)> add;
    };
    const AlignCase cases[] = {
        {32, [](engine::GameObject* g) { return g->AddComponent<Aligned<32>>(); }},
        {64, [](engine::GameObject* g) { return g->AddComponent<Aligned<64>>(); }},
        {128, [](engine::GameObject* g) { return g->AddComponent<Aligned<128>>(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alignment);
        engine::GameObject* holder = Make("holder");
        // Several, so that a lucky block start cannot hide a misaligned slot.
        for (int i = 0; i < 6; ++i) {
            Component* added = c.add(holder);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(added) % c.alignment, 0u);
        }
        Component* one = holder->components().front().get();
        engine::DestroyImmediate(one);
        engine::Destroy(holder);
        Frames(1);  // frees them through Component's deleting destructor
    }
}

}  // namespace
