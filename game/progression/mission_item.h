#pragma once

#include <functional>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/sprite.h"
#include "game/data/mission_name.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class ButtonEffectLogic;

/// One listed goal (mission or achievement): its icon, text, progress and claim button. Made
/// from a row template by the missions and achievements screens; each Setup replaces the row's
/// claim state.
class MissionItem : public engine::Component {
    ENGINE_COMPONENT(MissionItem)

public:
    /// Goal icons by `mission_name` value (eight, in enum order).
    std::vector<engine::AssetRef<engine::Sprite>> icons;
    engine::Ref<engine::Image> img_icon;
    engine::Ref<engine::Text> txt_content;
    engine::Ref<engine::Text> txt_progress;
    /// A filled image: progress as a fraction of the target.
    engine::Ref<engine::Image> fill;
    engine::Ref<ButtonEffectLogic> btn_claim;
    engine::Ref<engine::Image> img_bg_button;
    engine::Ref<engine::Image> img_coin;
    engine::Ref<engine::Text> txt_coin;

    unsigned FrameCallMask() const override { return engine::kNoFrameCalls; }
    void Fields(engine::FieldVisitor& v) override;
    void Inspect(engine::FieldVisitor& v) override;
    /// "Claim": what a tap on the claim button does.
    void Actions(engine::ActionVisitor& a) override;
    void Validate(engine::AssetErrors& errors) const override;

    /// Shows slot `index` with progress `current` over `count` and records its claim state:
    /// the button is interactable and opaque exactly when `completed`.
    void Setup(mission_name missionName, int index, int current, int count,
               const std::string& content, int coinReward, bool completed,
               std::function<void(int)> refreshAfterClaim);
    /// The claim: once per Setup of a completed row, calls refreshAfterClaim(index), adds the
    /// reward to the coins with the toast and the flying coins, and recounts the notice dots.
    void Claim();

    int index() const { return index_; }
    bool completed() const { return completed_; }
    int coin_reward() const { return coin_reward_; }

private:
    int index_ = 0;
    int coin_reward_ = 0;
    bool completed_ = false;
    std::function<void(int)> refresh_after_claim_;
};

}  // namespace game
