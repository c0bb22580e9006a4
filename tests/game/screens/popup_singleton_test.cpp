/*
 * Checks popups that are created from a template the first time Instance() is called. The fixture
 * registers two popup types, writes a JSON template for each into a temporary asset folder and
 * creates the two UI roots the popups can be attached to. The tests then follow an instance
 * through creation, showing, closing, destruction and being made again. Registration, files and
 * roots all have to be in place before the first Instance() call.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/assets.h"
#include "engine/core/component_registry.h"
#include "game/screens/base_popup.h"
#include "game/screens/base_popup_data.h"
#include "game/screens/popup_singleton.h"
#include "tests/support_game/game_test.h"

namespace {

/// A popup made on demand, for the facility's own tests.
class TestPopup : public game::BasePopup<TestPopup> {
    ENGINE_COMPONENT(TestPopup)
};

/// One that belongs under the persistent UI root.
class TestPersistentPopup : public game::BasePopup<TestPersistentPopup> {
    ENGINE_COMPONENT(TestPersistentPopup)

public:
    // This compile-time flag selects the persistent root as parent; TestPopup does not declare it
    // and goes under the UIManager.
    static constexpr bool ContDestroyOnloadAttribute = true;
};

class PopupSingletonTest : public testing_support::GameTest {
public:
    void SetUp() override {
        GameTest::SetUp();
        engine::ComponentRegistry::Register<TestPopup>();
        engine::ComponentRegistry::Register<TestPersistentPopup>();
        // A folder of popup resources of our own, beside a copy of nothing else.
        root = root_dir.path();
        std::filesystem::create_directories(root / "templates" / "popup");
        for (const char* type : {"TestPopup", "TestPersistentPopup"}) {
            // The temporary stream closes at the end of the statement, so the file is complete
            // before anything loads it. The template is inactive and 40 units smaller than its
            // parent in both directions, which lets the Show() test see that Show() activates and
            // stretches the popup.
            std::ofstream(root / "templates" / "popup" / (std::string(type) + ".json"))
                << R"({ "name": ")" << type << R"(", "active": false,
                       "components": [ {"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1], "size_delta": [-40, -40]},
                                       {"type": ")"
                << type << R"(", "main": "main", "btnClose": "main/close"} ],
                       "children": [ { "name": "main", "components": [ {"type": "RectTransform"} ],
                                       "children": [ { "name": "close", "components": [ {"type": "RectTransform"}, {"type": "ButtonEffectLogic"} ] } ] } ] })";
        }
        engine::Assets::SetRoot(root);
        // The cache is emptied after the root changes, so nothing loaded from the former root is
        // served in place of the new files.
        engine::Assets::ClearCache();
        manager = engine().world().CreateGameObject("UIManager")->AddComponent<game::UIManager>();
        persistent = engine()
                         .world()
                         .CreateGameObject("UIManagerDontDestroyOnload")
                         ->AddComponent<game::UIManagerDontDestroyOnload>();
    }
    // The asset root outlives a single test, so it is set back, and the cache emptied again, for
    // whatever runs next in the process.
    void TearDown() override {
        engine::Assets::SetRoot("assets");
        engine::Assets::ClearCache();
        GameTest::TearDown();
    }
    engine::test::TempDir root_dir;
    std::filesystem::path root;
    game::UIManager* manager = nullptr;
    game::UIManagerDontDestroyOnload* persistent = nullptr;
};

TEST_F(PopupSingletonTest, TheResourcePathMapsToThePopupTemplateFolder) {
    EXPECT_EQ(game::PopupTemplatePath("Popup/ShopPopup"), "templates/popup/ShopPopup.json");
}

TEST_F(PopupSingletonTest, FirstUseCreatesOneInstanceUnderTheUiManager) {
    TestPopup* popup = TestPopup::Instance();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->transform()->parent(), manager->transform());
    EXPECT_EQ(popup->transform()->local_scale(), engine::Vec3(1));
    EXPECT_EQ(popup->transform()->local_position(), engine::Vec3(0));
    EXPECT_EQ(TestPopup::Instance(), popup);
    // Passing true counts inactive objects as well, which matters because the template starts
    // inactive and would otherwise be missed.
    EXPECT_EQ(engine::FindObjectsOfType<TestPopup>(true).size(), 1u);
}

TEST_F(PopupSingletonTest, MarkedPopupsGoUnderThePersistentRoot) {
    TestPersistentPopup* popup = TestPersistentPopup::Instance();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->transform()->parent(), persistent->transform());
    EXPECT_EQ(persistent->game_object()->scene(), engine().world().persistent_scene());
}

TEST_F(PopupSingletonTest, ShowFillsTheParentAndScalesInOnGameTime) {
    TestPopup* popup = TestPopup::Instance();
    engine::Time::set_time_scale(0);
    EXPECT_EQ(popup->Show(), popup);
    EXPECT_TRUE(popup->game_object()->active_self());
    auto* rect = engine::RectTransform::Of(popup->game_object());
    EXPECT_EQ(rect->offset_min(), engine::Vec2(0));
    EXPECT_EQ(rect->offset_max(), engine::Vec2(0));
    EXPECT_FLOAT_EQ(popup->main->local_scale().x, 0.67f);
    RealSeconds(0.5);
    EXPECT_FLOAT_EQ(popup->main->local_scale().x, 0.67f);  // paused: the scale-in waits
    engine::Time::set_time_scale(1);
    RealSeconds(0.4);
    EXPECT_FLOAT_EQ(popup->main->local_scale().x, 1);
}

TEST_F(PopupSingletonTest, TheCloseButtonHidesOnPress) {
    TestPopup* popup = TestPopup::Instance();
    popup->Show();
    // The press alone closes the popup: no release is sent and no frame passes before the check.
    popup->btnClose->OnPointerDown({});
    EXPECT_FALSE(popup->game_object()->active_self());
}

TEST_F(PopupSingletonTest, ADestroyedInstanceIsMadeAgain) {
    engine::Ref<TestPopup> first(TestPopup::Instance());
    // The id is saved while the object is alive, since first cannot be dereferenced afterwards.
    // Ids are compared and not addresses, because a new object may be given the freed memory of
    // the old one.
    const engine::ObjectId first_id = first->id();
    engine::Destroy(first->game_object());
    Frames(1);
    EXPECT_FALSE(first);
    TestPopup* second = TestPopup::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->id(), first_id);
}

TEST_F(PopupSingletonTest, BasePopupDataShowsNothing) {
    game::BasePopupData<TestPopup> data;
    data.Show();
    EXPECT_EQ(engine::FindObjectsOfType<TestPopup>(true).size(), 0u);
}

}  // namespace
