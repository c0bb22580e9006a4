#pragma once

namespace engine {

/// A part of the engine that takes a turn in the frame loop (physics, input, rendering, audio).
/// Systems run in the order they were added.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// Before anything else in the frame: read input.
    virtual void BeginFrame() {}
    /// After every FixedUpdate of a physics step: move bodies, step, write poses back, dispatch
    /// contacts.
    virtual void FixedStep(float dt) { (void)dt; }
    /// After LateUpdate: visibility and other end-of-frame bookkeeping.
    virtual void AfterLateUpdate() {}
    /// Last: draw the frame.
    virtual void Render() {}
};

}  // namespace engine
