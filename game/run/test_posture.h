#pragma once

#include "engine/core/core.h"

namespace game {

/// A level-authoring aid: one second (game time) after it starts it seats the current figure
/// in its riding posture, to check a posture against a vehicle.
class TestPosture : public engine::Component {
    ENGINE_COMPONENT(TestPosture)

public:
    bool static_stickman = true;

    void Fields(engine::FieldVisitor& v) override;
    void Start() override;

private:
    engine::Sequence IESetUp();
};

}  // namespace game
