/*
 * Runs game::ValidateAssets twice: over the asset root the fixture provides, where it must return
 * no errors, and over a scratch root with a copy of assets/data and one broken template. The asset
 * root is shared state, so the second test redirects it for that one call and puts it back before
 * checking the lines.
 */
#include <filesystem>
#include <fstream>

#include "engine/core/assets.h"
#include "game/scenes/asset_validator.h"
#include "tests/support_game/game_test.h"

namespace {

class AssetValidatorTest : public testing_support::GameTest {};

bool Mentions(const std::vector<std::string>& lines, const std::string& text) {
    for (const auto& line : lines) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

TEST_F(AssetValidatorTest, TheShippedAssetsHaveNoErrors) {
    const auto errors = game::ValidateAssets();
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(AssetValidatorTest, ABrokenTemplateIsReportedWithItsFileObjectAndField) {
    const auto root = std::filesystem::temp_directory_path() / ("rideduzu_validate_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "templates");
    std::filesystem::create_directories(root / "data");
    std::filesystem::copy(std::filesystem::path("assets/data"), root / "data",
                          std::filesystem::copy_options::recursive);
    // The temporary stream closes at the end of this statement, so the template is fully on disk
    // before validation.
    std::ofstream(root / "templates/broken.json") << R"({
      "name": "crate",
      "children": [ { "name": "lid",
        "components": [ { "type": "BoxCollider2D", "size": [0, 1] },
                        { "type": "SpriteRenderer", "colour": "#ff0000" } ] } ]
    })";
    engine::Assets::SetRoot(root);
    const auto errors = game::ValidateAssets();
    engine::Assets::SetRoot("assets");
    std::filesystem::remove_all(root);

    EXPECT_TRUE(Mentions(errors, "templates/broken.json: lid: SpriteRenderer.colour: unknown field"));
    EXPECT_TRUE(Mentions(errors, "templates/broken.json")) << "no error names the file";
    EXPECT_TRUE(Mentions(errors, "BoxCollider2D.size"));
}

}  // namespace
