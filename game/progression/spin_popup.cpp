/*
 * Runs the prize wheel: it deals prizes to the sectors, turns the wheel, reads where the pointer
 * rests and grants that prize. Init deals into currents_, and Grant is later handed the entry of
 * the chosen sector, so icon and payout come from the same deal. Daily, countdown and video spins
 * share Turn, whose completion calls Settle, which grants or turns again. Beside that, a sequence
 * started in OnEnable refreshes the free spin caption every second; OnDisable stops both it and
 * the turn.
 */
#include "game/progression/spin_popup.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/time/time.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "game/progression/arrow_spin.h"
#include "game/screens/noti_popup.h"
#include "game/screens/panel_money.h"
#include "game/screens/ui_controller.h"
#include "game/services/ads_adapter.h"

namespace game {

namespace {

constexpr float kCoinEffectSize = 0.7f;
constexpr float kCoinIconScale = 0.4f;
constexpr float kBlink = 0.05f;
// The blink shrinks the panel to 1 %, not to nothing: the pointer's and the sectors' trigger
// areas scale with it and must keep a shape.
constexpr float kBlinkScale = 0.01f;
constexpr float kHeroRise = 300;
constexpr float kHeroRiseTime = 3;
// Shorter than kHeroRiseTime, so the sectors are dealt again while the won hero is still rising.
constexpr float kRefillDelay = 2;
constexpr float kBurstDistance = 190;
constexpr float kBurstTime = 0.7f;
// The last draw stands even when it lands on a hero sector again.
constexpr int kDraws = 6;

// Init uses this to place hero prizes and Turn to redraw its number, so a change to these
// positions affects both the look of the wheel and the odds.
bool IsHeroSector(int index) {
    return index == 0 || index == 3 || index == 7;
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

void Toast(const std::string& text, bool success) {
    if (UIController* ui = UIController::instace.get(); ui && ui->NotiPopup)
        ui->NotiPopup->ShowNoti(text, success);
}

int SecondsSinceStart() {
    return static_cast<int>(engine::Time::realtime_since_startup());
}

// Draws and removes one entry of a pool of positions.
int Draw(std::vector<int>& pool) {
    // The pool must not be empty; Init tests that before each call. Removing the drawn entry keeps
    // a prize position from coming up twice in one deal.
    const int at = engine::Random::Range(0, static_cast<int>(pool.size()));
    const int value = pool[at];
    pool.erase(pool.begin() + at);
    return value;
}

}  // namespace

void SpinPopup::Fields(engine::FieldVisitor& v) {
    Popup::Fields(v);
    v("items", items);
    v("img_rewards", img_rewards);
    v("spin", spin);
    v("arrow", arrow);
    v("speed", speed);
    v("hero_rewards", hero_rewards);
    v("coin_rewards", coin_rewards);
    v("hero_go", hero_go);
    v("hero_reward", hero_reward);
    v("active_btn_daily", active_btn_daily);
    v("active_btn_countdown", active_btn_countdown);
    v("txt_free_spin", txt_free_spin);
    v("btn_daily_spin", btn_daily_spin);
    v("skin_data", skin_data);
    v("burst", burst);
}

void SpinPopup::Inspect(engine::FieldVisitor& v) {
    Fields(v);
    v("free_spin_duration", free_spin_duration);
    v("get_free_spin_at", get_free_spin_at);
}

void SpinPopup::Actions(engine::ActionVisitor& a) {
    Popup::Actions(a);
    a("SpinDaily", [this] { Spin(true); });
    a("FreeCountdownSpin", [this] { FreeCountdownSpin(); });
    a("VideoSpin", [this] { VideoSpin(); });
}

void SpinPopup::Validate(engine::AssetErrors& errors) const {
    if (items.size() != img_rewards.size()) {
        errors.AddField("img_rewards", "has " + std::to_string(img_rewards.size()) +
                                           " entries, items has " + std::to_string(items.size()));
    }
    // Hero sectors fall back to coins once no hero is left to offer, so in the worst case every
    // sector takes a coin entry of its own.
    if (coin_rewards.size() < img_rewards.size()) {
        errors.AddField("coin_rewards", "has " + std::to_string(coin_rewards.size()) +
                                            " entries, fewer than the " +
                                            std::to_string(img_rewards.size()) + " sectors");
    }
    for (std::size_t i = 0; i < hero_rewards.size(); ++i) {
        if (!hero_rewards[i].is_hero)
            errors.AddField("hero_rewards[" + std::to_string(i) + "].is_hero", "is not a hero");
    }
    for (std::size_t i = 0; i < coin_rewards.size(); ++i) {
        if (coin_rewards[i].is_hero || coin_rewards[i].coin <= 0)
            errors.AddField("coin_rewards[" + std::to_string(i) + "]", "is not a coin amount");
    }
    if (speed <= 0) errors.AddField("speed", "must be above 0 degrees per second");
    if (!spin) errors.AddField("spin", "no wheel to turn");
    if (!arrow) errors.AddField("arrow", "no pointer");
}

void SpinPopup::OnEnable() {
    Init(false);
    if (UIController* ui = UIController::instace.get())
        SetActive(active_btn_daily, ui->can_daily_spin());
    // Stopping the previous loop first leaves a single countdown running however often the popup
    // is enabled.
    countdown_.Stop();
    countdown_ = StartSequence(IECountdownFreecoin());
}

void SpinPopup::OnDisable() {
    // A spin cut short by closing grants nothing.
    spin_tween_.Kill();
    countdown_.Stop();
}

// Deals a fresh set of prizes, with a short blink of the panel when isScale is set. Both pools are
// rebuilt on each call, so entries are unique within one deal but may return in the next.
void SpinPopup::Init(bool isScale) {
    if (isScale && main) {
        engine::Transform* panel = main.get();
        engine::DOScale(panel, kBlinkScale, kBlink).SetUpdate(engine::TimeKind::Real);
        // The delay equals the length of the shrink, so growing starts as shrinking ends and the
        // blink lasts 0.1 s in all.
        engine::DOScale(panel, 1.0f, kBlink).SetDelay(kBlink).SetUpdate(engine::TimeKind::Real);
    }
    // Clears the last deal. A position the loop below does not reach stays a default prize, which
    // is 0 coins.
    currents_.assign(items.size(), spin_item{});
    hero_pool_.clear();
    for (int i = 0; i < static_cast<int>(hero_rewards.size()); ++i) hero_pool_.push_back(i);
    coin_pool_.clear();
    for (int i = 0; i < static_cast<int>(coin_rewards.size()); ++i) coin_pool_.push_back(i);

    const int sectors = static_cast<int>(std::min(img_rewards.size(), items.size()));
    for (int i = 0; i < sectors; ++i) {
        engine::Image* icon = img_rewards[i].get();
        engine::Text* label =
            items[i] ? items[i]->GetComponentInChildren<engine::Text>(true) : nullptr;
        bool filled = false;
        if (IsHeroSector(i)) {
            while (!hero_pool_.empty()) {
                const spin_item& prize = hero_rewards[Draw(hero_pool_)];
                // The draw has already removed this hero from the pool, so skipping it tries
                // another, and the loop ends at the latest when the pool is empty.
                if (!prize.avalable()) continue;
                currents_[i] = prize;
                if (label) label->text = HeroName(prize.hero);
                if (icon) {
                    // The same icon may have shown coins in the last deal and still be at
                    // kCoinIconScale.
                    icon->transform()->set_local_scale(engine::Vec3(1));
                    icon->sprite = prize.img;
                }
                filled = true;
                break;
            }
        }
        // Reached by the plain sectors and by a hero sector that found no hero to offer.
        if (!filled) {
            if (coin_pool_.empty()) {
                engine::Log::Error("SpinPopup: coin_rewards has fewer entries than the {} sectors",
                                   sectors);
                return;
            }
            const spin_item& prize = coin_rewards[Draw(coin_pool_)];
            currents_[i] = prize;
            if (label) label->text = "+" + std::to_string(prize.coin);
            if (icon) {
                icon->transform()->set_local_scale(engine::Vec3(kCoinIconScale));
                icon->sprite = prize.img;
            }
        }
        if (icon) icon->SetNativeSize();
    }
}

void SpinPopup::Spin(bool isDaily) {
    if (isDaily) {
        SetActive(active_btn_daily, false);
        UIController* ui = UIController::instace.get();
        if (!ui) return;
        if (!ui->can_daily_spin()) {
            Toast("Please come back tomorrow", true);
            return;
        }
        // Spent before the wheel turns, so closing the popup during the turn does not give the
        // daily spin back.
        ui->set_can_daily_spin(false);
        SetActive(ui->spin_noti, false);
    }
    Turn(isDaily);
}

void SpinPopup::Turn(bool isDaily) {
    engine::Transform* wheel = spin.get();
    if (!wheel || speed <= 0) return;
    int k = engine::Random::Range(0, 10);
    // One draw and up to five redraws. With an even draw over 0 to 9, three numbers in ten count
    // as hero ones, so all six draws hit one about 7 times in 10,000.
    for (int draw = 1; draw < kDraws && IsHeroSector(k); ++draw) k = engine::Random::Range(0, 10);
    // A 0 gets two full rounds; any other number gets one round plus that many sectors. The turn
    // is therefore always longer than 360 degrees.
    const float turn = k == 0 ? 720.0f : 360.0f + static_cast<float>(kSectorDegrees * k);

    // An interrupted spin restarts from wherever the wheel is; its end is put back on a sector
    // boundary so the pointer rests inside exactly one sector.
    spin_tween_.Kill();
    const engine::Vec3 euler = wheel->local_euler_angles();
    const float sector = static_cast<float>(kSectorDegrees);
    // The wheel turns towards smaller angles. With example figures of 36 degrees a sector, speed
    // 180, a start at 10 and a turn of 432: -422 / 36 is -11.72, rounds to -12 and gives an end of
    // -432.
    const float end = std::round((euler.z - turn) / sector) * sector;
    // Distance over speed, so the wheel's average speed is the same for short and long turns; the
    // example above takes 442 / 180, about 2.5 s. Rounding shifts the end by at most half a
    // sector, far less than the turn, so the duration stays positive.
    const float duration = (euler.z - end) / speed;
    engine::Ref<SpinPopup> self(this);
    spin_tween_ = engine::DOLocalRotate(wheel, engine::Vec3(euler.x, euler.y, end), duration)
                      .OnComplete([self, isDaily] {
                          if (self) self->Settle(isDaily);
                      });
}

// Runs when a turn completes. If the pointer has nothing selected, the wheel turns again without
// using up another spin; isDaily is only passed along for that repeat.
void SpinPopup::Settle(bool isDaily) {
    if (!arrow || !arrow->selected) {
        Turn(isDaily);
        return;
    }
    const int sector = SectorOf(arrow->selected.get());
    // SectorOf gives -1 for an object that is not in items. The upper bound matters because
    // currents_ has the size items had at the last Init.
    if (sector < 0 || sector >= static_cast<int>(currents_.size())) {
        engine::Log::Error("SpinPopup: the pointer rests on {}, which is not a sector of the wheel",
                           arrow->selected->name());
        return;
    }
    Grant(currents_[sector], sector);
}

// Pays out one prize, with coins returning early and heroes continuing below. The prize refers to
// an entry of currents_, which Init overwrites, so Init must not run here before the last use of
// prize.
void SpinPopup::Grant(const spin_item& prize, int sector) {
    UIController* ui = UIController::instace.get();
    if (!ui) return;
    Burst(sector);
    if (!prize.is_hero) {
        // Hides the overlay of a hero won shortly before, which may still be rising.
        SetActive(hero_go, false);
        ui->set_coin(ui->coin() + prize.coin);
        if (ui->PanelMoney) ui->PanelMoney->Effect(transform()->position(), kCoinEffectSize);
        Toast("You got " + std::to_string(prize.coin) + " coins", true);
        return;
    }
    if (hero_go) {
        hero_go->SetActive(true);
        if (engine::Image* image = hero_reward.get()) {
            image->sprite = prize.img;
            image->SetNativeSize();
        }
        engine::RectTransform* rect = engine::RectTransform::Of(hero_go.get());
        // Ends the rise of an earlier win; left running, it would reach its end first and switch
        // the overlay off under the new hero.
        engine::KillTweens(rect);
        engine::KillTweens(hero_go->transform());
        rect->set_anchored_position(engine::Vec2(0));
        engine::Ref<engine::GameObject> overlay = hero_go;
        engine::DOAnchorPosY(rect, kHeroRise, kHeroRiseTime)
            .SetUpdate(engine::TimeKind::Real)
            .OnComplete([overlay] {
                if (!overlay) return;
                overlay->SetActive(false);
                engine::KillTweens(overlay->transform());
            });
    }
    // From here on avalable() rejects this hero, so the deal that follows the delay no longer
    // offers it.
    ui->set_hero_owened(prize.hero, true);
    Toast("You got " + HeroName(prize.hero) + " hero", true);
    engine::Ref<SpinPopup> self(this);
    engine::DelayedCall(
        kRefillDelay,
        [self] {
            // A popup closed in the meantime needs no refill, as OnEnable deals again at the next
            // opening.
            if (self && self->game_object()->active_in_hierarchy()) self->Init(true);
        },
        engine::TimeKind::Real, this);
}

void SpinPopup::Burst(int sector) {
    if (sector < 0 || sector >= static_cast<int>(img_rewards.size()) || !img_rewards[sector])
        return;
    const engine::Vec3 from = img_rewards[sector]->transform()->position();
    const int count = static_cast<int>(burst.size());
    for (int i = 0; i < count; ++i) {
        engine::Image* star = burst[i].get();
        if (!star) continue;
        engine::RectTransform* rect = engine::RectTransform::Of(star->game_object());
        // The tweens below run on three different targets, the rect, the image and the transform,
        // so a burst still in flight has to be stopped on each of them.
        engine::KillTweens(rect);
        engine::KillTweens(star);
        engine::KillTweens(star->transform());
        star->game_object()->SetActive(true);
        star->transform()->set_position(from);
        // Read after the move above, so the flight starts at the sector's icon and not where the
        // last burst left the star.
        const engine::Vec2 start = rect->anchored_position();
        // Spreads the stars evenly over a full circle: with 8 stars they are 45 degrees apart, and
        // star 2 flies straight along y by kBurstDistance.
        const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
        const engine::Vec2 out(std::cos(angle) * kBurstDistance, std::sin(angle) * kBurstDistance);
        star->color.a = 1;
        star->transform()->set_local_scale(engine::Vec3(0.4f));
        // Growing takes half the flight, 0.35 s, while fading and moving take the full 0.7 s.
        engine::DOScale(star->transform(), 1.0f, kBurstTime * 0.5f).SetUpdate(engine::TimeKind::Real);
        engine::DOFade(star, 0.0f, kBurstTime).SetUpdate(engine::TimeKind::Real);
        engine::Ref<engine::GameObject> object = star->game_object();
        engine::DOAnchorPos(rect, start + out, kBurstTime)
            .SetUpdate(engine::TimeKind::Real)
            .OnComplete([object] {
                if (object) object->SetActive(false);
            });
    }
}

void SpinPopup::FreeCountdownSpin() {
    const int remaining = RemainingFreeSpinSeconds();
    if (remaining > 0) {
        Toast("Please wait " + FormatRemaining(remaining), false);
        return;
    }
    // Each free spin taken makes the following wait one step longer, and that wait counts from the
    // timestamp set next.
    free_spin_duration += kFreeSpinStepSeconds;
    get_free_spin_at = SecondsSinceStart();
    Spin(false);
    // The caption would read "SPIN NOW" until the loop's next tick.
    RefreshCountdown();
}

void SpinPopup::VideoSpin() {
    // The callbacks may run after the popup is gone, so the spin goes through a Ref that is tested
    // first.
    engine::Ref<SpinPopup> self(this);
    RequestRewardedVideo(
        [self] {
            if (self) self->Spin(false);
        },
        [] { Toast("Try again!", false); }, "video_spin");
}

int SpinPopup::RemainingFreeSpinSeconds() const {
    const double since =
        engine::Time::realtime_since_startup() - static_cast<double>(get_free_spin_at);
    // Dropping the fraction of the elapsed time rounds the wait up: with a duration of 60 and 59.7
    // s passed, 1 second remains. The result goes below 0 once the wait is long over, so callers
    // compare with <= 0 or > 0.
    return free_spin_duration - static_cast<int>(since);
}

// Never finishes by itself; it has to be stopped through countdown_. Refreshing before the first
// wait makes the caption right as soon as the popup opens.
engine::Sequence SpinPopup::IECountdownFreecoin() {
    while (true) {
        RefreshCountdown();
        co_await engine::WaitRealSeconds(1);
    }
}

void SpinPopup::RefreshCountdown() {
    const int remaining = RemainingFreeSpinSeconds();
    // Uses the same limit as FreeCountdownSpin, so the button appears exactly when a spin would be
    // accepted.
    SetActive(active_btn_countdown, remaining <= 0);
    if (txt_free_spin)
        txt_free_spin->text = remaining <= 0 ? "SPIN NOW" : "FREE SPIN " + FormatRemaining(remaining);
}

// Hours appear only from 3600 seconds on: 3725 gives "1:02:05" and 125 gives "02:05". Negative
// input is shown as "00:00".
std::string SpinPopup::FormatRemaining(int seconds) {
    seconds = std::max(seconds, 0);
    char buffer[24];
    if (seconds >= 3600) {
        std::snprintf(buffer, sizeof buffer, "%d:%02d:%02d", seconds / 3600, seconds / 60 % 60,
                      seconds % 60);
    } else {
        std::snprintf(buffer, sizeof buffer, "%02d:%02d", seconds / 60, seconds % 60);
    }
    return buffer;
}

// Makes a readable name from the enum's own: underscores become blanks and each word gets a
// capital, so "red_fox" would read "Red Fox".
std::string SpinPopup::HeroDisplayName(hero value) {
    std::string name = engine::EnumNames<hero>().NameOf(static_cast<int>(value));
    bool word_start = true;
    for (char& c : name) {
        if (c == '_') c = ' ';
        // toupper is undefined for negative values other than EOF, which a plain char can hold,
        // hence the cast to unsigned char.
        if (word_start && c != ' ') c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        word_start = c == ' ';
    }
    return name;
}

// Prefers the name in the skin table and falls back to the enum's name when the table, the entry
// or its text is missing.
std::string SpinPopup::HeroName(hero value) const {
    if (skin_data) {
        if (const skin* entry = skin_data->Find(value); entry && !entry->name.empty())
            return entry->name;
    }
    return HeroDisplayName(value);
}

// The pointer leads into currents_, so it should not be kept across an Init, which replaces the
// contents.
const spin_item* SpinPopup::CurrentOf(int index) const {
    if (index < 0 || index >= static_cast<int>(currents_.size())) return nullptr;
    return &currents_[index];
}

// Compares object identity, not names, so the sector must be the very object listed in items; a
// child of it gives -1.
int SpinPopup::SectorOf(const engine::GameObject* sector) const {
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        if (items[i].get() == sector) return i;
    }
    return -1;
}

}  // namespace game
