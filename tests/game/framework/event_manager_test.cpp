/*
 * Checks an event bus from two sides: through direct Listen, Remove and Push calls, and through
 * base classes that register a handler table for an object's lifetime or while a component is
 * enabled. Handlers append an entry to one shared list of strings, so a test can compare who ran,
 * in what order and with which arguments. The fixture empties that list before each test, and a
 * test that pushes in several rounds clears it in between.
 */
#include <any>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/framework/event_behaviour.h"
#include "game/framework/event_class.h"
#include "game/framework/event_manager.h"
#include "game/framework/singleton_behivour.h"
#include "tests/support/engine_test.h"

namespace {

using game::EventArgs;
using game::EventKey;
using game::EventManager;

// At namespace scope because handlers of several unrelated classes write to it. It outlives each
// test, hence the clear in SetUp.
std::vector<std::string> calls;

class Probe : public game::EventTarget {
public:
    explicit Probe(std::string name) : name(std::move(name)) {}
    void First(const EventArgs& args) {
        // Arguments are described only when there are some, since Describe needs two. For a probe
        // named a, {3, "home"} gives "a.First:3,home" and an empty list gives "a.First".
        calls.push_back(name + ".First" + (args.empty() ? "" : ":" + Describe(args)));
    }
    void Second(const EventArgs&) { calls.push_back(name + ".Second"); }
    void Throw(const EventArgs&) { throw std::runtime_error("handler failed"); }
    void RemoveSelf(const EventArgs&) {
        calls.push_back(name + ".RemoveSelf");
        // Takes itself off the list while the Push that called it is still under way.
        EventManager::Instance()->Remove(EventKey::Endgame, this, &Probe::RemoveSelf);
    }
    static std::string Describe(const EventArgs& args) {
        // any_cast wants the exact stored type, here int and then std::string. A bare string
        // literal in the arguments would throw std::bad_any_cast, which is why the tests wrap it
        // in std::string.
        return std::to_string(std::any_cast<int>(args.at(0))) + "," +
               std::any_cast<std::string>(args.at(1));
    }
    std::string name;
};

class EventManagerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        calls.clear();
    }
    EventManager& bus() { return *EventManager::Instance(); }
};

TEST_F(EventManagerTest, PushCallsListenersInListenOrderAndMethodsInListOrder) {
    Probe a("a"), b("b");
    bus().Listen(EventKey::LoadScene, &a, &Probe::First);
    bus().Listen(EventKey::LoadScene, &b, &Probe::First);
    bus().Listen(EventKey::LoadScene, &a, &Probe::Second);
    bus().Listen(EventKey::LoadScene, &a, &Probe::First);  // the same method twice is kept twice
    bus().Listen(EventKey::Endgame, &b, &Probe::Second);

    bus().Push(EventKey::LoadScene, {std::any(3), std::any(std::string("home"))});
    // Calls are grouped by listener: b listened second, yet runs after all three of a's methods.
    // Its Second, listed under Endgame, must not appear.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.First:3,home", "a.Second", "a.First:3,home",
                                               "b.First:3,home"}));

    calls.clear();
    bus().Remove(EventKey::LoadScene, &a, &Probe::First);   // one occurrence only
    bus().Remove(EventKey::LoadScene, &b, &Probe::Second);  // not listed: nothing
    // Nobody listens to this key in the test, so the removal must pass without effect.
    bus().Remove(EventKey::AssignPlayer, &a, &Probe::First);
    bus().Push(EventKey::LoadScene, {std::any(1), std::any(std::string("x"))});
    // a.Second now leads, which shows that the earlier of the two First entries was the one
    // removed.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Second", "a.First:1,x", "b.First:1,x"}));

    calls.clear();
    bus().Remove(EventKey::LoadScene, &a, &Probe::First);
    // This was the last method in a's list for the key, so only b is left to answer.
    bus().Remove(EventKey::LoadScene, &a, &Probe::Second);
    bus().Push(EventKey::LoadScene, {std::any(2), std::any(std::string("y"))});
    bus().Push(EventKey::LoadLevel, {});
    EXPECT_EQ(calls, std::vector<std::string>{"b.First:2,y"});
    // Emptied lists stay in place, and so listener a keeps its place ahead of b.
    ASSERT_EQ(bus().dic.at(EventKey::LoadScene).size(), 2u);
    EXPECT_TRUE(bus().dic.at(EventKey::LoadScene)[0].second.empty());
    calls.clear();
    bus().Listen(EventKey::LoadScene, &a, &Probe::Second);
    // Had a lost its entry when its list ran empty, it would now be called after b.
    bus().Push(EventKey::LoadScene, {std::any(0), std::any(std::string("z"))});
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Second", "b.First:0,z"}));
}

TEST_F(EventManagerTest, HandlersMayChangeTheListsAndTheirErrorsReachTheCaller) {
    Probe a("a"), b("b");
    // a has to listen before b, so that its removal happens while b is still waiting for its call.
    // The first push must still reach b, and the second must reach b alone.
    bus().Listen(EventKey::Endgame, &a, &Probe::RemoveSelf);
    bus().Listen(EventKey::Endgame, &b, &Probe::Second);
    bus().Push(EventKey::Endgame, {});
    bus().Push(EventKey::Endgame, {});
    EXPECT_EQ(calls, (std::vector<std::string>{"a.RemoveSelf", "b.Second", "b.Second"}));

    bus().Listen(EventKey::CheckpointEndgame, &a, &Probe::Throw);
    EXPECT_THROW(bus().Push(EventKey::CheckpointEndgame, {}), std::runtime_error);
}

// Makes no Listen call of its own: the base class registers what EventHandlers lists.
class PlainListener : public game::EventClass<PlainListener> {
public:
    void OnEndgame(const EventArgs&) { calls.push_back("plain"); }
    static const game::EventHandlerList& EventHandlers() {
        // Static, so the returned reference stays valid after the call.
        static const game::EventHandlerList handlers = {
            {EventKey::Endgame, &PlainListener::OnEndgame}};
        return handlers;
    }
};

TEST_F(EventManagerTest, PlainClassesListenFromConstructionToDestruction) {
    {
        // The inner block ends the listener's life between the two pushes, so a single "plain" is
        // expected from both together.
        PlainListener listener;
        EventManager::Instance()->Push(EventKey::Endgame, {});
    }
    EventManager::Instance()->Push(EventKey::Endgame, {});
    EXPECT_EQ(calls, std::vector<std::string>{"plain"});
}

class SceneDataLike : public game::SingletonBehivour<SceneDataLike> {
    ENGINE_COMPONENT(SceneDataLike)

public:
    static const game::EventHandlerList& EventHandlers() {
        // LoadScene is private, but its address can be taken here, inside the class.
        static const game::EventHandlerList handlers = {
            {EventKey::LoadScene, &SceneDataLike::LoadScene}};
        return handlers;
    }

private:
    void LoadScene(const EventArgs&) { calls.push_back("scene:" + name()); }
};

// Gives its table through the virtual Handlers, where SceneDataLike has a static EventHandlers.
// The test below covers both ways.
class OwnListCatcher : public game::EventBehaviour {
    ENGINE_COMPONENT(OwnListCatcher)

protected:
    const game::EventHandlerList& Handlers() const override {
        static const game::EventHandlerList handlers = {
            {EventKey::LoadScene, &OwnListCatcher::Catch}};
        return handlers;
    }

private:
    void Catch(const EventArgs&) { calls.push_back("catcher"); }
};

TEST_F(EventManagerTest, ComponentsListenWhileEnabled) {
    engine::GameObject* data = Make("data");
    data->AddComponent<SceneDataLike>();
    engine::GameObject* other = Make("other");
    auto* catcher = other->AddComponent<OwnListCatcher>();
    EventManager::Instance()->Push(EventKey::LoadScene, {});
    EXPECT_EQ(calls, (std::vector<std::string>{"scene:data", "catcher"}));

    calls.clear();
    // Two ways to fall silent: the whole object is deactivated, or just the one component is
    // disabled.
    data->SetActive(false);
    catcher->set_enabled(false);
    EventManager::Instance()->Push(EventKey::LoadScene, {});
    EXPECT_TRUE(calls.empty());

    data->SetActive(true);
    catcher->set_enabled(true);
    EventManager::Instance()->Push(EventKey::LoadScene, {});
    // A registration left behind by the switching off would show up here as a doubled entry.
    EXPECT_EQ(calls, (std::vector<std::string>{"scene:data", "catcher"}));  // once each

    calls.clear();
    engine::Destroy(other);
    Frames(1);
    EventManager::Instance()->Push(EventKey::LoadScene, {});
    EXPECT_EQ(calls, std::vector<std::string>{"scene:data"});
}

}  // namespace
