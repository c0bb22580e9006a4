/*
 * Sends presses and drags down one scrub path, so a press jumps to a place and a drag carries on
 * from there.
 */
#pragma once

#include "engine/core/core.h"
#include "engine/ui/pointer_handler.h"

namespace game {

/// The watch screen's timeline: press or drag along it to scrub.
class ReplayTimeline : public engine::Component, public engine::PointerHandler {
    ENGINE_COMPONENT(ReplayTimeline)

public:
    // Works from pointer events alone, so it asks for no per-frame calls.
    unsigned FrameCallMask() const override { return engine::kNoFrameCalls; }
    unsigned PointerEvents() const override { return engine::kPointerDown | engine::kDragEvents; }
    void OnPointerDown(const engine::PointerEvent& event) override { ScrubAt(event.world_position); }
    void OnDrag(const engine::PointerEvent& event) override { ScrubAt(event.world_position); }

private:
    void ScrubAt(engine::Vec2 ui_world);
};

}  // namespace game
