/*
 * Exercises three ways of keeping one instance of a class: a plain object built on first request,
 * a scene component found by lookup, and a component created on demand in the persistent scene.
 * The small classes below only plug into those bases. The tests add components, run a frame so
 * that duplicates can remove themselves, then compare what Instance() returns. The instances are
 * held in statics shared by the whole process, so a restart of the engine has to clear them.
 */
#include <string>

#include "game/framework/ksdk_persistent_singleton.h"
#include "game/framework/singleton.h"
#include "game/framework/singleton_behivour.h"
#include "tests/support/engine_test.h"

namespace {

class Registry : public game::Singleton<Registry> {
public:
    int value = 0;
};

class Keeper : public game::SingletonBehivour<Keeper> {
    ENGINE_COMPONENT(Keeper)
};

// Looks the Keeper up from its own Awake, before the Keeper on the same object has woken.
class EarlyCaller : public engine::Component {
    ENGINE_COMPONENT(EarlyCaller)

public:
    void Awake() override { found = Keeper::Instance(); }
    Keeper* found = nullptr;
};

class Messaging : public game::KSDK_PersistentSingleton<Messaging> {
    ENGINE_COMPONENT(Messaging)
};

using SingletonTest = testing_support::EngineTest;

TEST_F(SingletonTest, PlainSingletonIsMadeOnceAndResetWithTheProcess) {
    Registry* first = Registry::Instance();
    first->value = 7;
    EXPECT_EQ(Registry::Instance(), first);
    RestartEngine();
    // Reads the field directly, because Instance() would build a new Registry and hide a pointer
    // left over from before the restart.
    EXPECT_FALSE(Registry::instance);
    EXPECT_EQ(Registry::Instance()->value, 0);
}

TEST_F(SingletonTest, SceneSingletonIsFoundByLookupAndDuplicatesRemoveThemselves) {
    EXPECT_EQ(Keeper::Instance(), nullptr);  // none yet: callers must cope

    engine::GameObject* first = Make("first");
    auto* keeper = first->AddComponent<Keeper>();
    engine::GameObject* second = Make("second");
    second->AddComponent<Keeper>();
    Frames(1);
    // The base never registers itself; without a lookup both stay.
    EXPECT_TRUE(first->alive());
    EXPECT_TRUE(second->alive());
    // This lookup records the first Keeper, which is why the third one, added later, removes its
    // object while the second stayed.
    EXPECT_EQ(Keeper::Instance(), keeper);
    engine::Destroy(second);

    engine::Ref<engine::GameObject> third = Make("third");
    third->AddComponent<Keeper>();
    Frames(1);
    EXPECT_FALSE(third);
    EXPECT_TRUE(first->alive());
    EXPECT_EQ(Keeper::Instance(), keeper);

    // After its object goes (a scene change), the next lookup finds the new one.
    engine::Destroy(first);
    Frames(1);
    engine::GameObject* fourth = Make("fourth");
    auto* next = fourth->AddComponent<Keeper>();
    EXPECT_EQ(Keeper::Instance(), next);
}

TEST_F(SingletonTest, ALookupBeforeItsOwnAwakeDoesNotMakeASingletonRemoveItself) {
    engine::GameObject* ui = Make("ui");
    // While the object is inactive no Awake runs, so both components exist before either wakes. On
    // reactivation EarlyCaller, added first, looks up a Keeper that is still asleep.
    ui->SetActive(false);
    auto* caller = ui->AddComponent<EarlyCaller>();
    auto* keeper = ui->AddComponent<Keeper>();
    ui->SetActive(true);
    Frames(1);
    EXPECT_EQ(caller->found, keeper);
    EXPECT_TRUE(ui->alive());
    EXPECT_TRUE(keeper->alive());
}

TEST_F(SingletonTest, PersistentSingletonIsCreatedOnDemandAndSurvivesAlone) {
    Messaging* made = Messaging::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name(), "Messaging");
    EXPECT_EQ(made->game_object()->scene(), world().persistent_scene());

    engine::Ref<engine::GameObject> extra = Make("extra");
    extra->AddComponent<Messaging>();
    Frames(1);
    EXPECT_FALSE(extra);
    EXPECT_EQ(Messaging::Instance(), made);

    RestartEngine();
    EXPECT_FALSE(Messaging::_instance);
}

TEST_F(SingletonTest, FirstPersistentSingletonInTheSceneRegistersItself) {
    engine::GameObject* placed = Make("messaging");
    auto* own = placed->AddComponent<Messaging>();
    // No frame has run yet, so registration and the move to the persistent scene both happen
    // inside AddComponent.
    EXPECT_EQ(Messaging::_instance.get(), own);
    EXPECT_EQ(placed->scene(), world().persistent_scene());
    EXPECT_EQ(Messaging::Instance(), own);
}

}  // namespace
