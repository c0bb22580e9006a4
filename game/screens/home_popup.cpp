/*
 * Runs the home screen: the way to the level list and settings, a video that pays coins, and a
 * free gift on a timer. The gift depends on two values, the length of the wait and the time of the
 * last collection, from which RemainingFreeCoinSeconds works out what is left. The label and the
 * collect button both use that result, so they agree on when the gift is ready.
 */
#include "game/screens/home_popup.h"

#include <cstdio>
#include <string>

#include "engine/tween/tween.h"
#include "engine/ui/text.h"
#include "game/run/setting_popup.h"
#include "game/screens/level_popup.h"
#include "game/screens/noti_popup.h"
#include "game/screens/panel_money.h"
#include "game/screens/ui_controller.h"
#include "game/services/ads_adapter.h"

namespace game {

namespace {

constexpr int kFreeCoins = 200;
// Seconds added to the wait after each collection.
constexpr int kFreeCoinStep = 60;
constexpr float kCoinEffectSize = 0.7f;

// Does nothing when the controller or its notice popup is missing, so callers need not check.
void Toast(const std::string& text, bool success) {
    if (UIController* ui = UIController::instace.get(); ui && ui->NotiPopup)
        ui->NotiPopup->ShowNoti(text, success);
}

// "04:59": whole minutes and seconds, two digits each.
std::string MinutesSeconds(int seconds) {
    char buffer[16];
    // Minutes do not roll over into hours: 3720 seconds reads "62:00". Both callers pass only
    // positive values.
    std::snprintf(buffer, sizeof buffer, "%02d:%02d", seconds / 60, seconds % 60);
    return buffer;
}

int SecondsSinceStart() {
    return static_cast<int>(engine::Time::realtime_since_startup());
}

}  // namespace

void HomePopup::Fields(engine::FieldVisitor& v) {
    Popup::Fields(v);
    v("txt_free_coin", txt_free_coin);
    v("btn_video_coin", btn_video_coin);
    v("btn_countdown_coin", btn_countdown_coin);
}

void HomePopup::Inspect(engine::FieldVisitor& v) {
    Fields(v);
    v("free_coin_duration", free_coin_duration);
    v("last_free_coin_time", last_free_coin_time);
}

void HomePopup::Actions(engine::ActionVisitor& a) {
    Popup::Actions(a);
    a("Play", [this] { Play(); });
    a("Setting", [this] { Setting(); });
    a("VideoCoin", [this] { VideoCoin(); });
    a("CoundownCoin", [this] { CoundownCoin(); });
}

void HomePopup::OnEnable() {
    RequestBanner();
    // Refreshes the label at once and then every second. The loop has no end of its own, and it
    // waits in real time, so the countdown does not depend on the time scale.
    StartSequence(IEFreeCoinLabel());
}

// Seconds left until the gift, zero or negative once it is ready. With a wait of 300 and the last
// collection at 100, a clock of 150.5 gives 300 - 50 = 250. Both times count from the start of the
// process, so they mean nothing in another run.
int HomePopup::RemainingFreeCoinSeconds() const {
    const double since =
        engine::Time::realtime_since_startup() - static_cast<double>(last_free_coin_time);
    return free_coin_duration - static_cast<int>(since);
}

void HomePopup::RefreshFreeCoinLabel() {
    if (!txt_free_coin) return;
    const int remaining = RemainingFreeCoinSeconds();
    txt_free_coin->text = remaining <= 0 ? "GET NOW" : "FREE COIN " + MinutesSeconds(remaining);
}

engine::Sequence HomePopup::IEFreeCoinLabel() {
    while (true) {
        RefreshFreeCoinLabel();
        co_await engine::WaitRealSeconds(1);
    }
}

void HomePopup::Play() {
    // The home screen makes way for the level list, whereas Setting opens on top of it.
    Hide();
    if (UIController* ui = UIController::instace.get(); ui && ui->LevelPopup)
        ui->LevelPopup->Show();
}

void HomePopup::Setting() {
    if (UIController* ui = UIController::instace.get(); ui && ui->SettingPopup)
        ui->SettingPopup->Show();
}

void HomePopup::VideoCoin() {
    // The screen may be gone when the video ends. The checked reference then ends the callback
    // before any message or payment.
    engine::Ref<HomePopup> self = this;
    RequestRewardedVideo(
        [self] {
            UIController* ui = UIController::instace.get();
            if (!self || !ui) return;
            // The amount is a random multiple of 100, drawn only when the video has been watched.
            const int amount = 100 * engine::Random::Range(2, 11);
            Toast("You got " + std::to_string(amount) + " coins", true);
            ui->set_coin(ui->coin() + amount);
            if (ui->PanelMoney && self->btn_video_coin) {
                ui->PanelMoney->Effect(self->btn_video_coin->position(), kCoinEffectSize);
            }
        },
        [] { Toast("Try again!", false); }, "video_home");
}

void HomePopup::CoundownCoin() {
    UIController* ui = UIController::instace.get();
    if (!ui) return;
    // Worked out afresh, not read from the label, which can be up to a second old.
    const int remaining = RemainingFreeCoinSeconds();
    if (remaining > 0) {
        Toast("Please wait " + MinutesSeconds(remaining), false);
        return;
    }
    Toast("You got " + std::to_string(kFreeCoins) + " coins", true);
    ui->set_coin(ui->coin() + kFreeCoins);
    if (ui->PanelMoney && btn_countdown_coin) {
        ui->PanelMoney->Effect(btn_countdown_coin->position(), kCoinEffectSize);
    }
    // Each collection makes the next wait a minute longer, so 300 seconds become 360. The wait
    // restarts from now, not from when the gift became ready, so time left unused is not carried
    // over.
    free_coin_duration += kFreeCoinStep;
    last_free_coin_time = SecondsSinceStart();
    // The label would read "GET NOW" until its next tick.
    RefreshFreeCoinLabel();
}

}  // namespace game
