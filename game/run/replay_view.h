#pragma once

#include "engine/core/core.h"
#include "engine/ui/pointer_handler.h"

namespace game {

/// The watch screen's view of the world: drag to pan, wheel to zoom, double tap to follow the
/// figure again.
class ReplayView : public engine::Component, public engine::PointerHandler {
    ENGINE_COMPONENT(ReplayView)

public:
    unsigned FrameCallMask() const override { return engine::kNoFrameCalls; }
    unsigned PointerEvents() const override {
        return engine::kPointerClick | engine::kDragEvents | engine::kScroll;
    }
    void OnPointerClick(const engine::PointerEvent&) override;
    void OnDrag(const engine::PointerEvent& event) override;
    void OnScroll(const engine::PointerEvent& event) override;
};

}  // namespace game
