#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/platform/fake_ad_sdk.h"
#include "engine/platform/fake_analytics.h"
#include "game/data/saved_state.h"
#include "game/services/ads_adapter.h"
#include "game/services/kmediation_adapt_switcher.h"
#include "game/services/kmediation_adapter_max.h"
#include "game/services/kmediation_config.h"
#include "tests/support/temp_dir.h"
#include "tests/support_game/game_test.h"

namespace mediation_test {

inline const std::string kKey(86, 'k');
inline const std::string kInter = "0123456789abcdef";
inline const std::string kRewarded = "fedcba9876543210";
inline const std::string kBanner = "00112233aabbccdd";

/// The ad facade over the test engine's fake SDK, with a settings file of well-formed ids in a
/// temporary folder. `Start` creates the facade (the settings file must be written first).
class MediationTest : public testing_support::GameTest {
public:
    void SetUp() override {
        GameTest::SetUp();
        game::KMediation_Config::path_override = dir.path() / game::KMediation_Config::kFileName;
    }

    void WriteSettings(const std::string& text) {
        std::ofstream(game::KMediation_Config::path_override, std::ios::binary | std::ios::trunc) << text;
    }
    void WriteGoodSettings(const std::string& key = kKey) {
        game::mediation_config config;
        config.max = {key, kInter, kRewarded, "", kBanner, ""};
        WriteSettings(game::KMediation_Config::ToJson(config));
    }

    /// Creates the facade and lets the SDK report its initialisation.
    game::AdsAdapter& Start() {
        engine::GameObject* object = engine().world().CreateGameObject("AdsAdapter");
        auto* facade = object->AddComponent<game::AdsAdapter>();
        sdk().FireInitialized();
        return *facade;
    }

    engine::FakeAdSdk& sdk() { return *engine().GetSystem<engine::FakeAdSdk>(); }
    engine::FakeAnalytics& analytics() { return *engine().GetSystem<engine::FakeAnalytics>(); }
    game::KMediation_AdapterMAX& max() {
        return *dynamic_cast<game::KMediation_AdapterMAX*>(game::KMediation_AdaptSwitcher::adapter.get());
    }
    void SetPlays(int plays) { game::SavedState().set_level_count_play(plays); }
    void SetUnlocked(int unlocked) { game::SavedState().set_level_count_unlock(unlocked); }

    /// The hook's events as "name level", in order, ad impressions left out.
    std::vector<std::string> HookEvents() {
        std::vector<std::string> out;
        for (const auto& e : analytics().events) {
            if (e.name == "ad_impression") continue;
            std::string level;
            for (const auto& p : e.params)
                if (p.name == "level") level = std::get<std::string>(p.value);
            out.push_back(e.name + " " + level);
        }
        return out;
    }

    engine::test::TempDir dir;
};

}  // namespace mediation_test
