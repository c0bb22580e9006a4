/*
 * Drives the splash scene's loader frame by frame and checks both ways it hands over to the home
 * scene: by its own timer after three seconds, and early when a LoadScene event is pushed. The
 * first fixture watches the progress text and the panel, the second which loader reacts to a push.
 * Loaders outlive the scene that made them, so a second visit to the splash leaves two alive.
 */
#include "game/screens/scene_data.h"

#include <cstdlib>

#include "game/framework/event_manager.h"
#include "tests/game/screens/flow_test.h"

namespace {

using game::SceneData;

class SceneDataTest : public testing_support::GameTest {};

// "Loading 37%" -> 37; "Loading 100%" -> 100.
int Percent(const std::string& text) {
    // Skips the eight characters of "Loading " and lets atoi stop at the percent sign, so "Loading
    // 37%" is read from "37%". The offset is applied unchecked, so the text must be at least that
    // long.
    return std::atoi(text.c_str() + std::string("Loading ").size());
}

TEST_F(SceneDataTest, WaitsThreeSecondsThenLoadsHomeNeverShowingNinetyEarly) {
    LoadScene(static_cast<int>(game::SceneEnum::Splash));
    SceneData* loader = engine::FindObjectOfType<SceneData>();
    ASSERT_NE(loader, nullptr);
    RealSeconds(2.9);
    EXPECT_FALSE(loader->content->active_self());
    EXPECT_EQ(engine().scenes().active_scene_index(), static_cast<int>(game::SceneEnum::Splash));

    std::vector<std::string> shown;
    // The frame limit ends the loop if the home scene, index 1, is never reached; the assertion
    // after it then fails. A text is stored when it changes, not once per frame.
    for (int frame = 0; frame < 600 && engine().scenes().active_scene_index() != 1; ++frame) {
        Frames(1);
        if (loader->content->active_self()) {
            const std::string& text = loader->txtLoading->text;
            if (shown.empty() || shown.back() != text) shown.push_back(text);
        }
    }
    ASSERT_EQ(engine().scenes().active_scene_index(), static_cast<int>(game::SceneEnum::Home));
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown.back(), "Loading 100%");
    for (std::size_t i = 0; i + 1 < shown.size(); ++i) {
        EXPECT_EQ(shown[i].rfind("Loading ", 0), 0u) << shown[i];
        EXPECT_LT(Percent(shown[i]), 90) << shown[i];
    }
    // The loader survives the load, its panel hidden; the home scene runs.
    EXPECT_TRUE(loader->alive());
    EXPECT_FALSE(loader->content->active_self());
    ASSERT_TRUE(game::UIController::instace);
}

TEST_F(SceneDataTest, EveryVisitToTheSplashRunsAFreshLoader) {
    LoadScene(static_cast<int>(game::SceneEnum::Splash));
    RealSeconds(6);
    ASSERT_EQ(engine().scenes().active_scene_index(), static_cast<int>(game::SceneEnum::Home));
    engine::Ref<SceneData> first = engine::FindObjectOfType<SceneData>(true);

    engine().scenes().LoadScene(static_cast<int>(game::SceneEnum::Splash));
    Frames(2);
    ASSERT_EQ(engine().scenes().active_scene_index(), static_cast<int>(game::SceneEnum::Splash));
    EXPECT_EQ(engine::FindObjectsOfType<SceneData>(true).size(), 2u);
    RealSeconds(6);
    EXPECT_EQ(engine().scenes().active_scene_index(), static_cast<int>(game::SceneEnum::Home));
    EXPECT_TRUE(first);
    EXPECT_FALSE(first->content->active_self());
}

}  // namespace

namespace {

class SceneDataBusTest : public testing_support::GameTest {
public:
    void Push(game::EventArgs args) {
        game::EventManager::Instance()->Push(game::EventKey::LoadScene, args);
    }
    int Active() { return engine().scenes().active_scene_index(); }
};

TEST_F(SceneDataBusTest, APushOfLoadSceneLoadsThatSceneThroughTheLoader) {
    struct Case {
        const char* name;
        game::EventArgs args;
    };
    const Case kCases[] = {
        {"a SceneEnum", {std::any(game::SceneEnum::Home)}},
        {"a build index", {std::any(1)}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        LoadScene(static_cast<int>(game::SceneEnum::Splash));
        Frames(1);
        // A loader from an earlier splash visit can still be in the list, so the newest is taken
        // from its end.
        engine::Ref<SceneData> loader = engine::FindObjectsOfType<SceneData>().back();
        Push(c.args);
        Frames(1);
        EXPECT_TRUE(loader->content->active_self());
        for (int frame = 0; frame < 120 && Active() != 1; ++frame) Frames(1);
        EXPECT_EQ(Active(), static_cast<int>(game::SceneEnum::Home));
        // Well before the loader's own 3 s.
        EXPECT_LT(engine::Time::time(), 3.0 * (&c - kCases + 1));
    }
}

TEST_F(SceneDataBusTest, OnlyTheNewestLoaderAnswersAndABadSceneIsIgnored) {
    LoadScene(static_cast<int>(game::SceneEnum::Splash));
    RealSeconds(6);
    engine().scenes().LoadScene(static_cast<int>(game::SceneEnum::Splash));
    Frames(2);
    const std::vector<SceneData*> loaders = engine::FindObjectsOfType<SceneData>();
    ASSERT_EQ(loaders.size(), 2u);

    engine::Log::StartCapture();
    // No argument, two out-of-range indexes and a string: each must log one error, which makes the
    // four counted below.
    for (const game::EventArgs& bad : {game::EventArgs{}, game::EventArgs{std::any(7)},
                                       game::EventArgs{std::any(-1)},
                                       game::EventArgs{std::any(std::string("Home"))}}) {
        Push(bad);
        Frames(1);
        EXPECT_EQ(Active(), static_cast<int>(game::SceneEnum::Splash));
        EXPECT_FALSE(loaders[0]->content->active_self());
        EXPECT_FALSE(loaders[1]->content->active_self());
    }
    int errors = 0;
    for (const auto& line : engine::Log::Captured()) errors += line.level == engine::LogLevel::Error;
    EXPECT_EQ(errors, 4);

    // A valid push after the bad ones shows that they did not stop the newer loader from
    // answering.
    Push({std::any(game::SceneEnum::Home)});
    Frames(1);
    EXPECT_FALSE(loaders[0]->content->active_self());
    EXPECT_TRUE(loaders[1]->content->active_self());
    for (int frame = 0; frame < 120 && Active() != 1; ++frame) Frames(1);
    EXPECT_EQ(Active(), static_cast<int>(game::SceneEnum::Home));
}

}  // namespace
