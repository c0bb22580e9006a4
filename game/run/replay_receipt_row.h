#pragma once

#include "engine/core/core.h"

namespace game {

/// One line of the damage receipt: its tap jumps the replay to the line's hit.
class ReplayReceiptRow : public engine::Component {
    ENGINE_COMPONENT(ReplayReceiptRow)

public:
    /// The line's place in the receipt (0 = first).
    int index = 0;

    unsigned FrameCallMask() const override { return engine::kNoFrameCalls; }
    void Fields(engine::FieldVisitor& v) override;
    void Actions(engine::ActionVisitor& a) override;
};

}  // namespace game
