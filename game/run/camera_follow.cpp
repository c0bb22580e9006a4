/*
 * Eases its object toward a target's x and y on each physics step and runs temporary changes of a
 * camera's view size. Awake records the normal size and smoothing time that the zooms return to,
 * so it has to run before any zoom. Start waits a frame and then has FindTarget look up the
 * figure; until a target is set, FixedUpdate leaves the object where it is. Both special zooms go
 * through Zoomin, and one flag shuts them out for a while after an object zoom starts.
 */
#include "game/run/camera_follow.h"

#include <limits>

#include "engine/core/event.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"

namespace game {

namespace {

engine::TweenHandle TweenViewSize(engine::Camera* cam, float end, float duration) {
    // Both callbacks share this reference and test it before use, because the tween can still be
    // running when the camera is gone.
    engine::Ref<engine::Camera> ref(cam);
    return engine::TweenTo<float>(
        cam, [ref] { return ref ? ref->orthographic_size() : 0.0f; },
        [ref](const float& size) {
            if (ref) ref->set_orthographic_size(size);
        },
        end, duration);
}

}  // namespace

void CameraFollow::Fields(engine::FieldVisitor& v) {
    v("smooth_time", smooth_time);
}

void CameraFollow::Inspect(engine::FieldVisitor& v) {
    Fields(v);
    v("init_size", init_size);
    v("init_smooth_time", init_smooth_time_);
    v("freeze_cam_size", freeze_cam_size_);
    v("zoomout_duration", zoomout_duration_);
    v("target", target_);
}

void CameraFollow::Actions(engine::ActionVisitor& a) {
    a("FindTarget", [this] { FindTarget(); });
    a("ZoomOutByObject", [this] { ZoomOutByObject(); });
}

void CameraFollow::Awake() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) cam = GetComponent<engine::Camera>();
    cam_ = cam;
    if (cam) init_size = cam->orthographic_size();
    instance = this;
    init_smooth_time_ = smooth_time;
}

void CameraFollow::Start() {
    StartSequence(IEStart());
}

engine::Sequence CameraFollow::IEStart() {
    co_await engine::NextFrame{};
    FindTarget();
}

void CameraFollow::FixedUpdate() {
    engine::Transform* target = target_.get();
    if (!target) return;
    engine::Transform* own = transform();
    const engine::Vec3 current = own->position();
    // The goal takes the object's own z, so following moves it in the plane and leaves its depth
    // alone.
    const engine::Vec3 goal(target->position().x, target->position().y, current.z);
    // velo_ carries the damping speed from one step to the next; resetting it between steps would
    // make the motion jerk.
    own->set_position(engine::SmoothDamp(current, goal, velo_, smooth_time,
                                         std::numeric_limits<float>::infinity(),
                                         engine::Time::fixed_delta_time()));
}

void CameraFollow::OnDestroy() {
    tween1_.Kill();
    tween2_.Kill();
}

void CameraFollow::FindTarget() {
    engine::Ref<CameraFollow> self(this);
    engine::DelayedCall(
        0.1f,
        [self] {
            if (!self) return;
            if (engine::GameObject* player = engine::GameObject::FindWithTag("Player")) {
                self->target_ = player->transform();
            }
        },
        engine::TimeKind::Real, this);
}

void CameraFollow::Zoomin(float size, float fadein, float fadeout, float duration) {
    engine::Camera* cam = cam_.get();
    if (!cam) return;
    tween1_.Kill();
    tween2_.Kill();
    // During the first tween the follow time drops to a hundredth, 0.3 s to 0.003 s, so the camera
    // sticks closely to the target. The completion callback puts it back.
    smooth_time = init_smooth_time_ * 0.01f;
    engine::Ref<CameraFollow> self(this);
    tween1_ = TweenViewSize(cam, size, fadein)
                  .SetEase(engine::Ease::OutQuad)
                  .SetUpdate(engine::TimeKind::Real)
                  .OnComplete([self, fadeout, duration] {
                      // The callback runs after fadein seconds, so the component and its camera
                      // are checked again. The return tween then waits duration seconds at the new
                      // size before easing back to init_size.
                      if (!self || !self->cam_) return;
                      self->smooth_time = self->init_smooth_time_;
                      self->tween2_ = TweenViewSize(self->cam_.get(), self->init_size, fadeout)
                                          .SetEase(engine::Ease::InQuad)
                                          .SetDelay(duration)
                                          .SetUpdate(engine::TimeKind::Real);
                  });
}

void CameraFollow::ZoomOutByObject() {
    if (freeze_cam_size_) return;
    freeze_cam_size_ = true;
    Zoomin(init_size * 2, 0.5f, 0.5f, zoomout_duration_);
    engine::Ref<CameraFollow> self(this);
    engine::DelayedCall(
        zoomout_duration_,
        [self] {
            if (self) self->freeze_cam_size_ = false;
        },
        engine::TimeKind::Real, this);
}

void CameraFollow::ZoominPercent(int percent) {
    if (freeze_cam_size_) return;
    // A percentage of the normal size, not the current one: 80 with init_size 10 gives 8, and
    // repeated calls do not add up.
    Zoomin(init_size * static_cast<float>(percent) / 100, 0.5f, 0.5f, 0.5f);
}

}  // namespace game
