/*
 * Drops pooled objects one after another on a real-time schedule. Awake fills the pool, then the
 * sequence begun in Start takes one object per step, scales, places and activates it, and hands it
 * this pool so that it can come back after its burst. RowOffset supplies the position unless the
 * drop is random.
 */
#include "game/hazards/meteorit_control.h"

#include <cmath>

#include "engine/core/asset_errors.h"
#include "engine/core/random.h"
#include "game/framework/run_tally.h"
#include "game/hazards/meteorit.h"

namespace game {

void MeteoritControl::Fields(engine::FieldVisitor& v) {
    PoolObject::Fields(v);
    v("count", count);
    v("rate", rate);
    v("range", range);
    v("is_random", is_random);
    v("delay", delay);
    v("scale", scale);
}

void MeteoritControl::Validate(engine::AssetErrors& errors) const {
    PoolObject::Validate(errors);
    if (count < 0) errors.AddField("count", "must not be negative");
    if (rate < 0) errors.AddField("rate", "must not be negative");
    if (range < 0) errors.AddField("range", "must not be negative");
    if (delay < 0) errors.AddField("delay", "must not be negative");
    if (scale <= 0) errors.AddField("scale", "must be above 0");
}

// Rounding up matches the drop loop: a count of 2.5 fills 3, and the loop runs for 0, 1 and 2.
void MeteoritControl::Awake() {
    // Every meteor of the shower, so the shower itself builds nothing.
    Fill(static_cast<int>(std::ceil(std::max(count, 0.0f))));
}

void MeteoritControl::Start() {
    StartSequence(IEStart());
}

// With range 20 and count 5 the step is 4, so the offsets are -10, -6, -2, 2 and 6. The drop loop
// makes no call when count, the divisor, is 0.
float MeteoritControl::RowOffset(int i) const {
    return range / count * (static_cast<float>(i) - count / 2);
}

engine::Sequence MeteoritControl::IEStart() {
    co_await engine::WaitRealSeconds(delay);
    for (int i = 0; static_cast<float>(i) < count; ++i) {
        engine::GameObject* go = Get();
        if (!go) co_return;
        RunTally::HazardFired("meteor_shower");
        const float offset =
            is_random ? engine::Random::Range(-range / 2, range / 2) : RowOffset(i);
        go->transform()->set_local_scale(engine::Vec3(scale));
        go->transform()->set_position(transform()->position() + engine::Vec3(offset, 0, 0));
        go->SetActive(true);
        if (Meteorit* meteor = go->GetComponent<Meteorit>()) meteor->Init(this);
        co_await engine::WaitRealSeconds(rate);
    }
}

}  // namespace game
