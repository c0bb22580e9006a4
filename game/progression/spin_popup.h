#pragma once

#include <string>
#include <vector>

#include "engine/tween/tween.h"
#include "game/data/hero_skin.h"
#include "game/progression/spin_item.h"
#include "game/screens/popup.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class ArrowSpin;

/// The lucky-spin screen: a wheel of ten sectors 36 degrees apart holding coin amounts and, in
/// sectors 0, 3 and 7, heroes the player does not own yet. A spin turns the wheel clockwise by
/// one full turn plus a random whole number of sectors (two turns for none); the sector under
/// the pointer (ArrowSpin) when it stops wins. Spins come from the once-a-day free spin, a free
/// spin on a growing countdown (300 s after launch, then 180 s longer after each use) and
/// rewarded videos.
class SpinPopup : public Popup {
    ENGINE_COMPONENT(SpinPopup)

public:
    static constexpr int kSectorDegrees = 36;
    static constexpr int kFirstFreeSpinSeconds = 300;
    static constexpr int kFreeSpinStepSeconds = 180;

    /// Seconds of real play time of the last countdown spin; 0 at launch, shared by every
    /// popup object of the process.
    static inline int get_free_spin_at = 0;

    /// The ten sector objects in wheel order (counter-clockwise from the pointer at angle 0),
    /// each with a child text and a trigger area tagged "spin_reward".
    std::vector<engine::Ref<engine::GameObject>> items;
    /// The sector icons, in the same order.
    std::vector<engine::Ref<engine::Image>> img_rewards;
    /// The wheel, turned about the axis out of the screen.
    engine::Ref<engine::Transform> spin;
    engine::Ref<ArrowSpin> arrow;
    /// Turning speed, degrees per second of game time.
    float speed = 360;
    std::vector<spin_item> hero_rewards;
    std::vector<spin_item> coin_rewards;
    /// The overlay that presents a won hero, and its image.
    engine::Ref<engine::GameObject> hero_go;
    engine::Ref<engine::Image> hero_reward;
    /// The available look of the daily-spin button and the ready look of the countdown one.
    engine::Ref<engine::GameObject> active_btn_daily;
    engine::Ref<engine::GameObject> active_btn_countdown;
    /// The countdown button's caption.
    engine::Ref<engine::Text> txt_free_spin;
    engine::Ref<engine::GameObject> btn_daily_spin;
    /// The hero table whose names the shop shows; the wheel and its toast use them too.
    engine::AssetRef<HeroSkin> skin_data;
    /// Stars thrown from the winning sector; each is reused.
    std::vector<engine::Ref<engine::Image>> burst;

    /// Seconds between countdown spins: 300 for a new popup object, 180 more after each use.
    int free_spin_duration = kFirstFreeSpinSeconds;

    void Fields(engine::FieldVisitor& v) override;
    void Inspect(engine::FieldVisitor& v) override;
    /// "SpinDaily", "FreeCountdownSpin", "VideoSpin" for the buttons, plus the popup's own.
    void Actions(engine::ActionVisitor& a) override;
    void Validate(engine::AssetErrors& errors) const override;
    void OnEnable() override;
    void OnDisable() override;

    /// Fills the wheel: heroes not owned yet in sectors 0, 3 and 7 while there are any, coins
    /// elsewhere, each pool entry once. With `isScale` the panel blinks first.
    void Init(bool isScale);
    /// Starts a spin; the daily one first checks and uses up the free daily spin.
    void Spin(bool isDaily);
    /// The countdown button: spins when the countdown is over, else says how long to wait.
    void FreeCountdownSpin();
    /// The video button: spins after a rewarded video ("video_spin"), else "Try again!".
    void VideoSpin();

    /// Whole seconds left before the countdown spin is ready (0 or less: ready).
    int RemainingFreeSpinSeconds() const;
    /// "mm:ss" below an hour, "h:mm:ss" from an hour on.
    static std::string FormatRemaining(int seconds);
    /// A hero's name made from its enum name: "squid_player" reads "Squid Player".
    static std::string HeroDisplayName(hero value);
    /// The name players know the hero by: its name in `skin_data` (as the shop shows it), else
    /// HeroDisplayName.
    std::string HeroName(hero value) const;

    /// The prize sector `index` holds now; null when the wheel has not been filled.
    const spin_item* CurrentOf(int index) const;
    /// The sector index of a sector object; -1 for anything else.
    int SectorOf(const engine::GameObject* sector) const;
    /// The wheel is turning.
    bool spinning() const { return spin_tween_.IsActive(); }

private:
    engine::Sequence IECountdownFreecoin();
    void RefreshCountdown();
    /// Turns the wheel (steps after the daily check).
    void Turn(bool isDaily);
    void Settle(bool isDaily);
    void Grant(const spin_item& prize, int sector);
    void Burst(int sector);

    /// Prizes by sector index (the wheel's map from sector to prize).
    std::vector<spin_item> currents_;
    engine::TweenHandle spin_tween_;
    engine::SequenceHandle countdown_;
    /// Draw pools, kept to reuse their storage.
    std::vector<int> hero_pool_, coin_pool_;
};

}  // namespace game
