// The local ad service's settings file: any text as data/local_ads.json, then the service run
// with what was read (initialise, load, show a banner, deliver what is due) on the running game.
#include "engine/core/json_text.h"
#include "engine/platform/local_ad_sdk.h"
#include "fuzz/fuzz_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Engine& game = fuzzing::GameEngine();
    const engine::JsonParse parsed = engine::ParseJsonText(fuzzing::Text(data, size));
    if (!parsed.ok()) return 0;
    engine::AssetErrors errors;
    engine::LocalAdSdk sdk(engine::LocalAdSettings::Read(parsed.value, errors));
    sdk.SetSdkKey(std::string(86, 'k'));
    sdk.Initialize();
    const std::string unit = "0123456789abcdef";
    sdk.LoadInterstitial(unit);
    sdk.LoadRewardedAd(unit);
    sdk.CreateBanner(unit, engine::BannerPosition::BottomCenter);
    sdk.ShowBanner(unit);
    for (int i = 0; i < 5; ++i) {
        game.RunFrames(1, 1.0);
        sdk.AfterLateUpdate();
    }
    sdk.ShowInterstitial(unit, "fuzz");
    sdk.AfterLateUpdate();
    return 0;
}
