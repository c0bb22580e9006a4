#include <string>
#include <vector>

#include "tests/support/engine_test.h"

namespace {

using engine::Component;
using engine::GameObject;

std::vector<std::string> calls;

/// Records every lifecycle call as "name:Call".
class Probe : public Component {
    ENGINE_COMPONENT(Probe)

public:
    std::function<void(Probe&)> on_update;
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override {
        Log("Update");
        if (on_update) on_update(*this);
    }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }

private:
    void Log(const char* what) { calls.push_back(name() + ":" + what); }
};

class LifecycleTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        calls.clear();
    }
};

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
             calls.push_back("-- activate");
             a->SetActive(true);
             t.Frames(1);
         },
         {"-- activate", "a:Awake", "a:OnEnable", "a:Start", "a:Update"}},
        {"disabled and re-enabled",
         [](LifecycleTest& t) {
             auto* p = t.Make("a")->AddComponent<Probe>();
             t.Frames(1);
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
             parent->SetActive(true);
         },
         {"c:OnDisable", "c:OnEnable"}},
        {"never-woken object dies without OnDestroy",
         [](LifecycleTest& t) {
             GameObject* a = t.Make("a");
             a->SetActive(false);
             a->AddComponent<Probe>();
             engine::Destroy(a);
             t.Frames(1);
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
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
        alive_in_frame = static_cast<bool>(parent_ref) && static_cast<bool>(child_ref);
        probe->on_update = nullptr;
    };
    Frames(1);
    EXPECT_TRUE(alive_in_frame);
    EXPECT_FALSE(parent_ref);
    EXPECT_FALSE(child_ref);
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
    EXPECT_EQ(calls.back(), "a:OnDestroy");
}

TEST_F(LifecycleTest, AComponentAddedDuringUpdateStartsNextFrame) {
    auto* spawner = Make("s")->AddComponent<Probe>();
    spawner->on_update = [this](Probe& self) {
        Make("late")->AddComponent<Probe>();
        self.on_update = nullptr;
    };
    Frames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"s:Awake", "s:OnEnable", "s:Start", "s:Update",
                                               "late:Awake", "late:OnEnable", "late:Start",
                                               "s:Update", "late:Update"}));
}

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
    EXPECT_EQ(GameObject::Find("hidden"), nullptr);
    EXPECT_EQ(root->transform()->Find("hidden")->game_object(), hidden);
    EXPECT_EQ(GameObject::FindWithTag("bone"), hand);
    EXPECT_EQ(engine::FindObjectsOfType<Probe>().size(), 1u);
    EXPECT_EQ(engine::FindObjectsOfType<Probe>(true).size(), 2u);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), hand->GetComponent<Probe>());
    EXPECT_EQ(hand->GetComponentInParent<Probe>(), hand->GetComponent<Probe>());
}

}  // namespace
