#include "game/hazards/movement.h"

#include <fmt/format.h>
#include "engine/core/asset_errors.h"

namespace game {

namespace {

std::string Number(float value) {
    return fmt::format("{:g}", value);
}

}  // namespace

void Movement::Fields(engine::FieldVisitor& v) {
    v("distance", distance);
    v("speed", speed);
    v("delay", delay);
}

void Movement::Inspect(engine::FieldVisitor& v) {
    Fields(v);
    v("delay_step", delay_step_);
    v("init_pos", init_pos_);
}

void Movement::Validate(engine::AssetErrors& errors) const {
    if (distance < 0) errors.AddField("distance", "must be 0 or more, found " + Number(distance));
    if (speed <= 0) errors.AddField("speed", "must be above 0, found " + Number(speed));
    if (delay < 0) errors.AddField("delay", "must be 0 or more, found " + Number(delay));
}

// The start point is taken at the first frame, after the level spawner has placed the level.
void Movement::Start() {
    init_pos_ = transform()->position();
    started_ = true;
    StartSequence(IEMove());
}

// Switched off and on again, the prop goes back to its start point and starts over.
void Movement::OnEnable() {
    if (!started_) return;
    transform()->set_position(init_pos_);
    StartSequence(IEMove());
}

void Movement::OnDisable() {
    move_.Kill();
}

engine::Sequence Movement::IEMove() {
    co_await engine::WaitSeconds(delay);
    engine::Transform* own = transform();
    const engine::Vec3 far_end = init_pos_ + own->right() * distance;
    for (;;) {
        move_ = engine::DOMove(own, far_end, speed).SetSpeedBased().SetEase(engine::Ease::Linear);
        co_await move_;
        move_ = engine::DOMove(own, init_pos_, speed).SetSpeedBased().SetEase(engine::Ease::Linear);
        co_await move_;
        co_await engine::WaitSeconds(delay_step_);
    }
}

}  // namespace game
