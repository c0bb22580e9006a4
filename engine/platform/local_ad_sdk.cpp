/*
 * Simulates an ad network inside the game. Requests change small per-unit flags, and their
 * outcomes reach the game's event handlers through a queue of timed closures, which
 * AfterLateUpdate drains as its real-time clock advances. Chances and delays come from
 * LocalAdSettings, and drawing is left to the presenter. A full-screen ad goes from loading to
 * ready to showing and is spent by the attempt, while a banner appears once it is created, filled
 * and requested, in whatever order these happen. A well-formed key must be set before Initialize,
 * and a load that ends before initialisation fails.
 */
#include "engine/platform/local_ad_sdk.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/assets.h"
#include "engine/core/json_field_reader.h"
#include "engine/core/log.h"
#include "engine/time/time.h"

namespace engine {

// The strings are the JSON keys that Load accepts, so renaming one makes existing settings files
// report an unknown key.
void LocalAdSettings::Fields(FieldVisitor& v) {
    v("init_delay", init_delay);
    v("load_delay", load_delay);
    v("interstitial_fill_rate", interstitial_fill_rate);
    v("rewarded_fill_rate", rewarded_fill_rate);
    v("banner_fill_rate", banner_fill_rate);
    v("display_failure_rate", display_failure_rate);
    v("banner_retry_delay", banner_retry_delay);
    v("interstitial_revenue", interstitial_revenue);
    v("rewarded_revenue", rewarded_revenue);
    v("banner_revenue", banner_revenue);
    v("seed", seed);
}

// A file that cannot be loaded yields the defaults. Otherwise the record is filled first and
// checked afterwards, so one bad number costs just that field: a rewarded_fill_rate of 1.5 is
// reported and goes back to 0.8.
LocalAdSettings LocalAdSettings::Load(AssetErrors& errors) {
    LocalAdSettings settings;
    auto json = Assets::LoadJson(kPath, errors);
    if (!json) return settings;
    AssetErrors::Scope scope(errors, kPath, "", "");
    JsonFieldReader reader(*json, errors, nullptr, nullptr);
    detail::RecordSlotFor<LocalAdSettings> slot(settings);
    slot.Visit(reader);
    reader.ReportUnknownKeys({"_about"});
    const LocalAdSettings defaults;
    auto rate = [&errors](const char* field, float& value, float fallback) {
        if (value < 0 || value > 1) {
            errors.AddField(field, "must be between 0 and 1");
            value = fallback;
        }
    };
    rate("interstitial_fill_rate", settings.interstitial_fill_rate, defaults.interstitial_fill_rate);
    rate("rewarded_fill_rate", settings.rewarded_fill_rate, defaults.rewarded_fill_rate);
    rate("banner_fill_rate", settings.banner_fill_rate, defaults.banner_fill_rate);
    rate("display_failure_rate", settings.display_failure_rate, defaults.display_failure_rate);
    auto delay = [&errors](const char* field, float& value, float fallback) {
        if (value < 0) {
            errors.AddField(field, "must not be negative");
            value = fallback;
        }
    };
    delay("init_delay", settings.init_delay, defaults.init_delay);
    delay("load_delay", settings.load_delay, defaults.load_delay);
    delay("banner_retry_delay", settings.banner_retry_delay, defaults.banner_retry_delay);
    return settings;
}

LocalAdSdk::LocalAdSdk(LocalAdSettings settings)
    : settings_(settings), random_(static_cast<std::uint32_t>(settings.seed)) {}

void LocalAdSdk::SetPresenter(AdPresenter* presenter) { presenter_ = presenter; }

bool LocalAdSdk::IsWellFormedSdkKey(const std::string& key) {
    return key.size() == 86 && std::all_of(key.begin(), key.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '_';
           });
}

bool LocalAdSdk::IsWellFormedAdUnitId(const std::string& id) {
    return id.size() == 16 && std::all_of(id.begin(), id.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
           });
}

// Keeps the verdict, not the key. A malformed key set later blocks a coming Initialize but does
// not undo one that has run.
void LocalAdSdk::SetSdkKey(const std::string& key) { key_ok_ = IsWellFormedSdkKey(key); }

void LocalAdSdk::Initialize() {
    if (initializing_ || initialized_) return;
    // Neither flag is set on this path, so Initialize can be called again after a good key
    // arrives.
    if (!key_ok_) {
        Log::Error("ad service: the SDK key is missing or malformed; no ads will load");
        return;
    }
    initializing_ = true;
    After(settings_.init_delay, [this] {
        // The flags change before the event, so a handler already sees IsInitialized() as true.
        initializing_ = false;
        initialized_ = true;
        if (events.initialized) events.initialized();
    });
}

// A delay of 0 makes the work due at the current clock, which means the next AfterLateUpdate,
// because a pass picks out its due entries before it runs them. That keeps events out of the calls
// that cause them.
void LocalAdSdk::After(double seconds, std::function<void()> run) {
    pending_.push_back({now_ + seconds, std::move(run)});
}

void LocalAdSdk::AfterLateUpdate() {
    now_ += Time::unscaled_delta_time();
    if (pending_.empty()) return;
    // Events may schedule more work: take out what is due first, then run it in order.
    due_.clear();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        if (pending_[i].due <= now_) {
            due_.push_back(std::move(pending_[i]));
        } else {
            // Waiting entries slide down over the gaps in their old order. With due times 1, 5, 2,
            // 6 and the clock at 3, due_ receives 1 and 2 while pending_ keeps 5 and 6.
            if (kept != i) pending_[kept] = std::move(pending_[i]);
            ++kept;
        }
    }
    pending_.resize(kept);
    // One long frame can make several entries due together. If a load (due at 1.5) was queued
    // before Initialize (due at 0.5) and the frame lasts 2 seconds, sorting runs the
    // initialisation first and the load finds initialized_ set. Equal times keep their queueing
    // order.
    std::stable_sort(due_.begin(), due_.end(), [](const Pending& a, const Pending& b) { return a.due < b.due; });
    for (Pending& p : due_) p.run();
    due_.clear();
}

AdFormatEvents& LocalAdSdk::EventsOf(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial: return events.interstitial;
        case AdFormat::Rewarded: return events.rewarded;
        case AdFormat::Banner: return events.banner;
        case AdFormat::MRec: return events.mrec;
    }
    return events.interstitial;
}

float LocalAdSdk::FillRate(AdFormat format) const {
    switch (format) {
        case AdFormat::Interstitial: return settings_.interstitial_fill_rate;
        case AdFormat::Rewarded: return settings_.rewarded_fill_rate;
        default: return settings_.banner_fill_rate;
    }
}

// MRec is paid at the banner figure, just as FillRate gives it the banner chance.
double LocalAdSdk::Revenue(AdFormat format) const {
    const float value = format == AdFormat::Interstitial ? settings_.interstitial_revenue
                        : format == AdFormat::Rewarded   ? settings_.rewarded_revenue
                                                         : settings_.banner_revenue;
    // The settings are floats; report them as the decimal the designer wrote.
    return std::round(static_cast<double>(value) * 1e7) / 1e7;
}

// Certain outcomes return without drawing, so a rate of 0 or 1 leaves the random sequence
// untouched for later rolls. At 0.9, a draw of 0.85 succeeds and one of 0.95 does not.
bool LocalAdSdk::Roll(float chance) {
    if (chance >= 1) return true;
    if (chance <= 0) return false;
    return std::uniform_real_distribution<float>(0, 1)(random_) < chance;
}

// Creates the unit with cleared flags on first use. Units are never erased and std::map keeps
// references valid across insertions, so a caller may hold the result while others are added.
LocalAdSdk::Unit& LocalAdSdk::UnitOf(AdFormat format, const std::string& ad_unit_id) {
    return units_[{static_cast<int>(format), ad_unit_id}];
}

// Looks up without inserting, so asking about an unknown ad adds no entry.
const LocalAdSdk::Unit* LocalAdSdk::FindUnit(AdFormat format, const std::string& ad_unit_id) const {
    auto it = units_.find({static_cast<int>(format), ad_unit_id});
    return it == units_.end() ? nullptr : &it->second;
}

void LocalAdSdk::Load(AdFormat format, const std::string& ad_unit_id) {
    Unit& unit = UnitOf(format, ad_unit_id);
    if (unit.loading || unit.ready) return;
    unit.loading = true;
    // The outcome is decided when the delay ends, not at the call. With the defaults, a load
    // requested together with Initialize ends at 1.5 seconds, after initialisation at 0.5, and can
    // fill.
    After(settings_.load_delay, [this, format, ad_unit_id] {
        Unit& u = UnitOf(format, ad_unit_id);
        // Cleared before the events so that a load_failed handler can start a new load at once.
        u.loading = false;
        AdFormatEvents& e = EventsOf(format);
        AdError error;
        if (!initialized_) {
            error = {-1, "the SDK is not initialised"};
        } else if (!IsWellFormedAdUnitId(ad_unit_id)) {
            error = {-2, "unknown ad unit"};
        } else if (!Roll(FillRate(format))) {
            error = {204, "no fill"};
        } else {
            // Set before the event so that a loaded handler can show the ad straight away.
            u.ready = true;
            if (e.loaded) e.loaded(ad_unit_id, MakeAdInfo(ad_unit_id, format, kNetworkName));
            // The banner may have been requested while it was still loading; in that case it
            // appears here.
            if (format == AdFormat::Banner) UpdateBanner(ad_unit_id);
            return;
        }
        if (e.load_failed) e.load_failed(ad_unit_id, error);
        // Banners retry by themselves after any of the three failures, while full-screen formats
        // wait for the game to ask again. If a load is under way or has filled by then, the retry
        // does nothing.
        if (format == AdFormat::Banner) {
            After(settings_.banner_retry_delay, [this, ad_unit_id] { Load(AdFormat::Banner, ad_unit_id); });
        }
    });
}

void LocalAdSdk::LoadInterstitial(const std::string& ad_unit_id) { Load(AdFormat::Interstitial, ad_unit_id); }
void LocalAdSdk::LoadRewardedAd(const std::string& ad_unit_id) { Load(AdFormat::Rewarded, ad_unit_id); }

bool LocalAdSdk::IsInterstitialReady(const std::string& ad_unit_id) const {
    const Unit* u = FindUnit(AdFormat::Interstitial, ad_unit_id);
    return u && u->ready;
}
bool LocalAdSdk::IsRewardedAdReady(const std::string& ad_unit_id) const {
    const Unit* u = FindUnit(AdFormat::Rewarded, ad_unit_id);
    return u && u->ready;
}

void LocalAdSdk::Show(AdFormat format, const std::string& ad_unit_id, const std::string& placement) {
    Unit& unit = UnitOf(format, ad_unit_id);
    const AdInfo info = MakeAdInfo(ad_unit_id, format, kNetworkName, placement);
    auto fail = [this, format, ad_unit_id, info](AdError error) {
        After(0, [this, format, ad_unit_id, info, error] {
            if (auto& e = EventsOf(format).display_failed) e(ad_unit_id, error, info);
        });
    };
    // A unit can be loaded again while its ad is up. Showing it then fails, but the new ad stays
    // ready.
    if (!unit.ready || unit.showing) return fail({-23, "no ad is ready"});
    // The ad is spent from here on, so a failed display also needs a new load.
    unit.ready = false;
    if (Roll(settings_.display_failure_rate)) return fail({-4205, "the ad failed to display"});
    unit.showing = true;
    // The close callback queues its work, so a presenter that closes at once still sends no events
    // inside Show. The showing flag clears before the handlers run, which lets them show the next
    // ad.
    const bool shown = presenter_ && presenter_->PresentFullScreen(info, [this, format, ad_unit_id, info](bool watched) {
        After(0, [this, format, ad_unit_id, info, watched] {
            UnitOf(format, ad_unit_id).showing = false;
            AdFormatEvents& e = EventsOf(format);
            if (format == AdFormat::Rewarded && watched && e.reward_received) e.reward_received(ad_unit_id, info);
            if (e.hidden) e.hidden(ad_unit_id, info);
        });
    });
    if (!shown) {
        unit.showing = false;
        return fail({-4205, "nothing can draw the ad"});
    }
    // Reached once the presenter has accepted the ad, so failed displays pay nothing.
    After(0, [this, format, ad_unit_id, info] {
        AdInfo paid = info;
        paid.revenue = Revenue(format);
        if (auto& e = EventsOf(format).revenue_paid) e(ad_unit_id, paid);
    });
}

void LocalAdSdk::ShowInterstitial(const std::string& ad_unit_id, const std::string& placement) {
    Show(AdFormat::Interstitial, ad_unit_id, placement);
}
void LocalAdSdk::ShowRewardedAd(const std::string& ad_unit_id, const std::string& placement) {
    Show(AdFormat::Rewarded, ad_unit_id, placement);
}

void LocalAdSdk::CreateBanner(const std::string& ad_unit_id, BannerPosition) {
    Unit& unit = UnitOf(AdFormat::Banner, ad_unit_id);
    // A repeated call starts no second load.
    if (unit.banner_created) return;
    unit.banner_created = true;
    Load(AdFormat::Banner, ad_unit_id);
}

void LocalAdSdk::SetBannerExtraParameter(const std::string&, const std::string&, const std::string&) {}
void LocalAdSdk::SetBannerBackgroundColor(const std::string&, const Color&) {}

void LocalAdSdk::ShowBanner(const std::string& ad_unit_id) {
    // The wish is remembered even before the banner exists or has filled, and UpdateBanner acts on
    // it once the rest is in place.
    UnitOf(AdFormat::Banner, ad_unit_id).banner_requested = true;
    UpdateBanner(ad_unit_id);
}

void LocalAdSdk::HideBanner(const std::string& ad_unit_id) {
    UnitOf(AdFormat::Banner, ad_unit_id).banner_requested = false;
    UpdateBanner(ad_unit_id);
}

void LocalAdSdk::UpdateBanner(const std::string& ad_unit_id) {
    Unit& unit = UnitOf(AdFormat::Banner, ad_unit_id);
    const bool show = unit.banner_created && unit.ready && unit.banner_requested;
    // Acting on changes alone keeps repeated calls from paying twice: for a filled banner, show,
    // show, hide, show reports revenue two times.
    if (show == unit.banner_shown) return;
    unit.banner_shown = show;
    const AdInfo info = MakeAdInfo(ad_unit_id, AdFormat::Banner, kNetworkName);
    if (presenter_) presenter_->SetBannerVisible(show, info);
    if (show) {
        After(0, [this, info] {
            AdInfo paid = info;
            paid.revenue = Revenue(AdFormat::Banner);
            if (auto& e = events.banner.revenue_paid) e(info.ad_unit_id, paid);
        });
    }
}

}  // namespace engine
