/*
 * Presents full-screen house ads and the banner strip for the local ad service, with which it
 * registers in Awake. PresentFullScreen freezes the game, picks an item, builds a detached model
 * of it and stores the caller's callback, and that stored callback is also the flag that an ad is
 * showing. Update then advances the countdown and the clip on unscaled time, while the render
 * overlay poses and draws the model. Both buttons end in Close, which undoes the freeze and
 * reports the result last.
 */
#include "game/services/house_ad_popup.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/asset_errors.h"
#include "engine/core/engine.h"
#include "engine/core/field_visitor.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/platform/local_ad_sdk.h"
#include "engine/render/render_context.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/time/time.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/data/saved_state.h"
#include "game/hazards/stick_vehicle.h"
#include "game/hazards/vehicle.h"
#include "game/run/a_sound.h"
#include "game/run/stickman.h"
#include "game/screens/panel_money.h"
#include "game/screens/ui_controller.h"
#include "engine/ui/rect_transform.h"

namespace game {

namespace {
// Above every screen's canvas: the ad covers the whole game.
constexpr int kExhibitOverlayOrder = 1000;
// The clip: the vehicle rolls in from the left and meets a block standing at x = kBlockX.
constexpr float kStartX = -2.6f;
// Left side of the block, in multiples of ExhibitScale(): a scale of 4 puts it at x = 2.4.
constexpr float kBlockX = 0.6f;
// The roll takes the first 1.1 s and the crash the next 0.9 s, so a 3.2 s clip leaves the wreck
// lying still for 1.2 s. A clip_seconds below 2 would cut the crash off.
constexpr float kRollSeconds = 1.1f;
}  // namespace

void HouseAdPopup::Fields(engine::FieldVisitor& v) {
    v("fullscreen", fullscreen);
    v("stage", stage);
    v("btn_close_ad", btn_close_ad);
    v("btn_skip_ad", btn_skip_ad);
    v("banner", banner);
    v("txt_ad_title", txt_ad_title);
    v("txt_ad_countdown", txt_ad_countdown);
    v("txt_ad_kind", txt_ad_kind);
    v("rewarded_seconds", rewarded_seconds);
    v("interstitial_seconds", interstitial_seconds);
    v("vehicles", vehicles);
    v("vehicle_titles", vehicle_titles);
    v("hero_template", hero_template);
    v("stage_height", stage_height);
    v("clip_seconds", clip_seconds);
    v("banner_room", banner_room);
}

void HouseAdPopup::Inspect(engine::FieldVisitor& v) {
    bool on_screen = showing();
    v("showing", on_screen);
    v("remaining", remaining_);
    v("shown_vehicle", shown_vehicle_);
    v("shown_hero", shown_hero_);
}

void HouseAdPopup::Actions(engine::ActionVisitor& a) {
    a("BtnCloseAd", [this] { BtnCloseAd(); });
    a("BtnSkipAd", [this] { BtnSkipAd(); });
}

void HouseAdPopup::Awake() {
    if (fullscreen) fullscreen->SetActive(false);
    if (banner) banner->SetActive(false);
    if (engine::Engine* engine = engine::Engine::current()) {
        if (auto* local = engine->GetSystem<engine::LocalAdSdk>()) local->SetPresenter(this);
    }
    if (engine::RenderSystem* render = engine::RenderSystem::current()) {
        // The callback captures this, so OnDestroy has to remove the overlay by the id kept here.
        overlay_id_ = render->AddOverlay([this](engine::RenderDevice& device) { DrawExhibit(device); },
                                         kExhibitOverlayOrder);
    }
}

void HouseAdPopup::OnDestroy() {
    if (engine::Engine* engine = engine::Engine::current()) {
        // Unregisters only while this object is still the presenter, so a successor's registration
        // is left alone.
        if (auto* local = engine->GetSystem<engine::LocalAdSdk>(); local && local->presenter() == this)
            local->SetPresenter(nullptr);
    }
    if (engine::RenderSystem* render = engine::RenderSystem::current(); render && overlay_id_ >= 0)
        render->RemoveOverlay(overlay_id_);
    overlay_id_ = -1;
    // An ad cut off by destruction still reports "not watched" and gives back the time scale and
    // the music.
    if (showing()) Close(false);
    DropExhibit();
}

bool HouseAdPopup::PresentFullScreen(const engine::AdInfo& info, std::function<void(bool)> closed) {
    // A refusal returns false without calling closed. The caller must pass a non-empty callback,
    // since showing() is read from it.
    if (showing() || !fullscreen) return false;
    closed_ = std::move(closed);
    rewarded_kind_ = info.format == engine::AdFormat::Rewarded;
    remaining_ = rewarded_kind_ ? rewarded_seconds : interstitial_seconds;
    clip_time_ = 0;
    // No countdown value equals -1, so the first RefreshTexts always sets the text and the
    // buttons.
    last_countdown_shown_ = -1;

    // Saves the scale rather than assuming 1: a game already paused at 0 is still paused after the
    // ad.
    saved_time_scale_ = engine::Time::time_scale();
    engine::Time::set_time_scale(0);
    muted_.clear();
    for (ASound* sound : engine::FindObjectsOfType<ASound>()) {
        engine::AudioSource* source = sound->source();
        // Only music that was audible is muted and remembered, so Close does not switch on music
        // that was muted before the ad.
        if (sound->is_music && source && !source->mute()) {
            source->set_mute(true);
            muted_.emplace_back(source);
        }
    }

    const int item = PickItem();
    // The model must exist before TitleOf runs, because a hero's name is read from the built
    // figure's skin table.
    BuildExhibit(item);
    if (txt_ad_title) txt_ad_title->text = TitleOf(item);
    if (txt_ad_kind) txt_ad_kind->text = rewarded_kind_ ? "Watch to earn your reward" : "Ad";
    fullscreen->SetActive(true);
    RefreshTexts();
    return true;
}

void HouseAdPopup::SetBannerVisible(bool visible, const engine::AdInfo&) {
    banner_shown_ = visible;
    if (banner) banner->SetActive(visible);
    // Needed when hiding too: Update only makes this call while the banner is shown, so this is
    // the call that puts the coin panel back.
    MakeRoomForBanner();
}

void HouseAdPopup::MakeRoomForBanner() {
    // The home scene (and its coin panel) is rebuilt on every return to the menu while the
    // banner stays: the panel of the moment is the one moved.
    UIController* ui = UIController::instace.get();
    PanelMoney* panel = ui ? ui->PanelMoney.get() : nullptr;
    engine::RectTransform* rect = panel ? panel->GetComponent<engine::RectTransform>() : nullptr;
    // Puts the remembered panel back when the banner goes or another panel has taken its place.
    if (moved_panel_ && (moved_panel_.get() != rect || !banner_shown_)) {
        moved_panel_->set_anchored_position_y(moved_panel_y_);
        moved_panel_.reset();
    }
    // The test for an empty moved_panel_ keeps the repeated calls from adding up: with 64 units of
    // room a panel at y = -40 goes to -104 once and later returns to -40.
    if (banner_shown_ && rect && !moved_panel_) {
        moved_panel_ = rect;
        moved_panel_y_ = rect->anchored_position().y;
        rect->set_anchored_position_y(moved_panel_y_ - banner_room);
    }
}

void HouseAdPopup::BtnCloseAd() {
    if (!showing()) return;
    // A rewarded ad's close button only appears once the countdown ended.
    if (rewarded_kind_ && remaining_ > 0) return;
    // An interstitial reports false even when it ran to its end; true is kept for an earned
    // reward.
    Close(rewarded_kind_);
}

void HouseAdPopup::BtnSkipAd() {
    if (!showing()) return;
    Close(false);
}

void HouseAdPopup::Close(bool watched) {
    // The callback is taken out first, which makes showing() false, and is called last, after time
    // and sound are restored. It may therefore request another ad at once: that one is not refused
    // and saves the real time scale instead of 0.
    std::function<void(bool)> closed = std::move(closed_);
    closed_ = nullptr;
    if (fullscreen) fullscreen->SetActive(false);
    DropExhibit();
    shown_vehicle_ = 0;
    shown_hero_ = -1;
    engine::Time::set_time_scale(saved_time_scale_);
    for (const auto& source : muted_) {
        if (source) source->set_mute(false);
    }
    muted_.clear();
    if (closed) closed(watched);
}

void HouseAdPopup::Update() {
    if (banner_shown_) MakeRoomForBanner();
    if (!showing()) return;
    // Unscaled time is needed here, because the ad itself holds the game's time scale at 0.
    const float dt = engine::Time::unscaled_delta_time();
    // The clamp lets the countdown end at exactly 0, the value RefreshTexts and BtnCloseAd take as
    // finished.
    remaining_ = std::max(0.0f, remaining_ - dt);
    clip_time_ += dt;
    RefreshTexts();
}

void HouseAdPopup::RefreshTexts() {
    // Rounds up, so 4.2 s left reads 5, and 0 appears only when no time is left. The close button
    // thus appears just when BtnCloseAd starts to accept the press.
    const int seconds = static_cast<int>(std::ceil(remaining_));
    if (seconds == last_countdown_shown_) return;
    last_countdown_shown_ = seconds;
    if (txt_ad_countdown) {
        if (seconds > 0) {
            txt_ad_countdown->text = rewarded_kind_ ? "Reward in " + std::to_string(seconds)
                                                    : "Ad ends in " + std::to_string(seconds);
        } else {
            txt_ad_countdown->text = rewarded_kind_ ? "Reward earned!" : "";
        }
    }
    const bool done = seconds == 0;
    if (btn_close_ad) btn_close_ad->SetActive(!rewarded_kind_ || done);
    if (btn_skip_ad) btn_skip_ad->SetActive(rewarded_kind_ && !done);
}

// Items share one numbering: vehicles from 1 to vehicle_count, heroes after them. With 17 vehicle
// entries item 3 is vehicle 3 and item 18 is hero 2. The result 0 means there is nothing to show.
int HouseAdPopup::PickItem() {
    const int vehicle_count = std::max(0, static_cast<int>(vehicles.size()) - 1);
    const int hero_count = hero_template ? kHeroCount - 1 : 0;
    const int count = vehicle_count + hero_count;
    if (count == 0) return 0;
    SavedState saved;
    auto available = [&](int item, bool unowned_only) {
        if (item <= vehicle_count) {
            // An empty template slot is skipped in both passes, so a vehicle item that is returned
            // has a template to build.
            if (!vehicles[static_cast<std::size_t>(item)]) return false;
            return !unowned_only || !saved.vehicle_owened(static_cast<vehicle>(item));
        }
        return !unowned_only || !saved.hero_owened(static_cast<hero>(item - vehicle_count));
    };
    // Turn through what the player lacks, vehicles and heroes by turns; when everything is
    // owned, through it all.
    for (int pass = 0; pass < 2; ++pass) {
        // The first pass accepts only unowned items and the second also owned ones. With 16
        // vehicles and 8 heroes, k = 0, 1, 2, 3 gives items 1, 17, 2, 18.
        for (int i = 0; i < count; ++i) {
            const int k = (next_pick_ + i) % count;
            // Alternate: even turns from the vehicles, odd ones from the heroes.
            const int item = (k % 2 == 0 || hero_count == 0) ? 1 + (k / 2) % std::max(1, vehicle_count)
                                                              : vehicle_count + 1 + (k / 2) % hero_count;
            if (!available(item, pass == 0)) continue;
            // The next search starts one step after this pick, so successive ads move on instead
            // of repeating it while other items are available.
            next_pick_ = k + 1;
            return item;
        }
    }
    return 0;
}

std::string HouseAdPopup::TitleOf(int item) const {
    const int vehicle_count = std::max(0, static_cast<int>(vehicles.size()) - 1);
    // The title table may be shorter than the vehicle list; a vehicle without an entry gets the
    // fallback title below.
    if (item >= 1 && item <= vehicle_count && item < static_cast<int>(vehicle_titles.size()))
        return vehicle_titles[static_cast<std::size_t>(item)];
    if (item > vehicle_count && exhibit_) {
        if (auto* figure = exhibit_->GetComponent<Stickman>(); figure && figure->skin_data) {
            if (const skin* look = figure->skin_data->Find(static_cast<hero>(item - vehicle_count));
                look && !look->name.empty())
                return look->name;
        }
    }
    return "RIDEDUZU";
}

void HouseAdPopup::BuildExhibit(int item) {
    DropExhibit();
    // Item 0 has no model: the stage then shows only the ground and the block.
    if (item <= 0) return;
    const int vehicle_count = std::max(0, static_cast<int>(vehicles.size()) - 1);
    const bool is_hero = item > vehicle_count;
    if (is_hero) {
        shown_hero_ = item - vehicle_count;
    } else {
        shown_vehicle_ = item;
    }
    const auto& prefab = is_hero ? hero_template : vehicles[static_cast<std::size_t>(item)];
    engine::AssetErrors errors;
    // Built detached: nothing of it wakes, so it has no bodies and touches no game state; it is
    // only drawn, by this component.
    exhibit_ = prefab->BuildDetached(errors);
    for (const auto& m : errors.messages()) engine::Log::Error("{}", m);
    if (!exhibit_) return;
    if (auto* figure = exhibit_->GetComponent<Stickman>(); figure && is_hero) {
        // Dressed as the hero: the skin's colours and its own attachments.
        figure->setup_hero_skin = static_cast<hero>(shown_hero_);
        figure->LoadSkin();
    }
    // A vehicle alone: its rider is posed only once a run wakes it.
    engine::GameObject* body = exhibit_;
    // For a rider and vehicle pairing only the vehicle's own subtree is collected, which leaves
    // out renderers elsewhere in the template.
    if (auto* pairing = exhibit_->GetComponent<StickVehicle>(); pairing && pairing->vehicle)
        body = pairing->vehicle->game_object();
    for (engine::SpriteRenderer* r : body->GetComponentsInChildren<engine::SpriteRenderer>(true)) {
        bool shown = r->enabled();
        // The search above includes inactive children, so the parents are walked here: one
        // inactive object anywhere up the chain hides the sprite.
        for (engine::Transform* t = r->transform(); t && shown; t = t->parent()) shown = t->game_object()->active_self();
        if (shown) exhibit_renderers_.push_back(r);
    }
    // Back to front: lower sorting order first, then larger z. The stable sort keeps the collected
    // order for ties, so overlapping parts do not swap.
    std::stable_sort(exhibit_renderers_.begin(), exhibit_renderers_.end(),
                     [](engine::SpriteRenderer* a, engine::SpriteRenderer* b) {
                         if (a->sorting_order() != b->sorting_order()) return a->sorting_order() < b->sorting_order();
                         return a->transform()->position().z > b->transform()->position().z;
                     });
    // Stand it on the ground whatever its template's origin, and size the view to it.
    exhibit_->transform()->set_local_position(engine::Vec3(0));
    engine::WorldRect bounds;
    for (engine::SpriteRenderer* r : exhibit_renderers_) {
        const engine::WorldRect b = r->bounds();
        if (b.empty()) continue;
        bounds.Encapsulate(b.min);
        bounds.Encapsulate(b.max);
    }
    ground_offset_ = bounds.empty() ? 0 : -bounds.min.y;
    exhibit_size_ = bounds.empty() ? engine::Vec2(6) : bounds.size();
    PoseExhibit(0);
}

void HouseAdPopup::DropExhibit() {
    // The list holds plain pointers into the model, so it is emptied before the model is
    // destroyed.
    exhibit_renderers_.clear();
    if (exhibit_) {
        if (engine::World* world = engine::World::current()) world->DestroyImmediate(exhibit_);
        exhibit_ = nullptr;
    }
}

float HouseAdPopup::ExhibitScale() const {
    // The clip is measured in vehicle widths; a standing figure counts by its height.
    return std::max({1.0f, exhibit_size_.x, exhibit_size_.y * 0.9f});
}

void HouseAdPopup::PoseExhibit(float t) {
    if (!exhibit_) return;
    // In widths of the vehicle: it starts off the left edge and meets the block at the centre.
    const float w = ExhibitScale();
    // The clip repeats by remainder: 3.5 s into the ad is 0.3 s into the second run of a 3.2 s
    // clip. A length of 0 holds the first pose and avoids a remainder by zero.
    const float local = clip_seconds > 0 ? std::fmod(t, clip_seconds) : 0;
    // Half a width short of the block: with w = 4 the centre stops at 0.4 and the front edge at
    // 2.4, the block's left side.
    const float contact = kBlockX * w - 0.5f * w;
    float x = contact;
    float y = 0;
    float angle = 0;
    if (local < kRollSeconds) {
        const float k = local / kRollSeconds;
        // Eases out, since k * (2 - k) is already 0.75 at half time: the model starts fast and
        // slows towards the block.
        x = kStartX * w + (contact - kStartX * w) * k * (2 - k);
    } else {
        // The crash: it bucks nose-first over the block and lands on its back.
        const float k = std::min(1.0f, (local - kRollSeconds) / 0.9f);
        angle = -200.0f * k;
        x = contact + 1.3f * w * k;
        // The sine gives a hop that is back to zero at k = 1, while the second term lifts the
        // pivot by 0.7 of the height, as the model has by then turned 200 degrees about it.
        y = 0.45f * w * std::sin(k * 3.14159f) + exhibit_size_.y * 0.7f * k;
    }
    exhibit_->transform()->set_local_position(engine::Vec3(x, y + ground_offset_, 0));
    exhibit_->transform()->set_local_euler_angles(engine::Vec3(0, 0, angle));
}

void HouseAdPopup::DrawExhibit(engine::RenderDevice& device) {
    // All the early exits come before PushClip, so each push is matched by the PopClip at the end.
    if (!showing() || !stage || !stage->active_in_hierarchy()) return;
    engine::UiSystem* ui = engine::UiSystem::current();
    if (!ui) return;
    const auto rect = ui->ScreenRectOf(stage.get());
    if (!rect || rect->h <= 0) return;
    PoseExhibit(clip_time_);

    // Wide enough for the whole clip (about five vehicle widths), tall enough for the flip.
    const float w = ExhibitScale();
    // The largest of three needs wins. On an 800 by 400 stage with w = 3 and a height of 2 they
    // are 16, 7.8 and 5.2, so 16 units are shown at 25 pixels each. With w = 12 the second becomes
    // 31.2 and the view zooms out.
    const float view_height = std::max({stage_height, 5.2f * w * rect->h / rect->w, exhibit_size_.y * 2.6f});
    engine::RenderContext context{
        .device = device,
        .mesh = mesh_,
        .view_center = engine::Vec2(0, view_height * 0.38f),
        .pixels_per_unit = rect->h / view_height,
        .screen_center = engine::Vec2(rect->x + rect->w * 0.5f, rect->y + rect->h * 0.5f),
        .view = engine::WorldRect::FromCenter(engine::Vec2(0, view_height * 0.38f),
                                              engine::Vec2(rect->w * 0.5f * view_height / rect->h, view_height * 0.5f)),
    };
    device.PushClip(SDL_Rect{static_cast<int>(rect->x), static_cast<int>(rect->y), static_cast<int>(rect->w),
                             static_cast<int>(rect->h)});

    // The level: a strip of ground and the block the vehicle meets.
    auto quad = [&](engine::Vec2 a, engine::Vec2 b, engine::Color color) {
        scratch_.clear();
        for (engine::Vec2 p : {engine::Vec2(a.x, a.y), engine::Vec2(b.x, a.y), engine::Vec2(b.x, b.y), engine::Vec2(a.x, b.y)})
            scratch_.push_back(context.ToScreen(p));
        mesh_.AddFilled(scratch_, color);
        // Flushed at once, so the ground and block are on the device before the sprites and lie
        // behind them.
        mesh_.Flush(device);
    };
    // The view centre is 0.38 of the height above the ground, so the ground line sits 12% up from
    // the stage's lower edge and this strip fills the space below it.
    quad({context.view.min.x, context.view.min.y}, {context.view.max.x, 0}, engine::Color::FromBytes(91, 140, 58));
    quad({kBlockX * w, 0}, {kBlockX * w + 0.3f * w, 0.45f * w}, engine::Color::FromBytes(140, 98, 57));

    for (engine::SpriteRenderer* r : exhibit_renderers_) r->Draw(context);
    device.PopClip();
}

}  // namespace game
