#include <algorithm>
#include <atomic>
#include <filesystem>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <random>
#include <string>
#include <vector>

#include <gif_lib.h>
#include <gtest/gtest.h>

#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/time/time.h"
#include "engine/ui/image.h"
#include "game/run/replay_popup.h"
#include "game/run/replay_recorder.h"
#include "tests/game/run/run_test.h"

// Every allocation of this test program is counted, so that a test can show a stretch of code
// allocating nothing.
namespace {
std::atomic<long> allocations{0};
}  // namespace

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using game::ReplayRecorder;

struct Pose {
    float x, y, angle;
    bool operator==(const Pose&) const = default;
};
using Snapshot = std::map<engine::ObjectId, Pose>;  // by transform id

/// A full-gauge run in the sandbox, with the test's own copy of every movable body's pose
/// before each recorded step.
class ReplayRecorderTest : public run_test::RunTest {
public:
    void SetUp() override {
        RunTest::SetUp();
        LoadSandbox();
        ASSERT_NE(recorder(), nullptr);
    }
    ReplayRecorder* recorder() { return ReplayRecorder::instance.get(); }

    static Snapshot Take() {
        Snapshot s;
        for (const auto& [id, body] : engine::PhysicsWorld::current()->bodies()) {
            if (body->body_type() == engine::RigidbodyType2D::Static) continue;
            const engine::Transform* t = body->transform();
            s[t->id()] = Pose{t->local_position().x, t->local_position().y, t->local_euler_angles().z};
        }
        return s;
    }
    /// Launches at full gauge and runs `frames` frames; `expected[i]` is what step i held.
    void Run(int frames) {
        hud().img_force->fill_amount = 1;
        hud().BtnStartUp();
        Snapshot before = Take();
        for (int f = 0; f < frames; ++f) {
            const int held = recorder()->step_count();
            Frames(1);
            // One physics step at most per 1/60 s frame: the step saw the poses of the frame before.
            if (recorder()->step_count() > held) expected.push_back(before);
            before = Take();
        }
    }
    /// Whether the transforms show held step i exactly (every body it recorded, and only those).
    ::testing::AssertionResult Shows(int i) {
        const int n = recorder()->PoseCount(i);
        if (n != static_cast<int>(expected[i].size()))
            return ::testing::AssertionFailure() << "step " << i << ": " << n << " poses, expected "
                                                 << expected[i].size();
        for (int k = 0; k < n; ++k) {
            engine::Transform* t = recorder()->SlotTransform(static_cast<int>(recorder()->PoseAt(i, k).slot));
            if (!t) continue;
            const Pose now{t->local_position().x, t->local_position().y, t->local_euler_angles().z};
            auto it = expected[i].find(t->id());
            if (it == expected[i].end() || !(it->second == now))
                return ::testing::AssertionFailure() << "step " << i << ": " << t->game_object()->name()
                                                     << " is not where it was";
        }
        return ::testing::AssertionSuccess();
    }
    std::vector<Snapshot> expected;
};

TEST_F(ReplayRecorderTest, PlaybackShowsEveryRecordedStepExactlyInOrderAndAfterScrubbing) {
    Run(240);
    const int steps = recorder()->step_count();
    ASSERT_EQ(steps, static_cast<int>(expected.size()));
    ASSERT_GT(steps, 150);
    const Snapshot live = Take();
    const float live_time_scale = engine::Time::time_scale();

    recorder()->BeginPlayback();
    EXPECT_EQ(engine::Time::time_scale(), 0.0f) << "the physics must not step while watching";
    for (int i = 0; i < steps; ++i) {
        recorder()->ShowStep(i);
        ASSERT_TRUE(Shows(i));
    }
    // Back and forth in a fixed random order, and the frame loop running in between.
    std::mt19937 random(27);
    for (int n = 0; n < 200; ++n) {
        const int i = static_cast<int>(random() % static_cast<unsigned>(steps));
        recorder()->ShowStep(i);
        Frames(1);
        ASSERT_TRUE(Shows(i)) << "after scrubbing to " << i;
    }
    recorder()->EndPlayback();
    EXPECT_EQ(Take(), live) << "leaving must put the live poses back";
    EXPECT_EQ(engine::Time::time_scale(), live_time_scale) << "and the time scale it had";
}

TEST_F(ReplayRecorderTest, HitsAddUpToTheScoreAndTheBiggestCrashIsFound) {
    Run(400);
    const std::vector<game::ReplayEvent> events = recorder()->Events();
    float sum = 0;
    std::map<int, float> by_step;
    for (const game::ReplayEvent& e : events) {
        sum += e.strength;
        by_step[e.step] += e.strength;
        EXPECT_NE(recorder()->SlotTransform(e.slot), nullptr) << "each hit names its segment";
        EXPECT_NE(e.hitter[0], '\0') << "each hit names what hit";
    }
    ASSERT_GT(figure().get_score, 0);
    EXPECT_FLOAT_EQ(sum, figure().get_score);
    // The biggest moment lies in the 5-step window of most strength, on its strongest hit.
    float best = 0;
    int best_first = -1;
    for (const auto& [step, strength] : by_step) {
        float window = 0;
        for (auto it = by_step.lower_bound(step - 4); it != by_step.upper_bound(step); ++it) window += it->second;
        if (window > best) best = window, best_first = step;
    }
    const int biggest = recorder()->BiggestHitStep();
    EXPECT_LE(best_first - 4, biggest);
    EXPECT_LE(biggest, best_first);
}

TEST_F(ReplayRecorderTest, TheBiggestMomentIsTheCrashNotTheSingleStrongestHit) {
    // Hand-made hits on a recording of ten steps: one strong lone hit after step 1, a crash
    // of three weaker hits after steps 6-8 that adds up to more.
    for (int i = 0; i < 10; ++i) {
        recorder()->RecordStep();
        if (i == 1) recorder()->NoteHit(nullptr, nullptr, 100, game::ReplayEvent::Kind::Break);
        if (i >= 6 && i <= 8)
            recorder()->NoteHit(nullptr, nullptr, i == 7 ? 60 : 40, game::ReplayEvent::Kind::Bruise);
    }
    EXPECT_EQ(recorder()->BiggestHitStep(), 8) << "the step after the contact shows it";
    recorder()->Clear();
    EXPECT_EQ(recorder()->BiggestHitStep(), -1);
}

TEST_F(ReplayRecorderTest, AStepAllocatesNothingAndTheBuffersStayWithinTheirBudget) {
    Run(60);
    const std::size_t bytes = recorder()->buffer_bytes();
    // Fill the step ring several times over: the oldest steps go, the buffers keep their size.
    const int capacity_steps = static_cast<int>(recorder()->max_seconds / engine::Time::fixed_delta_time());
    const long before = allocations.load();
    for (int i = 0; i < capacity_steps * 2; ++i) recorder()->RecordStep();
    EXPECT_EQ(allocations.load() - before, 0) << "recording a step allocated";
    EXPECT_EQ(recorder()->step_count(), capacity_steps);
    EXPECT_EQ(recorder()->buffer_bytes(), bytes);
    EXPECT_LE(bytes, 8u << 20);
    // A 30 s run's poses must fit: bytes per step at this run's body count, times 1500 steps.
    EXPECT_LE(recorder()->bytes_per_step() * 1500, 8.0 * (1 << 20));
}

TEST_F(ReplayRecorderTest, TheReceiptTotalsTheScoreAndItsLinesJumpToTheirHits) {
    Run(400);
    game::ReplayPopup* watch = game::ReplayPopup::instance.get();
    ASSERT_NE(watch, nullptr);
    watch->Open();
    watch->ToggleReceipt();
    ASSERT_TRUE(watch->receipt->active_self());
    EXPECT_NE(watch->txt_receipt_total->text.find(std::to_string(static_cast<int>(figure().get_score))),
              std::string::npos)
        << watch->txt_receipt_total->text;
    // Each line is its part's strongest hit, and a tap shows the step of that hit.
    const std::vector<game::ReplayEvent> events = recorder()->Events();
    int lines = 0;
    for (int row = 0; row < static_cast<int>(watch->receipt_parts.size()); ++row) {
        if (watch->RowStep(row) < 0) continue;
        ++lines;
        watch->JumpToRow(row);
        EXPECT_FALSE(watch->playing());
        EXPECT_EQ(recorder()->shown_step(), watch->RowStep(row));
        const std::string part = watch->receipt_parts[row]->text;
        const auto label = std::find(watch->part_labels.begin(), watch->part_labels.end(), part);
        ASSERT_NE(label, watch->part_labels.end()) << part;
        const std::string key = watch->part_keys[static_cast<std::size_t>(label - watch->part_labels.begin())];
        float strongest = 0;
        int at = -1;
        for (const game::ReplayEvent& e : events) {
            if (recorder()->SlotTransform(e.slot)->name() == key && e.strength > strongest)
                strongest = e.strength, at = e.step;
        }
        EXPECT_EQ(watch->RowStep(row), at) << part;
        EXPECT_EQ(watch->receipt_strengths[row]->text, std::to_string(static_cast<int>(strongest)));
    }
    EXPECT_GT(lines, 0);
    watch->Close();
    EXPECT_FALSE(recorder()->playing_back());
}

TEST_F(ReplayRecorderTest, WatchingAtEverySpeedShowsRecordedStepsAtThatPace) {
    Run(240);
    game::ReplayPopup* watch = game::ReplayPopup::instance.get();
    ASSERT_NE(watch, nullptr);
    watch->Open();
    for (float speed : {1.0f, 0.5f, 0.25f, 0.125f}) {
        watch->SetSpeed(speed);
        watch->Seek(0);
        if (!watch->playing()) watch->PlayPause();
        const int frames = 120;
        for (int f = 0; f < frames; ++f) {
            Frames(1);
            ASSERT_TRUE(Shows(recorder()->shown_step())) << "at " << speed << "x";
        }
        // 120 frames of 1/60 s at 50 steps a second of game time.
        const double expected = frames / 60.0 * 50.0 * speed;
        EXPECT_NEAR(recorder()->shown_step(), expected, 1.0) << "at " << speed << "x";
    }
    watch->Step();
    EXPECT_FALSE(watch->playing());
    const int at = recorder()->shown_step();
    watch->Step();
    EXPECT_EQ(recorder()->shown_step(), at + 1);
    ASSERT_TRUE(Shows(at + 1));
    watch->Close();
}

TEST_F(ReplayRecorderTest, ASavedClipIsALoopingGifOfTheBiggestMomentInSlowMotion) {
    Run(240);
    game::ReplayPopup* watch = game::ReplayPopup::instance.get();
    ASSERT_NE(watch, nullptr);
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "replay_clips";
    std::filesystem::remove_all(dir);
    game::ReplayPopup::clips_dir = dir;
    watch->clip_seconds = 1;
    watch->clip_speed = 0.5f;
    watch->clip_fps = 10;
    watch->Open();
    watch->Seek(7);
    const std::string path = watch->SaveClip();
    ASSERT_EQ(path, (dir / "clip_001.gif").string());
    EXPECT_EQ(recorder()->shown_step(), 7) << "saving must leave the replay where it was";
    EXPECT_EQ(watch->SaveClip(), (dir / "clip_002.gif").string()) << "a second clip keeps the first";
    watch->Close();

    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    ASSERT_NE(gif, nullptr) << GifErrorString(error);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    EXPECT_EQ(gif->SWidth, 480);
    EXPECT_EQ(gif->SHeight, 270);  // the 1280 x 720 test screen's shape
    EXPECT_EQ(gif->ImageCount, 20) << "1 s of run at half speed, 10 pictures a second";
    bool loops = false, changes = false;
    // giflib hands the blocks before the first picture to that picture.
    for (int i = 0; i < gif->SavedImages[0].ExtensionBlockCount; ++i) {
        const ExtensionBlock& b = gif->SavedImages[0].ExtensionBlocks[i];
        loops |= b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 &&
                 std::string(reinterpret_cast<char*>(b.Bytes), 11) == "NETSCAPE2.0";
    }
    const std::size_t size = static_cast<std::size_t>(gif->SWidth) * static_cast<std::size_t>(gif->SHeight);
    for (int i = 1; i < gif->ImageCount && !changes; ++i) {
        changes = std::memcmp(gif->SavedImages[i].RasterBits, gif->SavedImages[0].RasterBits, size) != 0;
    }
    EXPECT_TRUE(loops);
    EXPECT_TRUE(changes) << "the pictures must move";
    DGifCloseFile(gif, &error);
}

TEST_F(ReplayRecorderTest, HitsAreHeardAtHalfSpeedAndAboveAndMutedBelow) {
    Run(240);
    game::ReplayPopup* watch = game::ReplayPopup::instance.get();
    ASSERT_NE(watch, nullptr);
    watch->Open();
    struct Case {
        float speed;
        bool heard;
    };
    for (const Case& c : {Case{1, true}, Case{0.5f, true}, Case{0.25f, false}, Case{0.125f, false}}) {
        watch->SetSpeed(c.speed);
        watch->Seek(0);
        if (!watch->playing()) watch->PlayPause();
        const int before = PlaysOf("bone") + PlaysOf("hit");
        // Through the crash (about 1.8 s into the run) at this speed.
        Frames(static_cast<int>(2.2f / c.speed * 60));
        EXPECT_EQ(PlaysOf("bone") + PlaysOf("hit") > before, c.heard) << c.speed << "x";
    }
    watch->Close();
}

}  // namespace
