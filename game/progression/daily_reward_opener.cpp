/*
 * Checks every frame whether the calendar is due and opens it after an unbroken wait. Update
 * returns early once the day is claimed or already opened; while a calendar is due, it adds up
 * real time in `settled_` and starts over whenever the home screen is hidden or covered.
 * `opened_day` is static, so a newly created opener still knows what this process has shown.
 */
#include "game/progression/daily_reward_opener.h"

#include "engine/time/time.h"
#include "game/progression/daily_reward.h"
#include "game/screens/home_popup.h"
#include "game/screens/quit_prompt.h"
#include "game/screens/ui_controller.h"

namespace game {

void DailyRewardOpener::Fields(engine::FieldVisitor& v) {
    v("popup", popup);
    v("settle_seconds", settle_seconds);
}

void DailyRewardOpener::Inspect(engine::FieldVisitor& v) {
    Fields(v);
    v("opened_day", opened_day);
}

// Uses `popup` without a check; Update tests it before calling.
bool DailyRewardOpener::AnotherScreenOpen(const engine::GameObject* home) const {
    engine::Transform* screens = popup->transform()->parent();
    if (!screens) return false;
    for (engine::Transform* child : screens->children()) {
        engine::GameObject* object = child->game_object();
        if (object == home || object == popup->game_object() || !object->active_self()) continue;
        if (object->GetComponent<Popup>()) return true;
        // The desktop "Quit?" question is no popup, but a screen over the home screen all the same.
        if (QuitPrompt* quit = object->GetComponent<QuitPrompt>(); quit && quit->asking()) return true;
    }
    return false;
}

void DailyRewardOpener::Update() {
    UIController* ui = UIController::instace.get();
    if (!ui || !popup) return;
    const int day = ui->day_count_from_install();
    if (day < 1 || opened_day == day || ui->day_claimed() >= day) return;

    HomePopup* home = ui->HomePopup.get();
    if (!home || !home->game_object()->active_in_hierarchy() ||
        popup->game_object()->active_self() || AnotherScreenOpen(home->game_object())) {
        // The wait must be continuous: 1 s alone, then a covering screen, means the full
        // `settle_seconds` again.
        settled_ = 0;
        return;
    }
    settled_ += engine::Time::unscaled_delta_time();
    if (settled_ < settle_seconds) return;
    opened_day = day;
    popup->Show(day);
}

}  // namespace game
