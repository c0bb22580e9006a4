/*
 * Checks the order and timing of component calls by having Probe components write each call into
 * one shared list. A scenario builds objects, runs frames and destroys or toggles things, and the
 * list is then compared with the expected one. Most scenarios act from inside a callback, where
 * the engine is in the middle of walking the very objects being changed. The later tests look at
 * references, errors and lookups instead of the full order.
 */
#include <string>
#include <vector>

#include "tests/support/engine_test.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::Ref;

// Shared by all probes, so the entries show the order between objects too. Scenarios clear it to
// drop their preparations, or push a marker to split it into phases.
std::vector<std::string> calls;

/// Records every lifecycle call as "name:Call".
class Probe : public Component {
    ENGINE_COMPONENT(Probe)

public:
    // Optional actions for a scenario. They run after the call has been logged, so an action that
    // destroys things comes after its own entry.
    std::function<void(Probe&)> on_update, on_awake, on_disable, on_destroy;
    int destroy_calls = 0;
    void Awake() override {
        Log("Awake");
        if (on_awake) on_awake(*this);
    }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override {
        Log("Update");
        if (on_update) on_update(*this);
    }
    void OnDisable() override {
        Log("OnDisable");
        if (on_disable) on_disable(*this);
    }
    void OnDestroy() override {
        Log("OnDestroy");
        // Counted before the action runs, so an on_destroy that destroys again can see how often
        // it has been called and stop.
        ++destroy_calls;
        if (on_destroy) on_destroy(*this);
    }

private:
    void Log(const char* what) { calls.push_back(name() + ":" + what); }
};

/// A component that takes no calls of its own.
class Plain : public Component {
    // Serves as the component that others destroy; it leaves no entries in the list itself.
    ENGINE_COMPONENT(Plain)
};

class LifecycleTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Also drops whatever probes of a previous scenario logged while they were torn down.
        calls.clear();
    }
};

// The scenario receives the fixture, through which it makes objects and runs frames; want is the
// complete list, so an extra call fails just like a missing one.
struct LifecycleCase {
    const char* name;
    std::function<void(LifecycleTest&)> scenario;
    std::vector<std::string> want;
};

TEST_F(LifecycleTest, CallsComeInTheEngineOrder) {
    const LifecycleCase cases[] = {
        {"active at creation",
         [](LifecycleTest& t) {
             t.Make("a")->AddComponent<Probe>();
             t.Frames(2);
         },
         {"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:Update"}},
        {"created inactive, activated later",
         [](LifecycleTest& t) {
             GameObject* a = t.Make("a");
             a->SetActive(false);
             a->AddComponent<Probe>();
             t.Frames(1);
             // The marker proves that nothing was called while the object was inactive, though a
             // whole frame had run.
             calls.push_back("-- activate");
             a->SetActive(true);
             t.Frames(1);
         },
         {"-- activate", "a:Awake", "a:OnEnable", "a:Start", "a:Update"}},
        {"disabled and re-enabled",
         [](LifecycleTest& t) {
             auto* p = t.Make("a")->AddComponent<Probe>();
             t.Frames(1);
             // Start must not come again after re-enabling; only OnEnable and Update do.
             p->set_enabled(false);
             t.Frames(1);
             p->set_enabled(true);
             t.Frames(1);
         },
         {"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:OnDisable", "a:OnEnable", "a:Update"}},
        {"destroyed during its own Update",
         [](LifecycleTest& t) {
             auto* p = t.Make("a")->AddComponent<Probe>();
             p->on_update = [](Probe& self) { engine::Destroy(self.game_object()); };
             // The second frame must add nothing, because the object is gone by the end of the
             // first.
             t.Frames(2);
         },
         {"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:OnDisable", "a:OnDestroy"}},
        {"parent destroyed",
         [](LifecycleTest& t) {
             GameObject* parent = t.Make("p");
             parent->AddComponent<Probe>();
             t.Make("c", parent)->AddComponent<Probe>();
             t.Frames(1);
             calls.clear();
             // The order goes by phase and not by object: parent and child are both disabled
             // before either gets OnDestroy, and the parent comes first in each phase.
             engine::Destroy(parent);
             t.Frames(1);
         },
         {"p:Update", "c:Update", "p:OnDisable", "c:OnDisable", "p:OnDestroy", "c:OnDestroy"}},
        {"parent deactivated and reactivated",
         [](LifecycleTest& t) {
             GameObject* parent = t.Make("p");
             t.Make("c", parent)->AddComponent<Probe>();
             t.Frames(1);
             calls.clear();
             parent->SetActive(false);
             // No frame runs between or after the two calls, so the entries show that SetActive
             // calls the components at once.
             parent->SetActive(true);
         },
         {"c:OnDisable", "c:OnEnable"}},
        {"a component destroyed at once by an earlier one's Awake",
         [](LifecycleTest& t) {
             GameObject* a = t.Make("a");
             a->SetActive(false);
             // The action can be set after AddComponent because the object is inactive and Awake
             // has not run yet. On activation the first probe removes the Plain next to it while
             // the components are being woken, and the second probe and the child must still get
             // their calls.
             a->AddComponent<Probe>()->on_awake = [](Probe& self) {
                 engine::DestroyImmediate(self.GetComponent<Plain>());
             };
             a->AddComponent<Plain>();
             a->AddComponent<Probe>();
             t.Make("c", a)->AddComponent<Probe>();
             a->SetActive(true);
         },
         {"a:Awake", "a:OnEnable", "a:Awake", "a:OnEnable", "c:Awake", "c:OnEnable"}},
        {"a component destroyed at once by an earlier one's OnDisable",
         [](LifecycleTest& t) {
             GameObject* a = t.Make("a");
             // The same removal while components are being disabled: the walk must go on to the
             // child, which then counts as inactive.
             a->AddComponent<Probe>()->on_disable = [](Probe& self) {
                 engine::DestroyImmediate(self.GetComponent<Plain>());
             };
             a->AddComponent<Plain>();
             GameObject* c = t.Make("c", a);
             c->AddComponent<Probe>();
             calls.clear();
             a->SetActive(false);
             EXPECT_FALSE(c->active_in_hierarchy());
         },
         {"a:OnDisable", "c:OnDisable"}},
        {"OnDestroy destroys its own object at once",
         [](LifecycleTest& t) {
             auto* p = t.Make("a")->AddComponent<Probe>();
             // Bounded, so that a second OnDestroy shows as a wrong count, not a stack overflow.
             p->on_destroy = [](Probe& self) {
                 if (self.destroy_calls < 4) engine::DestroyImmediate(self.game_object());
             };
             calls.clear();
             // Destroy is deferred, so Start and Update still run in this frame before the object
             // goes. The nested DestroyImmediate must not lead to a second OnDestroy.
             engine::Destroy(p->game_object());
             t.Frames(1);
         },
         {"a:Start", "a:Update", "a:OnDisable", "a:OnDestroy"}},
        {"a child's OnDestroy destroys the child at once while its parent dies",
         [](LifecycleTest& t) {
             GameObject* parent = t.Make("p");
             parent->AddComponent<Probe>();
             t.Make("c", parent)->AddComponent<Probe>()->on_destroy = [](Probe& self) {
                 if (self.destroy_calls < 4) engine::DestroyImmediate(self.game_object());
             };
             calls.clear();
             // Here the child is destroyed again while the destruction of its parent is under way;
             // each must still get OnDestroy exactly once.
             engine::DestroyImmediate(parent);
         },
         {"p:OnDisable", "c:OnDisable", "p:OnDestroy", "c:OnDestroy"}},
        {"OnDisable hands a child back to a pool outside the dying object",
         [](LifecycleTest& t) {
             GameObject* pool = t.Make("pool");
             GameObject* parent = t.Make("p");
             parent->AddComponent<Probe>();
             GameObject* child = t.Make("c", parent);
             // The child leaves the dying parent during its own OnDisable. The pool is active, so
             // the child is enabled again at once, which puts c:OnEnable before p:OnDestroy.
             child->AddComponent<Probe>()->on_disable = [pool](Probe& self) {
                 self.transform()->SetParent(pool->transform(), false);
             };
             Ref<GameObject> kept(child);
             t.Frames(1);
             calls.clear();
             engine::Destroy(parent);
             // The first frame destroys the parent; the second shows that the rescued child is
             // still updated.
             t.Frames(2);
             EXPECT_TRUE(kept);
             EXPECT_EQ(pool->transform()->GetChild(0), child->transform());
         },
         {"p:Update", "c:Update", "p:OnDisable", "c:OnDisable", "c:OnEnable", "p:OnDestroy",
          "c:Update"}},
        {"an object made under the dying one in OnDisable goes with it",
         [](LifecycleTest& t) {
             auto* p = t.Make("p")->AddComponent<Probe>();
             Ref<GameObject> made;
             // The new object is made under a parent that is already being disabled, so it is
             // never woken and logs nothing, yet it must be destroyed too. The reference made is a
             // local of the scenario and outlives the frame in which this action runs.
             p->on_disable = [&t, &made](Probe& self) {
                 made = t.Make("fx", self.game_object());
                 made->AddComponent<Probe>();
             };
             calls.clear();
             engine::Destroy(p->game_object());
             t.Frames(1);
             EXPECT_FALSE(made);
         },
         {"p:Start", "p:Update", "p:OnDisable", "p:OnDestroy"}},
        {"never-woken object dies without OnDestroy",
         [](LifecycleTest& t) {
             GameObject* a = t.Make("a");
             a->SetActive(false);
             a->AddComponent<Probe>();
             // Awake never ran, so there is nothing for OnDestroy to match and the list stays
             // empty.
             engine::Destroy(a);
             t.Frames(1);
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every scenario gets a fresh engine. The first TearDown ends the setup GoogleTest did for
        // this test, and the last SetUp is matched by GoogleTest's own TearDown.
        TearDown();
        SetUp();
        c.scenario(*this);
        EXPECT_EQ(calls, c.want);
    }
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
    GameObject* parent = Make("p");
    GameObject* child = Make("c", parent);
    engine::Ref<GameObject> parent_ref(parent);
    engine::Ref<GameObject> child_ref(child);
    engine::Ref<engine::Transform> child_transform(child->transform());
    bool alive_in_frame = false;
    auto* probe = Make("killer")->AddComponent<Probe>();
    probe->on_update = [&](Probe&) {
        engine::Destroy(parent_ref.get());
        // Read right after Destroy, within the same Update: parent and child must both still be
        // alive here and be gone once the frame has ended.
        alive_in_frame = static_cast<bool>(parent_ref) && static_cast<bool>(child_ref);
        probe->on_update = nullptr;
    };
    Frames(1);
    EXPECT_TRUE(alive_in_frame);
    EXPECT_FALSE(parent_ref);
    EXPECT_FALSE(child_ref);
    // References to a component of the destroyed child are cleared as well, not just those to the
    // objects.
    EXPECT_FALSE(child_transform);
}

TEST_F(LifecycleTest, DestroyImmediateClearsRefsAtOnce) {
    GameObject* a = Make("a");
    auto* probe = a->AddComponent<Probe>();
    engine::Ref<Probe> ref(probe);
    Frames(1);
    engine::DestroyImmediate(probe);
    EXPECT_FALSE(ref);
    EXPECT_EQ(a->GetComponent<Probe>(), nullptr);
    Frames(1);
    // The extra frame must not log anything more, so OnDestroy stays the last entry.
    EXPECT_EQ(calls.back(), "a:OnDestroy");
}

TEST_F(LifecycleTest, AComponentAddedDuringUpdateStartsNextFrame) {
    auto* spawner = Make("s")->AddComponent<Probe>();
    spawner->on_update = [this](Probe& self) {
        Make("late")->AddComponent<Probe>();
        self.on_update = nullptr;
    };
    Frames(2);
    // The new object is woken inside s's first Update but gets no Update in that frame. Its Start
    // comes before s's second Update, and its own first Update after it.
    EXPECT_EQ(calls, (std::vector<std::string>{"s:Awake", "s:OnEnable", "s:Start", "s:Update",
                                               "late:Awake", "late:OnEnable", "late:Start",
                                               "s:Update", "late:Update"}));
}

// The good object is made after the bad one, so its update shows that the frame went on past the
// exception, whose text must end up in the log.
TEST_F(LifecycleTest, ThrowingComponentDoesNotStopTheFrame) {
    auto* bad = Make("bad")->AddComponent<Probe>();
    bad->on_update = [](Probe&) { throw std::out_of_range("index 9 past the end"); };
    Make("good")->AddComponent<Probe>();
    engine::Log::StartCapture();
    Frames(1);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "good:Update"), calls.end());
    ASSERT_FALSE(engine::Log::Captured().empty());
    EXPECT_NE(engine::Log::Captured().back().text.find("index 9 past the end"), std::string::npos);
}

TEST_F(LifecycleTest, LookupsFindByNameTagAndType) {
    GameObject* root = Make("root");
    GameObject* hand = Make("hand", Make("arm", root));
    hand->set_tag("bone");
    hand->AddComponent<Probe>();
    GameObject* hidden = Make("hidden", root);
    hidden->AddComponent<Probe>();
    hidden->SetActive(false);

    EXPECT_EQ(GameObject::Find("hand"), hand);
    EXPECT_EQ(GameObject::Find("root/arm/hand"), hand);
    // The global Find passes over inactive objects, while the search from a transform below finds
    // the same one. FindObjectsOfType likewise counts 1 probe, or 2 when passed true.
    EXPECT_EQ(GameObject::Find("hidden"), nullptr);
    EXPECT_EQ(root->transform()->Find("hidden")->game_object(), hidden);
    EXPECT_EQ(GameObject::FindWithTag("bone"), hand);
    EXPECT_EQ(engine::FindObjectsOfType<Probe>().size(), 1u);
    EXPECT_EQ(engine::FindObjectsOfType<Probe>(true).size(), 2u);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), hand->GetComponent<Probe>());
    // The search upwards begins at the object itself, so hand finds its own probe.
    EXPECT_EQ(hand->GetComponentInParent<Probe>(), hand->GetComponent<Probe>());
}

}  // namespace
