/*
 * Slides a banner in with the first unfinished mission, then out again on a timer. Show picks the
 * slot before opening anything, starts the scale and slide tweens, schedules the exit and fills in
 * the icon and texts. The exit runs as a chain: `leave_timer_` starts the slide-out, whose
 * completion calls HideScale. Since a reopening can overlap an earlier run, both Show and
 * OnDisable kill the timer and running tweens.
 */
#include "game/progression/mission_ingame_popup.h"

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "game/progression/mission_string.h"
#include "game/run/ingame_popup.h"
#include "game/screens/ui_controller.h"

namespace game {

namespace {

constexpr int kGoalKinds = 8;
// Counted from the opening, so it includes the slide-in: 3 - 1.2 leaves 1.8 s at rest, and the
// slide-out ends after about 4.2 s.
constexpr float kStay = 3;
constexpr float kSlide = 1.2f;

}  // namespace

void MissionIngamePopup::Fields(engine::FieldVisitor& v) {
    Popup::Fields(v);
    v("icons", icons);
    v("img_icon", img_icon);
    v("txt_mission_content", txt_mission_content);
    v("txt_mission_progress", txt_mission_progress);
    v("mission_data", mission_data);
}

void MissionIngamePopup::Validate(engine::AssetErrors& errors) const {
    // The goal kind is used directly as an index into `icons`.
    if (icons.size() < kGoalKinds) {
        errors.AddField("icons", "has " + std::to_string(icons.size()) +
                                     " entries, one per goal kind needs " +
                                     std::to_string(kGoalKinds));
    }
    if (!mission_data) errors.AddField("mission_data", "no mission table");
    if (!main) errors.AddField("main", "no panel to slide");
}

void MissionIngamePopup::OnDisable() {
    // Closed early (the launch): the pending slide-out must not close a later opening.
    leave_timer_.Kill();
    if (main) engine::KillTweens(engine::RectTransform::Of(main->game_object()));
}

// Slots whose goal is not in the table are passed over. With a target of 5, a count of 4 is chosen
// and 5 is finished; -1 means there is nothing to show.
int MissionIngamePopup::FirstIncompleteSlot() const {
    const auto& record = UIController::mission_pref;
    if (!record || !mission_data) return -1;
    for (int i = 0; i < static_cast<int>(record->progresses.size()); ++i) {
        const mission_item_pref& slot = record->progresses[i];
        const mission* goal = mission_data->MissionOf(slot);
        if (goal && slot.current < goal->target) return i;
    }
    return -1;
}

void MissionIngamePopup::Show(const std::any& data) {
    const int index = FirstIncompleteSlot();
    // Leaves before Popup::Show, so a player with no open mission gets no empty banner.
    if (index < 0) return;
    // Launched within the 2 s: the launch would have closed the banner, so it stays away
    // rather than slide in over the flight.
    if (UIController* ui = UIController::instace.get();
        ui && ui->IngamePopup && ui->IngamePopup->started) {
        return;
    }

    Popup::Show(data);
    leave_timer_.Kill();
    engine::Transform* panel = main.get();
    if (!panel) return;
    engine::RectTransform* rect = engine::RectTransform::Of(panel->game_object());
    // The scale tween runs on the transform and the slide on the rect, so both are cleared; a
    // leftover tween would pull against the new one.
    engine::KillTweens(panel);
    engine::KillTweens(rect);
    panel->set_local_scale(engine::Vec3(0.6f));
    engine::DOScale(panel, 1.0f, 0.2f).SetUpdate(engine::TimeKind::Real);
    // Placed at the hidden height first, so every opening slides the full way, even if the last
    // one stopped midway.
    rect->set_anchored_position(engine::Vec2(0, kHiddenY));
    engine::DOAnchorPosY(rect, kShownY, kSlide).SetUpdate(engine::TimeKind::Real);

    engine::Ref<MissionIngamePopup> self(this);
    leave_timer_ = engine::DelayedCall(
        kStay,
        [self] {
            // Both the popup and its panel can be gone by the time the timer fires.
            if (!self || !self->main) return;
            engine::RectTransform* leaving = engine::RectTransform::Of(self->main->game_object());
            engine::DOAnchorPosY(leaving, kHiddenY, kSlide)
                .SetUpdate(engine::TimeKind::Real)
                .OnComplete([self] {
                    if (self) self->HideScale();
                });
        },
        engine::TimeKind::Real, this);

    const mission_item_pref& slot = UIController::mission_pref->progresses[index];
    // Dereferenced without a check because FirstIncompleteSlot only returns a slot whose record,
    // table and goal it has found.
    const mission& goal = *mission_data->MissionOf(slot);
    const auto kind = static_cast<std::size_t>(goal.name);
    // A kind beyond the end of `icons` leaves the previous sprite in place.
    if (engine::Image* icon = img_icon.get(); icon && kind < icons.size()) {
        icon->sprite = icons[kind];
        // Comes after the sprite change because the size is taken from the current sprite.
        icon->SetNativeSize();
    }
    if (txt_mission_content)
        txt_mission_content->text = MissionString::GetContent(goal.name, goal.target, goal.at_once);
    if (txt_mission_progress)
        txt_mission_progress->text = std::to_string(slot.current) + "/" + std::to_string(goal.target);
}

}  // namespace game
