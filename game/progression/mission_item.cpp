/*
 * Fills one goal row and pays out its reward. Setup stores the index, the reward, the completed
 * flag and a callback, paints the widgets from the same arguments and points the button at Claim.
 * Claim uses up the flag, runs the callback, which may call Setup on this very row, and then pays
 * the coins through the live UIController. The flag starts false, so Claim does nothing until
 * Setup has run for a completed goal.
 */
#include "game/progression/mission_item.h"

#include <algorithm>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/screens/button_effect_logic.h"
#include "game/screens/noti_popup.h"
#include "game/screens/panel_money.h"
#include "game/screens/ui_controller.h"

namespace game {

namespace {

constexpr int kGoalKinds = 8;
constexpr float kCoinEffectSize = 0.7f;

void Tint(engine::Graphic* graphic, float alpha) {
    if (graphic) graphic->color = engine::Color{1, 1, 1, alpha};
}

}  // namespace

void MissionItem::Fields(engine::FieldVisitor& v) {
    v("icons", icons);
    v("img_icon", img_icon);
    v("txt_content", txt_content);
    v("txt_progress", txt_progress);
    v("fill", fill);
    v("btn_claim", btn_claim);
    v("img_bg_button", img_bg_button);
    v("img_coin", img_coin);
    v("txt_coin", txt_coin);
}

void MissionItem::Inspect(engine::FieldVisitor& v) {
    Fields(v);
    v("index", index_);
    v("coin_reward", coin_reward_);
    v("completed", completed_);
}

void MissionItem::Actions(engine::ActionVisitor& a) {
    a("Claim", [this] { Claim(); });
}

// Only too few icons are reported; Setup looks them up by enum value, so extra entries at the end
// do no harm.
void MissionItem::Validate(engine::AssetErrors& errors) const {
    if (icons.size() < kGoalKinds) {
        errors.AddField("icons", "has " + std::to_string(icons.size()) +
                                     " entries, one per goal kind needs " +
                                     std::to_string(kGoalKinds));
    }
}

void MissionItem::Setup(mission_name missionName, int index, int current, int count,
                        const std::string& content, int coinReward, bool completed,
                        std::function<void(int)> refreshAfterClaim) {
    completed_ = completed;
    refresh_after_claim_ = std::move(refreshAfterClaim);
    index_ = index;
    coin_reward_ = coinReward;

    // As an unsigned value a negative kind becomes huge, so the single size check below rejects
    // both ends. The icon then keeps its previous sprite.
    const auto kind = static_cast<std::size_t>(missionName);
    if (engine::Image* icon = img_icon.get(); icon && kind < icons.size()) {
        icon->sprite = icons[kind];
        icon->SetNativeSize();
    }
    if (txt_content) txt_content->text = content;
    if (txt_progress) txt_progress->text = std::to_string(current) + "/" + std::to_string(count);
    if (fill) {
        // A target of 0 is complete from the start: show it full rather than divide by zero.
        const float fraction =
            count > 0 ? static_cast<float>(current) / static_cast<float>(count) : 1.0f;
        // Progress may pass the target: 70 of 50 gives 1.4 and fills to 1, while the text still
        // reads 70/50.
        fill->fill_amount = std::clamp(fraction, 0.0f, 1.0f);
    }
    if (ButtonEffectLogic* button = btn_claim.get()) {
        button->interactable = completed;
        button->RefreshVisualState(true);
        // A row is set up many times over its life. Without this, each Setup would leave one more
        // listener and a single tap would call Claim several times.
        button->on_click.RemoveAllListeners();
        engine::Ref<MissionItem> self(this);
        button->on_click.AddListener([self] {
            if (self) self->Claim();
        });
    }
    const float alpha = completed ? 1.0f : 0.5f;
    Tint(img_bg_button.get(), alpha);
    Tint(img_coin.get(), alpha);
    Tint(txt_coin.get(), alpha);
    if (txt_coin) txt_coin->text = std::to_string(coinReward);
}

void MissionItem::Claim() {
    if (!completed_) return;
    // Cleared before the callback runs, so a repeated tap returns at the check above unless a new
    // Setup has marked the row completed again.
    completed_ = false;
    // The refresh may set the row up with the slot's next goal; the reward is this one's.
    const int reward = coin_reward_;
    if (refresh_after_claim_) refresh_after_claim_(index_);

    UIController* ui = UIController::instace.get();
    if (!ui) return;
    ui->set_coin(ui->coin() + reward);
    if (ui->NotiPopup) ui->NotiPopup->ShowNoti("You got " + std::to_string(reward) + " coins", true);
    if (ui->PanelMoney) {
        const engine::Vec3 from =
            btn_claim ? btn_claim->transform()->position() : transform()->position();
        ui->PanelMoney->Effect(from, kCoinEffectSize);
    }
    // Comes after the callback, so the recount sees the slot as the claim left it.
    ui->UpdateNotify();
}

}  // namespace game
