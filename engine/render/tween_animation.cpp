/*
 * Plays one configured tween on the component's own object. Starting it captures start and end
 * values as Vec4, whatever the kind, and hands the tween system a plain 0 to 1 progress float;
 * each update blends the two values and writes the result to the transform or to the colour of a
 * sprite or text. Enabling, disabling and destroying the component drive the same play, pause and
 * kill calls that actions use.
 */
#include "engine/render/tween_animation.h"

#include "engine/core/event.h"
#include "engine/core/field_visitor.h"
#include "engine/core/transform.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"

namespace engine {

namespace {
Vec4 FromColor(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}
Color ToColor(const Vec4& v) {
    return {v.x, v.y, v.z, v.w};
}
}  // namespace

void TweenAnimation::Fields(FieldVisitor& v) {
    v("kind", kind_);
    v("to", to_);
    v("from", from_);
    v("use_from", use_from_);
    v("relative", relative_);
    v("to_alpha", to_alpha_);
    v("from_alpha", from_alpha_);
    v("to_color", to_color_);
    v("from_color", from_color_);
    v("duration", duration_);
    v("ease", ease_);
    v("loops", loops_);
    v("loop_type", loop_type_);
    v("delay", delay_);
    v("real_time", real_time_);
    v("auto_play", auto_play_);
}

void TweenAnimation::Actions(ActionVisitor& v) {
    v("Play", [this] { Play(); });
    v("Pause", [this] { Pause(); });
    v("Restart", [this] { Restart(); });
}

void TweenAnimation::OnEnable() {
    if (auto_play_) Play();
}

void TweenAnimation::OnDisable() {
    // Pausing keeps the tween and its progress, so a later Play resumes it.
    Pause();
}

void TweenAnimation::OnDestroy() {
    // The tween's callbacks capture this, so it has to end before the component goes away.
    Kill();
}

void TweenAnimation::Play() {
    // A tween that is still active is only resumed, keeping the values it captured; otherwise a
    // new one is built from the current settings.
    if (handle_.IsActive()) {
        handle_.Play();
        return;
    }
    Create();
}

void TweenAnimation::Pause() {
    handle_.Pause();
}

void TweenAnimation::Restart() {
    Kill();
    Create();
}

void TweenAnimation::Kill() {
    handle_.Kill();
    handle_ = TweenHandle();
}

// Packs the kind's value into a Vec4 the way ApplyValue unpacks it: vectors in xyz, a fade's alpha
// in x, a colour in all four.
Vec4 TweenAnimation::Current() const {
    const Transform* t = transform();
    switch (kind_) {
        case TweenKind::Move:
            return Vec4(t->position(), 0);
        case TweenKind::LocalMove:
            return Vec4(t->local_position(), 0);
        case TweenKind::Rotate:
            return Vec4(t->euler_angles(), 0);
        case TweenKind::LocalRotate:
            return Vec4(t->local_euler_angles(), 0);
        case TweenKind::Scale:
            return Vec4(t->local_scale(), 0);
        case TweenKind::Fade:
        case TweenKind::Color: {
            Color c = Color::White();
            // A SpriteRenderer takes precedence over a TextMesh, here and in ApplyValue, so both
            // address the same component. With neither, the start is opaque white.
            if (const auto* s = GetComponent<SpriteRenderer>()) {
                c = s->color();
            } else if (const auto* m = GetComponent<TextMesh>()) {
                c = m->color();
            }
            return kind_ == TweenKind::Fade ? Vec4(c.a, 0, 0, 0) : FromColor(c);
        }
    }
    return Vec4(0);
}

void TweenAnimation::ApplyValue(const Vec4& value) {
    Transform* t = transform();
    switch (kind_) {
        case TweenKind::Move:
            t->set_position(Vec3(value));
            return;
        case TweenKind::LocalMove:
            t->set_local_position(Vec3(value));
            return;
        case TweenKind::Rotate:
            t->set_euler_angles(Vec3(value));
            return;
        case TweenKind::LocalRotate:
            t->set_local_euler_angles(Vec3(value));
            return;
        case TweenKind::Scale:
            t->set_local_scale(Vec3(value));
            return;
        case TweenKind::Fade:
        case TweenKind::Color:
            break;
    }
    // A fade replaces alpha alone in the colour read at this moment, so RGB changes made elsewhere
    // during the tween survive.
    auto colour = [&](Color c) {
        if (kind_ == TweenKind::Fade) {
            c.a = value.x;
            return c;
        }
        return ToColor(value);
    };
    if (auto* s = GetComponent<SpriteRenderer>()) {
        s->set_color(colour(s->color()));
    } else if (auto* m = GetComponent<TextMesh>()) {
        m->set_color(colour(m->color()));
    }
}

// Settings such as the target and duration are read here, so changing them affects the next tween,
// not the running one. Without use_from_ the start is whatever value the object has now.
void TweenAnimation::Create() {
    if (kind_ == TweenKind::Fade) {
        start_ = use_from_ ? Vec4(from_alpha_, 0, 0, 0) : Current();
        end_ = Vec4(relative_ ? start_.x + to_alpha_ : to_alpha_, 0, 0, 0);
    } else if (kind_ == TweenKind::Color) {
        start_ = use_from_ ? FromColor(from_color_) : Current();
        end_ = relative_ ? start_ + FromColor(to_color_) : FromColor(to_color_);
    } else {
        start_ = use_from_ ? Vec4(from_, 0) : Current();
        end_ = relative_ ? start_ + Vec4(to_, 0) : Vec4(to_, 0);
    }
    const bool rotation = kind_ == TweenKind::Rotate || kind_ == TweenKind::LocalRotate;
    if (rotation && !relative_) {
        // Rewrites an absolute target as the start plus the shortest turn on each axis. From 350
        // to 10 degrees the difference is 20, so the end becomes 370 and the blend does not swing
        // back through 180.
        for (int i = 0; i < 3; ++i) end_[i] = start_[i] + DeltaAngle(start_[i], end_[i]);
    }
    // Shows the start value at once, so it is already in place while a delay runs.
    if (use_from_) ApplyValue(start_);
    progress_ = 0;
    handle_ = TweenTo<float>(
        this, [this] { return progress_; },
        [this](const float& t) {
            progress_ = t;
            // Linear in t, with easing already applied by the tween: from 2 to 6, t = 0.25 gives
            // 3.
            ApplyValue(start_ + (end_ - start_) * t);
        },
        1.0f, duration_);
    handle_.SetEase(ease_)
        .SetLoops(loops_, loop_type_)
        .SetDelay(delay_)
        .SetUpdate(real_time_ ? TimeKind::Real : TimeKind::Game);
}

}  // namespace engine
