/*
 * Feeds game::ParseScreenSize a table of texts and compares each result with the expected pair, or
 * with nullopt for a refusal.
 */
#include "game/scenes/game_app.h"

#include <gtest/gtest.h>

namespace {

TEST(ScreenSizeTest, ReadsWidthByHeightInPixelsAndNothingElse) {
    struct Case {
        const char* text;
        std::optional<std::pair<int, int>> want;
    };
    // The limits are inclusive: width 200 passes and 199 fails, height 8192 passes and 8193 fails.
    const Case kCases[] = {
        {"1280x720", std::pair{1280, 720}},
        {"800x600", std::pair{800, 600}},
        {"200x8192", std::pair{200, 8192}},
        {"199x600", std::nullopt},
        {"800x8193", std::nullopt},
        {"800x600x2", std::nullopt},
        {"800 600", std::nullopt},
        {"-800x600", std::nullopt},
        {"x600", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : kCases) EXPECT_EQ(game::ParseScreenSize(c.text), c.want) << c.text;
}

}  // namespace
