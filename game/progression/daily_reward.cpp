/*
 * Shows the weekly reward calendar and pays out one day's coins. Show turns the day number into a
 * week position, fills the seven buttons and wires the listeners. Claim and ClaimX2 both end in
 * Grant, which sets `claimed`, records the day, pays the coins and schedules the close. Because
 * the video finishes later, ClaimX2 tests `claimed` twice: when pressed and again before paying.
 */
#include "game/progression/daily_reward.h"

#include <string>

#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/screens/button_effect_logic.h"
#include "game/screens/noti_popup.h"
#include "game/screens/panel_money.h"
#include "game/screens/ui_controller.h"
#include "game/services/ads_adapter.h"

namespace game {

namespace {

constexpr float kCoinEffectSize = 0.7f;
constexpr float kCloseDelay = 0.2f;

// Does nothing when there is no UIController or it has no NotiPopup.
void Toast(const std::string& text, bool success) {
    if (UIController* ui = UIController::instace.get(); ui && ui->NotiPopup)
        ui->NotiPopup->ShowNoti(text, success);
}

}  // namespace

void DailyReward::Fields(engine::FieldVisitor& v) {
    Popup::Fields(v);
    v("btns", btns);
    v("txt_coin", txt_coin);
    v("btn_claim", btn_claim);
    v("btn_claimx2", btn_claimx2);
    v("highlight", highlight);
}

void DailyReward::Inspect(engine::FieldVisitor& v) {
    Fields(v);
    v("claimed", claimed);
    v("day", day_);
}

void DailyReward::Actions(engine::ActionVisitor& a) {
    Popup::Actions(a);
    a("Claim", [this] { Claim(); });
    a("ClaimX2", [this] { ClaimX2(); });
}

void DailyReward::Validate(engine::AssetErrors& errors) const {
    auto check = [&](const char* field, std::size_t size) {
        if (size != kDays) {
            errors.AddField(field, "has " + std::to_string(size) + " entries, one per day needs " +
                                       std::to_string(kDays));
        }
    };
    check("btns", btns.size());
    check("txt_coin", txt_coin.size());
}

void DailyReward::Show(const std::any& data) {
    // The pointer form of any_cast gives null on a type mismatch instead of throwing. The match is
    // exact, so even a long is refused and falls back to day 1.
    const int* day = std::any_cast<int>(&data);
    if (day && *day >= 1) {
        day_ = *day;
    } else {
        // The week position is a remainder: a day below 1 would point before day 1.
        engine::Log::Error("DailyReward opened without a day number of 1 or more; showing day 1");
        day_ = 1;
    }
    Popup::Show(data);
    // Day 9 gives (9 - 1) % 7 = 1, the second button and 3000 coins.
    const int today = today_index();

    if (highlight && today < static_cast<int>(btns.size()) && btns[today]) {
        highlight->SetParent(btns[today]->transform(), false);
        // As the first child it is drawn before its siblings, which puts it behind the button's
        // content.
        highlight->SetSiblingIndex(0);
        if (auto* rect = highlight->game_object()->GetComponent<engine::RectTransform>())
            rect->set_anchored_position(engine::Vec2(0));
    }

    for (int i = 0; i < kDays; ++i) {
        if (i < static_cast<int>(txt_coin.size()) && txt_coin[i]) {
            const std::string amount = std::to_string(rewards[i]);
            for (engine::Text* text : txt_coin[i]->game_object()->GetComponentsInChildren<engine::Text>(true))
                text->text = amount;
        }
        if (i >= static_cast<int>(btns.size()) || !btns[i]) continue;
        ButtonEffectLogic* button = btns[i].get();
        // Later days stay tappable because TapDay answers them with a toast; only days before
        // today are switched off.
        button->interactable = i >= today;
        // Show runs at every opening: the listeners are replaced, not stacked.
        button->on_click.RemoveAllListeners();
        button->on_click.AddListener([this, i] { TapDay(i); });
    }
    if (btn_claim) {
        btn_claim->on_click.RemoveAllListeners();
        btn_claim->on_click.AddListener([this] { Claim(); });
    }
    if (btn_claimx2) {
        btn_claimx2->on_click.RemoveAllListeners();
        btn_claimx2->on_click.AddListener([this] { ClaimX2(); });
    }
}

// A tap on today's own button does nothing here: claiming goes through the two claim buttons.
void DailyReward::TapDay(int index) {
    if (today_index() < index) Toast("The next day's reward", false);
}

void DailyReward::Claim() {
    if (claimed) return;
    Grant(rewards[today_index()]);
}

void DailyReward::ClaimX2() {
    if (claimed) return;
    engine::Ref<DailyReward> self = this;
    RequestRewardedVideo(
        [self] {
            // The plain claim may have been taken while the video played.
            if (!self || self->claimed) return;
            // The day is looked up when the video ends, not when the button was pressed. Day 9
            // pays 2 * 3000 = 6000.
            self->Grant(2 * rewards[self->today_index()]);
        },
        [] { Toast("Try again!", false); }, "video_home");
}

void DailyReward::Grant(int coins) {
    UIController* ui = UIController::instace.get();
    // Leaves before `claimed` is set, so a claim that could not be paid stays open.
    if (!ui) return;
    claimed = true;
    // DailyRewardOpener compares this stored day with the current one, which keeps the calendar
    // from opening again today.
    ui->set_day_claimed(day_);
    // The balance write makes the coin panel count up to it.
    ui->set_coin(ui->coin() + coins);
    if (ui->PanelMoney) ui->PanelMoney->Effect(transform()->position(), kCoinEffectSize);
    // The popup may be destroyed within the delay, so the callback tests the reference before
    // hiding it.
    engine::Ref<DailyReward> self = this;
    engine::DelayedCall(
        kCloseDelay,
        [self] {
            if (self) self->Hide();
        },
        engine::TimeKind::Real, this);
}

}  // namespace game
