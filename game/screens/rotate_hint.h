#pragma once

#include "engine/core/core.h"

namespace game {

/// Portrait is not a play shape for this game: while the window is taller than wide, `panel`
/// covers the screen with a "turn to landscape" picture and takes every tap.
class RotateHint : public engine::Component {
    ENGINE_COMPONENT(RotateHint)

public:
    engine::Ref<engine::GameObject> panel;

    void Fields(engine::FieldVisitor& v) override;
    void OnEnable() override;
    void Update() override;

private:
    void Refresh();
};

}  // namespace game
