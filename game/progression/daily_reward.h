#pragma once

#include <array>
#include <vector>

#include "game/screens/popup.h"

namespace engine {
class Text;
}

namespace game {

class ButtonEffectLogic;

/// The daily-reward calendar: seven days of coins that repeat every week, today's day
/// highlighted, earlier days of the week greyed out, later days only saying that they come
/// later. Today's coins can be claimed once per popup object, plainly or doubled after a
/// rewarded video; either claim ends the day's claim. Opened with the day number counted from
/// install (1 on the day of install).
class DailyReward : public Popup {
    ENGINE_COMPONENT(DailyReward)

public:
    static constexpr int kDays = 7;
    /// Coins of each day of the week, day 1 first.
    static constexpr std::array<int, kDays> rewards = {2000, 3000, 7000, 5000, 6000, 7000, 12000};

    /// The seven day buttons, day 1 to day 7.
    std::vector<engine::Ref<ButtonEffectLogic>> btns;
    /// One text per day; it and every text under it show that day's coins.
    std::vector<engine::Ref<engine::Text>> txt_coin;
    engine::Ref<ButtonEffectLogic> btn_claim;
    /// Claims double the coins after a rewarded video.
    engine::Ref<ButtonEffectLogic> btn_claimx2;
    /// Moved behind today's button content.
    engine::Ref<engine::Transform> highlight;
    /// Today's coins have been claimed through this popup object; never reset.
    bool claimed = false;

    void Fields(engine::FieldVisitor& v) override;
    void Inspect(engine::FieldVisitor& v) override;
    /// "Claim" and "ClaimX2" besides the popup's own, for scripts.
    void Actions(engine::ActionVisitor& a) override;
    void Validate(engine::AssetErrors& errors) const override;

    /// Opens the calendar for day number `data` (an int, 1 or more; anything else is taken as
    /// day 1 and logged).
    void Show(const std::any& data = {}) override;
    /// The claim button: today's coins once, the coin fly-in, and a close 0.2 s (real time)
    /// later.
    void Claim();
    /// The x2 button: a rewarded video ("video_home"); when it is watched, double today's
    /// coins as Claim gives them; when it fails, "Try again!" and the claim stays open.
    void ClaimX2();
    /// A day button: a later day of the week toasts "The next day's reward".
    void TapDay(int index);

    /// The day number the calendar was opened with.
    int day() const { return day_; }
    /// Today's position in the week, 0 to 6.
    int today_index() const { return (day_ - 1) % kDays; }

private:
    void Grant(int coins);

    int day_ = 1;
};

}  // namespace game
