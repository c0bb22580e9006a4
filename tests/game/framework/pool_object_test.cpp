/*
 * Checks a spawner component that hands out copies of a template and takes them back for reuse.
 * The fixture writes two small templates into a temporary directory and points the asset root
 * there, so the tests load them from disk. Most tests take objects with Get, give some back with
 * ReturnPool, and learn from further Get calls what was still queued.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/assets.h"
#include "engine/core/prefab.h"
#include "game/framework/data_components.h"
#include "game/framework/pool_object.h"
#include "tests/support/engine_test.h"

namespace {

using engine::GameObject;

class PoolObjectTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        game::RegisterDataComponents();
        // The process id and the test name keep the directories apart, so tests run in parallel
        // processes don't delete each other's files.
        root_ = std::filesystem::temp_directory_path() /
                ("rideduzu_pool_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root_ / "templates");
        // The stream is a temporary, so the file is flushed and closed at the end of the
        // statement, before a test loads it.
        std::ofstream(root_ / "templates/arrow.json") << R"({ "name": "arrow", "active": false })";
        std::ofstream(root_ / "templates/bow.json") << R"({ "name": "bow", "components": [
            { "type": "PoolObject", "spawn_template": "templates/arrow.json" } ] })";
        engine::Assets::SetRoot(root_);
    }
    void TearDown() override {
        // The root is static and outlasts the fixture, so it must not be left pointing at the
        // directory deleted next.
        engine::Assets::SetRoot("assets");
        std::filesystem::remove_all(root_);
        EngineTest::TearDown();
    }
    // Sets up in code the same spawner that bow.json describes, with the path and the loaded
    // prefab put together by hand.
    game::PoolObject* MakeSpawner() {
        auto* pool = Make("bow")->AddComponent<game::PoolObject>();
        pool->spawn_template = engine::AssetRef<engine::Prefab>(
            "templates/arrow.json", engine::Assets::Load<engine::Prefab>("templates/arrow.json"));
        return pool;
    }
    std::filesystem::path root_;
};

TEST_F(PoolObjectTest, AnEmptyPoolAlwaysMakesANewCopyUnderTheSpawner) {
    game::PoolObject* pool = MakeSpawner();
    GameObject* a = pool->Get();
    GameObject* b = pool->Get();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    for (GameObject* arrow : {a, b}) {
        EXPECT_EQ(arrow->name(), "arrow");
        EXPECT_EQ(arrow->transform()->parent(), pool->transform());
        EXPECT_FALSE(arrow->active_self());  // as the template is
    }
}

// The return order c, a, b differs from the order of creation, and a stack would give b first, so
// only a first-in, first-out queue passes. Object a comes back with the parent and position it had
// when returned, so whoever calls Get must place it anew. The fourth Get finds the queue empty and
// makes a new copy.
TEST_F(PoolObjectTest, ReturnedObjectsAreReusedInReturnOrderAndUnchanged) {
    game::PoolObject* pool = MakeSpawner();
    GameObject* a = pool->Get();
    GameObject* b = pool->Get();
    GameObject* c = pool->Get();
    GameObject* run_container = Make("pool");
    a->transform()->SetParent(run_container->transform());
    a->transform()->set_position(engine::Vec3(7, 8, 0));
    pool->ReturnPool(c);
    pool->ReturnPool(a);
    pool->ReturnPool(b);
    EXPECT_EQ(pool->Get(), c);
    GameObject* again = pool->Get();
    EXPECT_EQ(again, a);
    EXPECT_EQ(again->transform()->parent(), run_container->transform());
    EXPECT_EQ(again->transform()->position(), engine::Vec3(7, 8, 0));
    EXPECT_EQ(pool->Get(), b);
    GameObject* fresh = pool->Get();
    EXPECT_TRUE(fresh != a && fresh != b && fresh != c);
}

// Queued twice, one object would go to two callers at once.
TEST_F(PoolObjectTest, ASecondReturnOfTheSameObjectIsIgnored) {
    game::PoolObject* pool = MakeSpawner();
    GameObject* a = pool->Get();
    pool->ReturnPool(a);
    pool->ReturnPool(a);
    EXPECT_EQ(pool->idle_count(), 1u);
    EXPECT_EQ(pool->Get(), a);
    EXPECT_NE(pool->Get(), a);
}

// With a, b and c queued and both ends destroyed, the first Get must pass over a to reach b. The
// second passes over c, finds nothing left and makes a new copy; the idle count of 0 shows that
// c's entry is gone too.
TEST_F(PoolObjectTest, DestroyedQueuedObjectsAreSkipped) {
    game::PoolObject* pool = MakeSpawner();
    GameObject* a = pool->Get();
    GameObject* b = pool->Get();
    GameObject* c = pool->Get();
    pool->ReturnPool(a);
    pool->ReturnPool(b);
    pool->ReturnPool(c);
    engine::Destroy(a);  // e.g. with the run container between runs
    Frames(1);
    engine::DestroyImmediate(c);
    EXPECT_EQ(pool->Get(), b);
    GameObject* fresh = pool->Get();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->alive());
    EXPECT_EQ(pool->idle_count(), 0u);
}

TEST_F(PoolObjectTest, TheTemplateComesFromTheSpawnersTemplate) {
    engine::AssetErrors errors;
    auto bow = engine::Assets::Load<engine::Prefab>("templates/bow.json", errors);
    ASSERT_TRUE(bow);
    GameObject* spawner = bow->Instantiate(nullptr, &errors);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    ASSERT_TRUE(errors.empty()) << errors.messages().front();
    auto* pool = spawner->GetComponent<game::PoolObject>();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->spawn_template.path(), "templates/arrow.json");
    GameObject* arrow = pool->Get();
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->name(), "arrow");
}

TEST_F(PoolObjectTest, AMissingTemplateIsADataErrorAndGivesNothing) {
    auto* pool = Make("bow")->AddComponent<game::PoolObject>();
    engine::Log::StartCapture();
    engine::Log::SetEnabled(false);
    EXPECT_EQ(pool->Get(), nullptr);
    engine::AssetErrors errors;
    pool->Validate(errors);
    ASSERT_EQ(errors.messages().size(), 1u);
    // The message must name the field at fault, not just report an error.
    EXPECT_NE(errors.messages()[0].find("spawn_template"), std::string::npos);
}

}  // namespace
