/*
 * Tests level pictures at two levels. The cache tests use small level files and a fake renderer,
 * so they can count which levels are drawn and which files remain after a Refresh. The preview
 * test draws a real level through the engine, then reads the PNG back and checks its size, its
 * content and that the world is left with as many objects as before.
 */
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include "engine/core/assets.h"
#include "engine/render/sdl_handles.h"
#include "game/scenes/level_preview.h"
#include "game/screens/thumbnail_cache.h"
#include "tests/support/temp_dir.h"
#include "tests/support_game/game_test.h"

namespace {

using game::ThumbnailCache;

/// A cache over a level folder of our own, with a stand-in renderer that counts its calls.
class ThumbnailCacheTest : public ::testing::Test {
public:
    void SetUp() override {
        // The asset root and the cache folder are shared by the whole process, so the old root is
        // kept here for TearDown to restore.
        previous_root_ = engine::Assets::root();
        engine::Assets::SetRoot(assets_.path());
        std::filesystem::create_directories(assets_.path() / "levels");
        Write("levels/level_00.json", R"({ "name": "level_00" })");
        Write("levels/level_01.json", R"({ "name": "level_01" })");
        ThumbnailCache::set_folder(cache_.path());
    }
    void TearDown() override {
        ThumbnailCache::set_folder({});
        engine::Assets::SetRoot(previous_root_);
    }
    void Write(const std::string& path, const std::string& text) {
        std::ofstream(assets_.path() / path) << text;
    }
    // Runs the cache over both levels and returns the number it reports as made. The fake renderer
    // logs each path and writes a small file, so a reused picture shows up as a path missing from
    // rendered.
    int Refresh() {
        return ThumbnailCache::Refresh(
            {"levels/level_00.json", "levels/level_01.json"},
            [this](const std::string& path, const std::filesystem::path& out, int, int) {
                rendered.push_back(path);
                std::ofstream(out) << "picture of " << path;
                return true;
            });
    }
    std::vector<std::string> Pictures() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(cache_.path()))
            names.push_back(e.path().filename().string());
        // Directory order is unspecified; sorting lets two listings be compared position by
        // position.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Grows across calls to Refresh, so a test clears it before each round it wants to look at
    // alone.
    std::vector<std::string> rendered;

private:
    engine::test::TempDir assets_, cache_;
    std::filesystem::path previous_root_;
};

TEST_F(ThumbnailCacheTest, AnUnchangedLevelReusesItsPictureAndAChangedOneIsRedrawn) {
    EXPECT_EQ(Refresh(), 2);
    const std::vector<std::string> first = Pictures();
    ASSERT_EQ(first.size(), 2u);

    // A new start: the pictures on disk are used as they are.
    ThumbnailCache::ForgetHashes();
    rendered.clear();
    EXPECT_EQ(Refresh(), 0);
    EXPECT_TRUE(rendered.empty());
    EXPECT_EQ(Pictures(), first);

    // Level 1 changes: only it is drawn again, and its old picture goes.
    Write("levels/level_01.json", R"({ "name": "level_01", "children": [ { "name": "wall" } ] })");
    ThumbnailCache::ForgetHashes();
    rendered.clear();
    EXPECT_EQ(Refresh(), 1);
    EXPECT_EQ(rendered, std::vector<std::string>{"levels/level_01.json"});
    const std::vector<std::string> second = Pictures();
    ASSERT_EQ(second.size(), 2u);
    // Sorted positions stand for levels here: the first name must survive, while the second must
    // differ because the changed level gets a new file name.
    EXPECT_EQ(second[0], first[0]);
    EXPECT_NE(second[1], first[1]);
    EXPECT_EQ(ThumbnailCache::FileFor("levels/level_01.json").filename().string(), second[1]);
}

// SetUp writes no levels/missing.json, so the list pairs a level whose drawing fails with one that
// has no file at all.
TEST_F(ThumbnailCacheTest, AFailedDrawingLeavesNoFileBehind) {
    const int made = ThumbnailCache::Refresh(
        {"levels/level_00.json", "levels/missing.json"},
        [](const std::string&, const std::filesystem::path& out, int, int) {
            // Writes part of a picture before reporting failure, so an empty folder afterwards
            // means the leftover was removed.
            std::ofstream(out) << "half";
            return false;
        });
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(Pictures().empty());
}

class LevelPreviewTest : public testing_support::GameTest {};

TEST_F(LevelPreviewTest, ALevelIsDrawnFromItsTemplateAndTakenDownAgain) {
    engine::test::TempDir out;
    const std::filesystem::path file = out.path() / "level_01.png";
    // Taken before drawing, as the baseline for the check that the level was taken down.
    const std::size_t objects_before = engine().world().object_count();

    ASSERT_TRUE(game::RenderLevelPreview(engine(), "levels/level_01.json", file, 400, 200));

    engine::SurfacePtr picture(IMG_Load(file.string().c_str()));
    // Fatal, because the checks below dereference the picture; IMG_Load returns null when the file
    // is absent or unreadable.
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->w, 400);
    EXPECT_EQ(picture->h, 200);
    EXPECT_EQ(engine().world().object_count(), objects_before) << "nothing of the level stays";
    // Not one flat colour: the level's ground and sky are both in it.
    SDL_LockSurface(picture.get());
    const auto* pixels = static_cast<const Uint32*>(picture->pixels);
    const Uint32 corner = pixels[0];
    int different = 0;
    // Sampling every 97th of the 80000 pixels gives 825 samples. As 97 and the width 400 share no
    // factor, the samples drift across the columns instead of repeating a few. More than 100 must
    // differ from the corner.
    for (int i = 0; i < picture->w * picture->h; i += 97) different += pixels[i] != corner;
    SDL_UnlockSurface(picture.get());
    EXPECT_GT(different, 100);
}

}  // namespace
