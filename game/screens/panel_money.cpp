/*
 * Shows the coin balance, counts it up or down to a new value, and throws flying coins for a
 * reward. The coins are created once at start and wait in a queue; a burst takes some out,
 * scatters them, flies them to the Coin object and puts them back. The count and the burst run
 * independently, so a caller can use either alone.
 */
#include "game/screens/panel_money.h"

#include <cstdlib>
#include <string>

#include "engine/core/prefab.h"
#include "engine/core/saturating.h"
#include "engine/ui/text.h"
#include "game/data/saved_state.h"
#include "game/run/sound_control.h"

namespace game {

namespace {

// The count's step for a distance d between the old and the new balance.
int StepFor(int d) {
    // Larger distances take larger steps, so the count stays short: 45000 is crossed in 45 steps
    // of 1000. The result is at least 1, so the counting loops make progress.
    if (d >= 100000000) return 100000000;
    if (d >= 10000000) return 1000000;
    if (d >= 1000000) return 100000;
    if (d >= 100000) return 10000;
    if (d >= 10000) return 1000;
    if (d >= 1000) return 200;
    if (d >= 100) return 100;
    if (d >= 10) return 10;
    return 1;
}

constexpr float kCountWait = 0.01f;
constexpr float kSoundGap = 0.5f;
constexpr float kBurstDelay = 0.2f;
constexpr float kScatterTime = 0.2f;
constexpr float kCloneScale = 0.3f;

}  // namespace

void PanelMoney::Fields(engine::FieldVisitor& v) {
    v("currency", currency);
    v("txtCoin", txtCoin);
    v("Coin", Coin);
    v("maxClone", maxClone);
    v("distance", distance);
    v("minDuration", minDuration);
    v("maxDuration", maxDuration);
    v("easeType", easeType);
    v("white", white);
    v("black", black);
}

void PanelMoney::Inspect(engine::FieldVisitor& v) {
    Fields(v);
    v("play_sound_time", play_sound_time_);
    int idle = static_cast<int>(effectQueueCoin_.size());
    v("idle_coins", idle);
}

void PanelMoney::Start() {
    StartSequence(IEStartUp());
}

engine::Sequence PanelMoney::IEStartUp() {
    // The balance is read and the coins are cloned one frame after Start.
    co_await engine::NextFrame{};
    if (currency == game::currency::coin && txtCoin)
        txtCoin->text = std::to_string(SavedState().coin());
    if (!Coin) co_return;
    for (int i = 0; i < maxClone; ++i) {
        engine::GameObject* clone = engine::Instantiate(Coin.get(), transform());
        if (!clone) break;
        clone->set_name("coin_fly");
        // This smaller scale lasts only until the first flight, when Burst sets the size its
        // caller asked for.
        clone->transform()->set_local_scale(clone->transform()->local_scale() * kCloneScale);
        clone->SetActive(false);
        effectQueueCoin_.push_back(clone);
    }
}

// The count starts from the saved balance, so call this before the new balance is saved;
// afterwards both ends are equal and the text jumps straight to the total.
void PanelMoney::CountCoin(int totalValue) {
    StartSequence(IECountCoin(SavedState().coin(), totalValue));
}

engine::Sequence PanelMoney::IECountCoin(int start, int totalValue) {
    // In 64 bits: a balance edited to the limits of int must not overflow the count.
    const std::int64_t distance = std::llabs(static_cast<std::int64_t>(totalValue) - start);
    const int step = StepFor(engine::ClampToInt(distance));
    std::int64_t value = start;
    auto show = [this](int shown) {
        if (txtCoin) txtCoin->text = std::to_string(shown);
    };
    if (start < totalValue) {
        // The last step may overshoot, and the final show puts the exact total back. From 1000 to
        // 1250 the step is 100, so the text runs 1100, 1200, 1300 and then 1250.
        while (value < totalValue) {
            value += step;
            show(engine::ClampToInt(value));
            co_await engine::WaitSeconds(kCountWait);
        }
    } else if (start > totalValue) {
        while (value > totalValue) {
            value -= step;
            show(engine::ClampToInt(value));
            co_await engine::WaitSeconds(kCountWait);
        }
    }
    show(totalValue);
}

void PanelMoney::Effect(engine::Vec3 posCollect, float coinSize) {
    // Effects that follow each other within half a second share one coin sound, while each still
    // gets its own burst.
    if (engine::Time::time() - play_sound_time_ > kSoundGap) {
        if (SoundControl* sound = SoundControl::instance.get()) sound->PlayShot(sound->coin, 1);
        play_sound_time_ = engine::Time::time();
    }
    engine::DelayedCall(
        kBurstDelay, [this, posCollect, coinSize] { Burst(posCollect, coinSize); },
        engine::TimeKind::Real, this);
}

void PanelMoney::Burst(engine::Vec3 posCollect, float coinSize) {
    std::size_t taken = 0;
    // The queue shrinks while the counter grows, so one burst takes half of the idle coins,
    // rounded up: of 10 it takes 5, and a second burst right after takes 3 of the remaining 5.
    // With no idle coins nothing flies.
    while (taken < effectQueueCoin_.size()) {
        engine::Ref<engine::GameObject> coin = effectQueueCoin_.front();
        effectQueueCoin_.pop_front();
        ++taken;
        // A destroyed coin still counts as taken and leaves the queue for good.
        if (!coin) continue;
        engine::Transform* t = coin->transform();
        t->set_position(posCollect);
        t->set_local_scale(engine::Vec3(coinSize));
        engine::KillTweens(t);
        coin->SetActive(true);
        const engine::Vec3 scatter =
            posCollect + engine::Vec3(engine::Random::Range(-distance, distance),
                                      engine::Random::Range(-distance, distance), 0);
        engine::DOMove(t, scatter, kScatterTime)
            .SetUpdate(engine::TimeKind::Real)
            .OnComplete([this, coin] {
                if (!coin) return;
                // The target is read when the scatter ends, so coins fly to where the Coin object
                // is at that moment. Without it they stay where they scattered.
                const engine::Vec3 home =
                    Coin ? Coin->transform()->position() : coin->transform()->position();
                engine::DOMove(coin->transform(), home,
                               engine::Random::Range(minDuration, maxDuration))
                    .SetEase(easeType)
                    .SetUpdate(engine::TimeKind::Real)
                    .OnComplete([this, coin] {
                        if (!coin) return;
                        coin->SetActive(false);
                        // A coin returns to the queue only after landing, so a burst in the
                        // meantime cannot grab one that is still flying.
                        effectQueueCoin_.push_back(coin);
                    });
            });
    }
}

void PanelMoney::ChangeColorText(bool isWhite) {
    if (txtCoin) txtCoin->color = isWhite ? white : black;
}

}  // namespace game
