/*
 * Scrolls a content rectangle inside a clipped viewport by changing its anchored position. Drag
 * handlers place the content relative to where the press began, the wheel handler steps it, and
 * Update either measures the drag speed or spends it as a glide. Drag, wheel, glide and
 * ClampContent share OverflowCorrection, which compares the content's bounds with the viewport in
 * the viewport's local space. Methods that use the content return early while it is unset, so the
 * private helpers assume it exists.
 */
#include "engine/ui/scroll_rect.h"

#include <cmath>

#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/time/time.h"
#include "engine/ui/rect_mask_2d.h"

namespace engine {

void ScrollRect::Fields(FieldVisitor& v) {
    v("content", content);
    v("viewport", viewport);
    v("horizontal", horizontal);
    v("vertical", vertical);
    v("inertia", inertia);
    v("deceleration_rate", deceleration_rate);
    v("scroll_sensitivity", scroll_sensitivity);
}

void ScrollRect::Awake() {
    RectTransform::Of(game_object());
    GameObject* view = ViewportRect()->game_object();
    if (!view->GetComponent<RectMask2D>()) view->AddComponent<RectMask2D>();
    if (content) last_content_ = content->anchored_position();
}

// Drops a drag in progress, so later OnDrag calls are ignored until a new OnBeginDrag, and no old
// glide resumes on enabling.
void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = Vec2(0);
}

RectTransform* ScrollRect::ViewportRect() const {
    return viewport ? viewport.get() : RectTransform::Of(game_object());
}

float ScrollRect::PixelsPerUnit() const {
    // Zero scale falls back to 1 because OnDrag divides by this; a mirrored viewport still gives a
    // positive factor.
    const float s = std::abs(ViewportRect()->transform()->lossy_scale().y);
    return s > 0 ? s : 1.0f;
}

UiRect ScrollRect::ContentBounds() const {
    const Transform* view = ViewportRect()->transform();
    const auto corners = content->GetWorldCorners();
    UiRect out;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Vec2 p(view->InverseTransformPoint(Vec3(corners[i], 0)));
        out.min = i == 0 ? p : glm::min(out.min, p);
        out.max = i == 0 ? p : glm::max(out.max, p);
    }
    return out;
}

// Content no larger than the viewport is pinned to the left or top; larger content is moved only
// when a gap shows. With a viewport from y -200 to 200 and content from -450 to 150, the top gap
// gives a correction of +50.
Vec2 ScrollRect::OverflowCorrection(const UiRect& b) const {
    const UiRect v = ViewportRect()->rect();
    Vec2 correction(0);
    if (horizontal) {
        if (b.size().x <= v.size().x) {
            correction.x = v.min.x - b.min.x;
        } else if (b.min.x > v.min.x) {
            correction.x = v.min.x - b.min.x;
        } else if (b.max.x < v.max.x) {
            correction.x = v.max.x - b.max.x;
        }
    }
    if (vertical) {
        if (b.size().y <= v.size().y) {
            correction.y = v.max.y - b.max.y;
        } else if (b.max.y < v.max.y) {
            correction.y = v.max.y - b.max.y;
        } else if (b.min.y > v.min.y) {
            correction.y = v.min.y - b.min.y;
        }
    }
    return correction;
}

void ScrollRect::MoveContent(Vec2 delta) {
    if (delta == Vec2(0)) return;
    content->set_anchored_position(content->anchored_position() + delta);
}

void ScrollRect::ClampContent() {
    if (!content) return;
    const Vec2 correction = OverflowCorrection(ContentBounds());
    MoveContent(correction);
    // Only the axis that hit an edge loses its speed; the other keeps gliding.
    if (correction.x != 0) velocity_.x = 0;
    if (correction.y != 0) velocity_.y = 0;
}

void ScrollRect::Update() {
    if (!content) return;
    const float dt = Time::unscaled_delta_time();
    const Vec2 position = content->anchored_position();
    if (dragging_) {
        if (dt > 0) {
            const Vec2 frame_velocity = (position - last_content_) / dt;
            // Smooths the speed so one uneven frame does not decide the glide: at dt 0.02 a move
            // of 10 units is 500 units/s, and a fifth of the difference is taken, 100 from rest.
            // From dt 0.1 up the frame's speed is taken whole.
            velocity_ += (frame_velocity - velocity_) * std::min(1.0f, dt * 10);
        }
    } else {
        if (inertia && velocity_ != Vec2(0) && dt > 0) {
            MoveContent(velocity_ * dt);
            // The power of dt makes the decay independent of frame rate: at 0.135, a speed of 1000
            // is 135 after one second, however many frames that took.
            velocity_ *= std::pow(deceleration_rate, dt);
            if (glm::length(velocity_) < 1) velocity_ = Vec2(0);
        } else if (!inertia) {
            velocity_ = Vec2(0);
        }
        ClampContent();
    }
    // Read after clamping, so the next drag frame measures real movement only.
    last_content_ = content->anchored_position();
}

float ScrollRect::vertical_normalized_position() const {
    if (!content) return 1;
    const UiRect b = ContentBounds();
    const UiRect v = ViewportRect()->rect();
    const float range = b.size().y - v.size().y;
    if (range <= 0) return 1;
    return (v.min.y - b.min.y) / range;
}

void ScrollRect::set_vertical_normalized_position(float value) {
    if (!content) return;
    const UiRect b = ContentBounds();
    const UiRect v = ViewportRect()->rect();
    const float range = b.size().y - v.size().y;
    if (range <= 0) return;
    // With a viewport from -200 to 200 and content 1000 high, the range is 600; value 0.5 puts the
    // content's bottom at -500.
    const float target_min = v.min.y - std::clamp(value, 0.0f, 1.0f) * range;
    MoveContent({0, target_min - b.min.y});
    velocity_ = Vec2(0);
}

float ScrollRect::horizontal_normalized_position() const {
    if (!content) return 0;
    const UiRect b = ContentBounds();
    const UiRect v = ViewportRect()->rect();
    const float range = b.size().x - v.size().x;
    if (range <= 0) return 0;
    return (v.min.x - b.min.x) / range;
}

void ScrollRect::set_horizontal_normalized_position(float value) {
    if (!content) return;
    const UiRect b = ContentBounds();
    const UiRect v = ViewportRect()->rect();
    const float range = b.size().x - v.size().x;
    if (range <= 0) return;
    const float target_min = v.min.x - std::clamp(value, 0.0f, 1.0f) * range;
    MoveContent({target_min - b.min.x, 0});
    velocity_ = Vec2(0);
}

void ScrollRect::OnBeginDrag(const PointerEvent& event) {
    if (!content) return;
    dragging_ = true;
    velocity_ = Vec2(0);
    drag_start_content_ = content->anchored_position();
    // From the press, not from where the threshold was crossed: the content stays under the finger.
    drag_start_pointer_ = event.press_world_position;
    last_content_ = drag_start_content_;
}

void ScrollRect::OnDrag(const PointerEvent& event) {
    if (!content || !dragging_) return;
    // Measured from the drag's start, not the last event, so clamping at an edge leaves no lasting
    // offset between pointer and content.
    Vec2 delta = (event.world_position - drag_start_pointer_) / PixelsPerUnit();
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    const Vec2 wanted = drag_start_content_ + delta;
    MoveContent(wanted - content->anchored_position());
    MoveContent(OverflowCorrection(ContentBounds()));
}

void ScrollRect::OnEndDrag(const PointerEvent&) {
    dragging_ = false;
}

void ScrollRect::OnScroll(const PointerEvent& event) {
    if (!content) return;
    Vec2 delta(event.scroll_delta.x, -event.scroll_delta.y);
    // A horizontal-only view lets an ordinary vertical wheel scroll it sideways.
    if (horizontal && !vertical && std::abs(delta.y) > std::abs(delta.x)) delta.x = -delta.y;
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    velocity_ = Vec2(0);
    MoveContent(delta * scroll_sensitivity);
    ClampContent();
}

}  // namespace engine
