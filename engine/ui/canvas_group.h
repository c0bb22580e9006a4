#pragma once

#include "engine/core/component.h"

namespace engine {

/// Fades and switches a whole UI subtree at once: its alpha multiplies every graphic below it,
/// `interactable` false makes every button below it non-interactable, and `blocks_raycasts`
/// false lets presses pass through everything below it. Nested groups combine.
class CanvasGroup final : public Component {
    ENGINE_COMPONENT(CanvasGroup)

public:
    /// 0..1, multiplied into every graphic below.
    float alpha = 1;
    bool interactable = true;
    bool blocks_raycasts = true;

    unsigned FrameCallMask() const override { return kNoFrameCalls; }
    void Fields(FieldVisitor& visitor) override;

    /// Whether every active group from `object` up lets buttons work.
    static bool GroupsAllowInteraction(const GameObject* object);
    /// Whether every active group from `object` up lets presses hit.
    static bool GroupsBlockRaycasts(const GameObject* object);
};

}  // namespace engine
