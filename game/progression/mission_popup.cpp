/*
 * Lists the saved mission slots as rows and moves a slot on when its reward is claimed. Show fits
 * the number of rows to the saved record, and SetupRow joins each slot's progress with the table
 * entry it points at. A claim returns from the row through a callback to OnClaimItem, which
 * changes the shared saved record, sets the row up again and saves. SetupRow itself checks neither
 * the record, the table nor the row, so its callers must have done so.
 */
#include "game/progression/mission_popup.h"

#include "engine/core/log.h"
#include "game/progression/goal_rows.h"
#include "game/progression/mission_item.h"
#include "game/progression/mission_string.h"
#include "game/screens/ui_controller.h"

namespace game {

void MissionPopup::Fields(engine::FieldVisitor& v) {
    Popup::Fields(v);
    v("item", item);
    v("mission_data", mission_data);
    v("container", container);
}

void MissionPopup::Inspect(engine::FieldVisitor& v) {
    Fields(v);
    v("items", items_);
}

void MissionPopup::Validate(engine::AssetErrors& errors) const {
    if (!item) errors.AddField("item", "no row template");
    if (!mission_data) errors.AddField("mission_data", "no mission table");
    if (!container) errors.AddField("container", "no container for the rows");
}

void MissionPopup::Show(const std::any& data) {
    Popup::Show(data);
    const auto& record = UIController::mission_pref;
    if (!record || !mission_data) {
        engine::Log::Error("MissionPopup: the mission progress or table is not loaded");
        return;
    }
    if (!FitRows(items_, record->progresses.size(), item, container.get(), "mission_")) return;
    for (int i = 0; i < static_cast<int>(items_.size()); ++i) SetupRow(i, false);
}

void MissionPopup::SetupRow(int index, bool claimed) {
    const mission_item_pref& slot = UIController::mission_pref->progresses[index];
    MissionItem* row = items_[index].get();
    const mission* goal = mission_data->MissionOf(slot);
    if (!goal) {
        // A table edited after the slots were made: the slot has nothing to show.
        engine::Log::Error("MissionPopup: slot {} points at missions{}[{}], which does not exist",
                           index, slot.level, slot.index);
        row->game_object()->SetActive(false);
        return;
    }
    engine::Ref<MissionPopup> self(this);
    // The claimed flag keeps the button off right after a claim: with a target of 0, the restarted
    // progress of 0 would already count as reached.
    row->Setup(goal->name, index, slot.current, goal->target,
               MissionString::GetContent(goal->name, goal->target, goal->at_once), goal->reward,
               !claimed && slot.current >= goal->target, [self](int i) {
                   if (self) self->OnClaimItem(i);
               });
}

void MissionPopup::OnClaimItem(int index) {
    UIController* ui = UIController::instace.get();
    const auto& record = UIController::mission_pref;
    if (!ui || !record || !mission_data || index < 0 ||
        index >= static_cast<int>(record->progresses.size()) ||
        index >= static_cast<int>(items_.size()) || !items_[index]) {
        return;
    }
    // The raised count is the one tested below, so the 10th claim itself already moves its slot to
    // the second list.
    const int claims = ui->mission_completed_count() + 1;
    ui->set_mission_completed_count(claims);
    mission_item_pref& slot = record->progresses[index];
    slot.current = 0;
    // Only the level changes; the slot keeps its index and takes the entry at that position in the
    // new list.
    slot.level = LevelAfterClaim(claims, slot, *mission_data);
    SetupRow(index, true);
    ui->SaveMissionPref();
}

int MissionPopup::LevelAfterClaim(int claims, const mission_item_pref& slot,
                                  const game::MissionData& data) {
    int wanted = 1;
    if (claims >= kThirdListClaims) {
        wanted = 3;
    } else if (claims >= kSecondListClaims) {
        wanted = 2;
    }
    // Tries the hardest permitted list first and stops above the slot's own level. For example,
    // with 20 claims, a slot at level 1 with index 5, four entries in list 3 and six in list 2,
    // level 3 is rejected and 2 is returned.
    for (int level = wanted; level > slot.level; --level) {
        const std::vector<mission>* list = data.ListOfLevel(level);
        if (list && slot.index >= 0 && slot.index < static_cast<int>(list->size())) return level;
    }
    return slot.level;
}

}  // namespace game
