/*
 * Tests the rating prompt and the store address it opens. The prompt cases tap stars and buttons
 * in the loaded home scene, then look at three results: the saved rate_use flag, the addresses
 * handed to the device and the toast. The address cases need no scene: they build a StorePage
 * directly, then load the shipped table and expect it to give the same address the prompt opens.
 */
#include "game/progression/rating_popup.h"

#include <vector>

#include "engine/core/assets.h"
#include "game/screens/complete_popup.h"
#include "tests/game/screens/flow_test.h"

namespace {

using flow_test::FlowTest;
using game::RatingPopup;

// Serves as the expected value both for the prompt's tap and for the shipped data table, so the
// two checks cannot drift apart.
constexpr const char* kStorePage =
    "https://play.google.com/store/apps/details?id=com.rideduzu.game";

class RatingPopupTest : public FlowTest {
public:
    void SetUp() override {
        // The base set-up comes first because the next lines already use its store and controller.
        FlowTest::SetUp();
        // The daily calendar stays closed: these tests are about the prompt.
        store().SetInt("day_claimed", ui().day_count_from_install());
    }
    // Looks the prompt up on each call instead of keeping a reference, since the cases reload the
    // scene and relaunch the engine.
    RatingPopup& prompt() {
        auto* found = engine::FindObjectOfType<RatingPopup>(true);
        EXPECT_NE(found, nullptr);
        return *found;
    }
    bool IsOpen() { return prompt().game_object()->active_self(); }
    int LitStars() {
        int lit = 0;
        for (auto& star : prompt().stars) lit += star->active_self() ? 1 : 0;
        return lit;
    }
};

TEST_F(RatingPopupTest, AnswersThankOrOpenTheStorePageAndAreNeverAskedAgain) {
    struct Case {
        std::vector<int> taps;
        bool store_page;
    };
    // The last star tapped decides: 4 or 5 opens the store page, and 3 or fewer gives thanks. So 5
    // then 3 only thanks, while 2 then 5 goes to the store. Pressing the button with no star
    // chosen also counts as an answer.
    const Case kCases[] = {
        {.taps = {}, .store_page = false},
        {.taps = {1}, .store_page = false},
        {.taps = {5, 3}, .store_page = false},
        {.taps = {4}, .store_page = true},
        {.taps = {2, 5}, .store_page = true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.taps.empty() ? 0 : c.taps.back());
        // The previous case ended by setting the flag and may have opened a page, so both are
        // cleared before the scene loads again.
        store().SetInt("rate_use", 0);
        device().opened_urls.clear();
        LoadHome();
        prompt().Show();
        Frames(1);
        EXPECT_EQ(prompt().txt_title->text, "Enjoying Rideduzu?");
        EXPECT_TRUE(prompt().hand->active_self());
        EXPECT_EQ(LitStars(), 0);
        for (int star : c.taps) Tap("btn_star_" + std::to_string(star));
        if (!c.taps.empty()) {
            // The lit stars follow the latest tap downwards as well: after 5 and then 3, three are
            // lit.
            EXPECT_EQ(LitStars(), c.taps.back());
            EXPECT_FALSE(prompt().hand->active_self());
        }

        Tap("/Canvas/rating_popup/main/window/btn_rate");
        EXPECT_FALSE(IsOpen());
        EXPECT_TRUE(ui().rate_use());
        if (c.store_page) {
            EXPECT_EQ(device().opened_urls, std::vector<std::string>{kStorePage});
            EXPECT_EQ(Toast(), "");
        } else {
            EXPECT_TRUE(device().opened_urls.empty());
            EXPECT_EQ(Toast(), "Thank you!");
            EXPECT_EQ(ui().NotiPopup->txtNoti->color, ui().NotiPopup->successColor);
        }
    }
}

TEST_F(RatingPopupTest, ClosingWithoutAnAnswerLeavesTheFlagOff) {
    prompt().Show();
    Frames(1);
    // Five stars would open the store page if confirmed. Closing instead must drop the choice
    // without opening a page or recording an answer.
    Tap("btn_star_5");
    Tap("/Canvas/rating_popup/main/window/btn_close");
    EXPECT_FALSE(IsOpen());
    EXPECT_FALSE(ui().rate_use());
    EXPECT_TRUE(device().opened_urls.empty());
}

TEST_F(RatingPopupTest, TheControllerOpensTheSceneRatingPromptAndAnAnswerEndsIt) {
    // Puts the game in a state where the controller opens the prompt by itself: three results
    // screens shown and level count 3 unlocked. No call to Show() follows.
    game::CompletePopup::show_count = 3;
    ui().set_level_count_unlock(3);
    LoadScene(static_cast<int>(game::SceneEnum::Home));
    store().SetInt("day_claimed", ui().day_count_from_install());
    RealSeconds(1.1);
    ASSERT_TRUE(IsOpen());
    Tap("btn_star_4");
    Tap("/Canvas/rating_popup/main/window/btn_rate");
    EXPECT_EQ(device().opened_urls.size(), 1u);

    // A later launch with enough results screens does not ask again.
    RestartEngine();
    // Set again after the restart so that the results count is not what keeps the prompt away; the
    // stored answer is.
    game::CompletePopup::show_count = 3;
    LoadHome();
    // Longer than the 1.1 s after which the prompt had opened above, so a late opening would be
    // noticed.
    RealSeconds(2);
    EXPECT_FALSE(IsOpen());
    EXPECT_FALSE(game::UIController::rate_showed);
}

TEST(StorePageTest, TheAddressIsTheFixedPrefixAndAPlainIdentifierOnly) {
    struct Case {
        const char* prefix;
        const char* identifier;
        const char* want;  // null: no address
    };
    // One case passes and the others each break one rule: an extra query part, a blank or nothing
    // in the identifier, and a prefix that is not https, holds a blank or is empty. A refused pair
    // gives no address at all, not a repaired one.
    const Case kCases[] = {
        {"https://store.example/details?id=", "com.rideduzu.game",
         "https://store.example/details?id=com.rideduzu.game"},
        {"https://store.example/details?id=", "com.rideduzu.game&x=1", nullptr},
        {"https://store.example/details?id=", "com.rideduzu game", nullptr},
        {"https://store.example/details?id=", "", nullptr},
        {"http://store.example/details?id=", "com.rideduzu.game", nullptr},
        {"javascript:alert(1)//", "com.rideduzu.game", nullptr},
        {"https://store.example/details id=", "com.rideduzu.game", nullptr},
        {"", "com.rideduzu.game", nullptr},
    };
    for (const Case& c : kCases) {
        game::StorePage page{.app_details_prefix = c.prefix};
        const auto url = page.UrlFor(c.identifier);
        if (c.want) {
            EXPECT_EQ(url, std::optional<std::string>(c.want)) << c.prefix << c.identifier;
        } else {
            EXPECT_EQ(url, std::nullopt) << c.prefix << c.identifier;
        }
    }
}

TEST(StorePageTest, AnUnsafePrefixIsADataErrorNamingTheField) {
    engine::AssetErrors errors;
    {
        // The scope supplies the file name that the message must contain. It ends with the block,
        // before the messages are read.
        engine::AssetErrors::Scope scope(errors, "data/store_page.json", "", "");
        game::StorePage{.app_details_prefix = "file:///etc/passwd#"}.Validate(errors);
    }
    ASSERT_EQ(errors.messages().size(), 1u);
    EXPECT_NE(errors.messages()[0].find("data/store_page.json"), std::string::npos);
    EXPECT_NE(errors.messages()[0].find("app_details_prefix"), std::string::npos);

    // A separate collector, so the error provoked above does not count against the shipped table.
    engine::AssetErrors shipped;
    engine::Assets::SetRoot("assets");
    // The table type is registered before the load that asks for it.
    engine::Assets::RegisterTable<game::StorePage>();
    auto page = engine::Assets::Load<game::StorePage>(game::StorePage::kPath, shipped);
    EXPECT_TRUE(shipped.empty());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->UrlFor("com.rideduzu.game"), std::optional<std::string>(kStorePage));
}

}  // namespace
