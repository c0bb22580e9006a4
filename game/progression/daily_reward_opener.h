#pragma once

#include "engine/core/core.h"

namespace game {

class DailyReward;

/// Opens the daily-reward calendar on the home screen once per day while today's coins are
/// unclaimed: after the home screen has stood open, with no other screen over it, for
/// `settle_seconds` of real time. It never opens over another screen (it waits for it to close)
/// and at most once per day number in a process; a day left unclaimed (the game killed with the
/// calendar open) opens again at the next start.
class DailyRewardOpener : public engine::Component {
    ENGINE_COMPONENT(DailyRewardOpener)

public:
    /// The day number the calendar was last opened for in this process; -1 before.
    static inline int opened_day = -1;

    engine::Ref<DailyReward> popup;
    /// Real seconds the home screen stays open and alone before the calendar opens.
    float settle_seconds = 1.5f;

    void Fields(engine::FieldVisitor& v) override;
    void Inspect(engine::FieldVisitor& v) override;
    void Update() override;

private:
    /// Whether a screen beside the home screen and the calendar, among the calendar's
    /// siblings, is open (a popup, or the "Quit?" question).
    bool AnotherScreenOpen(const engine::GameObject* home) const;

    float settled_ = 0;
};

}  // namespace game
