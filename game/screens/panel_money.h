#pragma once

#include <deque>

#include "engine/core/core.h"
#include "engine/tween/tween.h"
#include "game/data/currency.h"

namespace engine {
class Text;
}

namespace game {

/// The coin counter at the top of every screen: counts in steps to each new balance and plays
/// the reward effect, a burst of coin images flying to the coin icon with a coin sound.
class PanelMoney : public engine::Component {
    ENGINE_COMPONENT(PanelMoney)

public:
    game::currency currency = game::currency::coin;
    engine::Ref<engine::Text> txtCoin;
    /// The coin icon: the template of the flying coins and the place they fly to.
    engine::Ref<engine::GameObject> Coin;
    int maxClone = 10;
    float distance = 60;
    float minDuration = 0.5f;
    float maxDuration = 0.9f;
    engine::Ease easeType = engine::Ease::InQuad;
    engine::Color white = engine::Color::White();
    engine::Color black = engine::Color::FromBytes(30, 30, 40);

    unsigned FrameCallMask() const override { return engine::kNoFrameCalls; }
    void Fields(engine::FieldVisitor& v) override;
    void Inspect(engine::FieldVisitor& v) override;
    void Start() override;

    void CountCoin(int totalValue);
    void Effect(engine::Vec3 posCollect, float coinSize);
    void ChangeColorText(bool isWhite);

    std::size_t idle_coin_count() const { return effectQueueCoin_.size(); }

private:
    engine::Sequence IEStartUp();
    engine::Sequence IECountCoin(int start, int totalValue);
    /// Flies the larger half of the idle coins from `posCollect` to the icon.
    void Burst(engine::Vec3 posCollect, float coinSize);

    std::deque<engine::Ref<engine::GameObject>> effectQueueCoin_;
    float play_sound_time_ = 0;
};

}  // namespace game
