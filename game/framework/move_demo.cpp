/*
 * Runs an endless sequence of two alternating moves, each awaited before the next starts.
 */
#include "game/framework/move_demo.h"

#include "game/framework/common_routine.h"

namespace game {

void MoveDemo::Fields(engine::FieldVisitor& v) {
    v("offset", offset);
    v("seconds", seconds);
}

void MoveDemo::Awake() {
    home_ = transform()->position();
}

void MoveDemo::OnEnable() {
    StartSequence(IEBackAndForth());
}

engine::Sequence MoveDemo::IEBackAndForth() {
    while (true) {
        // Both targets derive from home_: with home x = 2 and offset 6 they are 8 and 2.
        co_await CommonRoutine::Move(transform(), home_ + offset, seconds);
        co_await CommonRoutine::Move(transform(), home_, seconds);
    }
}

}  // namespace game
