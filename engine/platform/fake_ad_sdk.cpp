/*
 * Keeps requests and events apart so a test controls both. The request methods only append a text
 * line to the call list, and no load, show or initialise request triggers an event or changes
 * readiness. The Fire helpers go the other way: they build the event data, pick the handlers
 * through On and call the subscribed one at once, inside the helper. They do not check that a
 * matching request came first.
 */
#include "engine/platform/fake_ad_sdk.h"

namespace engine {

void FakeAdSdk::SetSdkKey(const std::string& key) {
    sdk_key = key;
    // The entry leaves out the key, which can be read only from its own field.
    calls.push_back("SetSdkKey");
}
void FakeAdSdk::Initialize() {
    // Records the request only; IsInitialized stays false until FireInitialized runs.
    initialize_called = true;
    calls.push_back("Initialize");
}
void FakeAdSdk::LoadInterstitial(const std::string& ad_unit_id) {
    calls.push_back("LoadInterstitial " + ad_unit_id);
}
void FakeAdSdk::ShowInterstitial(const std::string& ad_unit_id, const std::string& placement) {
    calls.push_back("ShowInterstitial " + ad_unit_id + " " + placement);
}
void FakeAdSdk::LoadRewardedAd(const std::string& ad_unit_id) {
    calls.push_back("LoadRewardedAd " + ad_unit_id);
}
void FakeAdSdk::ShowRewardedAd(const std::string& ad_unit_id, const std::string& placement) {
    calls.push_back("ShowRewardedAd " + ad_unit_id + " " + placement);
}
void FakeAdSdk::CreateBanner(const std::string& ad_unit_id, BannerPosition position) {
    // The position is written as a word, so a top banner for "unit" is recorded as "CreateBanner
    // unit top".
    calls.push_back("CreateBanner " + ad_unit_id +
                    (position == BannerPosition::TopCenter ? " top" : " bottom"));
}
void FakeAdSdk::SetBannerExtraParameter(const std::string& ad_unit_id, const std::string& key,
                                        const std::string& value) {
    calls.push_back("SetBannerExtraParameter " + ad_unit_id + " " + key + " " + value);
}
void FakeAdSdk::SetBannerBackgroundColor(const std::string& ad_unit_id, const Color& color) {
    calls.push_back("SetBannerBackgroundColor " + ad_unit_id + " " + color.ToHex());
}
void FakeAdSdk::ShowBanner(const std::string& ad_unit_id) { calls.push_back("ShowBanner " + ad_unit_id); }
void FakeAdSdk::HideBanner(const std::string& ad_unit_id) { calls.push_back("HideBanner " + ad_unit_id); }

int FakeAdSdk::CountCalls(const std::string& prefix) const {
    int n = 0;
    for (const std::string& call : calls) {
        // A call shorter than the prefix does not match, and an empty prefix counts every call. As
        // this compares plain text, "ShowBanner unit" also counts a call for "unit2".
        if (call.compare(0, prefix.size(), prefix) == 0) ++n;
    }
    return n;
}

void FakeAdSdk::FireInitialized() {
    // Set before the handler runs, so a handler that asks IsInitialized already gets true.
    initialized_ = true;
    if (events.initialized) events.initialized();
}

// Returns a reference into the shared events, so a handler assigned through it stays subscribed.
AdFormatEvents& FakeAdSdk::On(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial: return events.interstitial;
        case AdFormat::Rewarded: return events.rewarded;
        case AdFormat::Banner: return events.banner;
        case AdFormat::MRec: return events.mrec;
    }
    return events.interstitial;
}

namespace {
AdInfo InfoFor(AdFormat format, const std::string& ad_unit_id) {
    // Placement stays empty and revenue zero; FireRevenuePaid fills in its own network and
    // revenue.
    return MakeAdInfo(ad_unit_id, format, "FakeNetwork");
}
}  // namespace

void FakeAdSdk::FireLoaded(AdFormat format, const std::string& ad_unit_id) {
    // Binds by reference, so the handler is not copied, and an empty one is skipped.
    if (auto& e = On(format).loaded) e(ad_unit_id, InfoFor(format, ad_unit_id));
}
void FakeAdSdk::FireLoadFailed(AdFormat format, const std::string& ad_unit_id) {
    if (auto& e = On(format).load_failed) e(ad_unit_id, AdError{204, "no fill"});
}
void FakeAdSdk::FireDisplayFailed(AdFormat format, const std::string& ad_unit_id) {
    if (auto& e = On(format).display_failed) e(ad_unit_id, AdError{-1, "display failed"}, InfoFor(format, ad_unit_id));
}
void FakeAdSdk::FireHidden(AdFormat format, const std::string& ad_unit_id) {
    if (auto& e = On(format).hidden) e(ad_unit_id, InfoFor(format, ad_unit_id));
}
void FakeAdSdk::FireRewardReceived(const std::string& ad_unit_id) {
    // Takes no format, since the reward event is always raised on the rewarded handlers. It does
    // not raise hidden, so a test fires that separately afterwards.
    if (auto& e = events.rewarded.reward_received) e(ad_unit_id, InfoFor(AdFormat::Rewarded, ad_unit_id));
}
void FakeAdSdk::FireRevenuePaid(AdFormat format, const std::string& ad_unit_id,
                                const std::string& network, double revenue) {
    AdInfo info = InfoFor(format, ad_unit_id);
    info.network_name = network;
    info.revenue = revenue;
    if (auto& e = On(format).revenue_paid) e(ad_unit_id, info);
}

}  // namespace engine
