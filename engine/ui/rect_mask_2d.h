#pragma once

#include "engine/core/component.h"

namespace engine {

/// Clips what its descendants draw to its rectangle (the screen-aligned bounds of it), and keeps
/// presses outside the rectangle from reaching them. A scroll view's viewport carries one.
class RectMask2D final : public Component {
    ENGINE_COMPONENT(RectMask2D)

public:
    unsigned FrameCallMask() const override { return kNoFrameCalls; }
    void Awake() override;
};

}  // namespace engine
