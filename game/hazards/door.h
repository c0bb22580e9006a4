#pragma once

#include "engine/core/core.h"
#include "engine/tween/tween.h"

namespace game {

/// A door or gate that designer-wired events open and close: it slides by `open_offset` (in its
/// parent's space) over `duration` seconds of game time, and back. Give it a kinematic body so
/// that it pushes what is in its way.
class Door : public engine::Component {
    ENGINE_COMPONENT(Door)

public:
    /// Local offset of the open door from the closed one.
    engine::Vec2 open_offset{0, 6};
    /// Seconds for a full opening or closing; above 0.
    float duration = 0.6f;

    unsigned FrameCallMask() const override { return engine::kNoFrameCalls; }
    void Fields(engine::FieldVisitor& v) override;
    void Inspect(engine::FieldVisitor& v) override;
    void Actions(engine::ActionVisitor& a) override;
    void Validate(engine::AssetErrors& errors) const override;
    void Awake() override;
    void OnDisable() override;

    void Open();
    void Close();
    void Toggle();
    bool is_open() const { return open_; }

private:
    void MoveTo(bool open);

    engine::Vec3 closed_pos_{0};
    bool open_ = false;
    engine::TweenHandle move_;
};

}  // namespace game
