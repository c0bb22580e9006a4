#pragma once

#include "engine/core/core.h"
#include "engine/tween/tween.h"

namespace engine {
class Camera;
}

namespace game {

/// On the main camera: follows the figure smoothly every physics step, zooms in briefly when
/// a bone breaks and out for a while in "zoomout" zones. Zooms are there-and-back tween pairs
/// on the view size, in real time, so slow motion does not drag them out.
class CameraFollow : public engine::Component {
    ENGINE_COMPONENT(CameraFollow)

public:
    static inline engine::Ref<CameraFollow> instance;

    /// Follow smoothing time in seconds.
    float smooth_time = 0.3f;
    /// The camera's normal view size, taken at creation.
    float init_size = 10;

    void Fields(engine::FieldVisitor& v) override;
    void Inspect(engine::FieldVisitor& v) override;
    void Actions(engine::ActionVisitor& a) override;
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    /// After 0.1 s of real time, follow the object tagged "Player".
    void FindTarget();
    void Zoomin(float size, float fadein, float fadeout, float duration);
    void ZoomOutByObject();
    void ZoominPercent(int percent);

    bool freeze_cam_size() const { return freeze_cam_size_; }
    engine::Transform* target() const { return target_.get(); }

private:
    /// Waits one frame, then looks for the figure.
    engine::Sequence IEStart();

    engine::Ref<engine::Transform> target_;
    float init_smooth_time_ = 0.3f;
    engine::Vec3 velo_{0};
    engine::Ref<engine::Camera> cam_;
    engine::TweenHandle tween1_;
    engine::TweenHandle tween2_;
    bool freeze_cam_size_ = false;
    float zoomout_duration_ = 7;
};

}  // namespace game
