/*
 * The figure is looked up only after the wait, so one created within that second is seated too;
 * without one nothing happens.
 */
#include "game/run/test_posture.h"

#include "game/run/stickman.h"

namespace game {

void TestPosture::Fields(engine::FieldVisitor& v) {
    v("static_stickman", static_stickman);
}

void TestPosture::Start() {
    StartSequence(IESetUp());
}

engine::Sequence TestPosture::IESetUp() {
    co_await engine::WaitSeconds(1);
    if (Stickman* figure = Stickman::instance.get()) {
        figure->InitStickmanByVehicle(false, static_stickman);
    }
}

}  // namespace game
