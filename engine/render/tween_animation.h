#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/tween/tween.h"

namespace engine {

/// What a TweenAnimation changes on its own object.
enum class TweenKind { Move, LocalMove, Rotate, LocalRotate, Scale, Fade, Color };

/// A tween set up in a template and played on its own object (the lock wiggles of the lists).
///
/// Template fields: "kind" (Move, LocalMove, Rotate, LocalRotate, Scale: Vec3 values; Fade: the
/// alpha of the object's SpriteRenderer or TextMesh; Color: its colour), "to", "from" and
/// "use_from" (Vec3; without use_from it starts from the current value), "relative" ("to" is an
/// offset from the start), "to_alpha", "from_alpha", "to_color", "from_color", "duration"
/// (seconds), "ease", "loops" (-1 endless), "loop_type" (Restart, Yoyo), "delay", "real_time"
/// (unaffected by the time scale), "auto_play" (plays whenever enabled).
///
/// Rotations turn the short way to an absolute "to", and by the full amount when relative.
class TweenAnimation final : public Component {
    ENGINE_COMPONENT(TweenAnimation)

public:
    unsigned FrameCallMask() const override { return kNoFrameCalls; }
    void Fields(FieldVisitor& v) override;
    void Actions(ActionVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Resumes the tween, or starts it again from the start value when it has ended (DOPlay).
    void Play();
    /// Holds the tween where it is (DOPause).
    void Pause();
    /// Starts over from the start value.
    void Restart();
    /// Ends the tween where it is.
    void Kill();
    bool is_playing() const { return handle_.IsPlaying(); }
    const TweenHandle& handle() const { return handle_; }

    TweenKind kind() const { return kind_; }
    void set_kind(TweenKind kind) { kind_ = kind; }
    void set_to(const Vec3& to) { to_ = to; }
    void set_duration(float seconds) { duration_ = seconds; }
    void set_loops(int loops, LoopType type) {
        loops_ = loops;
        loop_type_ = type;
    }
    void set_relative(bool relative) { relative_ = relative; }
    void set_ease(Ease ease) { ease_ = ease; }
    void set_auto_play(bool auto_play) { auto_play_ = auto_play; }

private:
    void Create();
    Vec4 Current() const;
    void ApplyValue(const Vec4& value);

    TweenKind kind_ = TweenKind::Move;
    Vec3 to_{0};
    Vec3 from_{0};
    bool use_from_ = false;
    bool relative_ = false;
    float to_alpha_ = 0;
    float from_alpha_ = 1;
    Color to_color_ = Color::White();
    Color from_color_ = Color::White();
    float duration_ = 1;
    Ease ease_ = Ease::Default;
    int loops_ = 1;
    LoopType loop_type_ = LoopType::Restart;
    float delay_ = 0;
    bool real_time_ = false;
    bool auto_play_ = true;

    TweenHandle handle_;
    Vec4 start_{0};
    Vec4 end_{0};
    float progress_ = 0;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::TweenKind, {"Move", 0}, {"LocalMove", 1}, {"Rotate", 2},
                  {"LocalRotate", 3}, {"Scale", 4}, {"Fade", 5}, {"Color", 6})
