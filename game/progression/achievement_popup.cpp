/*
 * Fills the achievements screen by joining the saved progress held by UIController with the goal
 * table. Show fits one row to each saved slot, SetupRow fills a row and gives it a claim callback,
 * and OnClaimItem changes the record, redraws that row and saves. A row's index is also its slot's
 * index, so `items_` and `progresses` must stay in the same order.
 */
#include "game/progression/achievement_popup.h"

#include "engine/core/log.h"
#include "game/progression/goal_rows.h"
#include "game/progression/mission_item.h"
#include "game/progression/mission_string.h"
#include "game/screens/ui_controller.h"

namespace game {

void AchievementPopup::Fields(engine::FieldVisitor& v) {
    Popup::Fields(v);
    v("item", item);
    v("achievement_data", achievement_data);
    v("container", container);
}

void AchievementPopup::Inspect(engine::FieldVisitor& v) {
    Fields(v);
    v("items", items_);
}

void AchievementPopup::Validate(engine::AssetErrors& errors) const {
    if (!item) errors.AddField("item", "no row template");
    if (!achievement_data) errors.AddField("achievement_data", "no achievement table");
    if (!container) errors.AddField("container", "no container for the rows");
}

void AchievementPopup::Show(const std::any& data) {
    Popup::Show(data);
    const auto& record = UIController::achievement_pref;
    if (!record || !achievement_data) {
        engine::Log::Error("AchievementPopup: the achievement progress or table is not loaded");
        return;
    }
    if (!FitRows(items_, record->progresses.size(), item, container.get(), "achievement_")) {
        return;
    }
    for (int i = 0; i < static_cast<int>(items_.size()); ++i) SetupRow(i, false);
}

// A row is claimable from the target upwards: with a target of 10, counts of 10 and 12 qualify and
// 9 does not. `claimed` turns that off whatever the count.
void AchievementPopup::SetupRow(int index, bool claimed) {
    const mission_item_pref& slot = UIController::achievement_pref->progresses[index];
    MissionItem* row = items_[index].get();
    const mission* goal = achievement_data->MissionOf(slot);
    if (!goal) {
        engine::Log::Error("AchievementPopup: slot {} points at missions1[{}], which does not exist",
                           index, slot.index);
        // Hidden, not removed, so the rows after it keep matching their slots; FitRows activates
        // it again at the next opening.
        row->game_object()->SetActive(false);
        return;
    }
    // The row keeps this callback, so it holds a reference that can be tested in case the popup is
    // destroyed first.
    engine::Ref<AchievementPopup> self(this);
    row->Setup(goal->name, index, slot.current, goal->target,
               MissionString::GetContent(goal->name, goal->target, goal->at_once), goal->reward,
               !claimed && slot.current >= goal->target, [self](int i) {
                   if (self) self->OnClaimItem(i);
               });
}

void AchievementPopup::OnClaimItem(int index) {
    UIController* ui = UIController::instace.get();
    const auto& record = UIController::achievement_pref;
    // The index arrives from a row's callback, so it is checked against both lists before either
    // is touched.
    if (!ui || !record || !achievement_data || index < 0 ||
        index >= static_cast<int>(record->progresses.size()) ||
        index >= static_cast<int>(items_.size()) || !items_[index]) {
        return;
    }
    // The count is reset before the row is redrawn and the record saved, since both read it.
    record->progresses[index].current = 0;
    SetupRow(index, true);
    ui->SaveAchievementPref();
}

}  // namespace game
