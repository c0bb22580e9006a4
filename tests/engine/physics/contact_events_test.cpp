#include <functional>

#include <gtest/gtest.h>

#include "tests/engine/physics/physics_test_support.h"

namespace physics_test {
namespace {

using engine::Rigidbody2D;
using engine::RigidbodyType2D;

struct Counts {
    int enter = 0, stay = 0, exit = 0;
    int trigger_enter = 0, trigger_stay = 0, trigger_exit = 0;
};

struct ContactCase {
    const char* name;
    RigidbodyType2D mover_type = RigidbodyType2D::Dynamic;
    bool mover_trigger = false;
    bool zone_trigger = false;
    const char* mover_layer = "Default";
    const char* zone_layer = "Default";
    bool ignore_pair = false;
    bool triggers_detect_triggers = true;
    Counts want;
};

// A 1 x 1 box set down overlapping a static 4 x 1 zone, held there for 10 steps (gravity off),
// then moved away for 3 more.
const ContactCase kContactCases[] = {
    {.name = "solid_on_solid", .want = {.enter = 1, .stay = 9, .exit = 1}},
    {.name = "solid_in_trigger",
     .zone_trigger = true,
     .want = {.trigger_enter = 1, .trigger_stay = 9, .trigger_exit = 1}},
    {.name = "trigger_on_solid",
     .mover_trigger = true,
     .want = {.trigger_enter = 1, .trigger_stay = 9, .trigger_exit = 1}},
    // Two triggers hear each other (the lucky-spin pointer enters its sectors this way)...
    {.name = "trigger_in_trigger",
     .mover_trigger = true,
     .zone_trigger = true,
     .want = {.trigger_enter = 1, .trigger_stay = 9, .trigger_exit = 1}},
    // ...unless the settings say they should not.
    {.name = "trigger_in_trigger_switched_off",
     .mover_trigger = true,
     .zone_trigger = true,
     .triggers_detect_triggers = false,
     .want = {}},
    {.name = "ignored_pair", .ignore_pair = true, .want = {}},
    {.name = "layers_that_do_not_collide",
     .mover_layer = "debris",
     .zone_layer = "stickman",
     .want = {}},
    {.name = "trigger_zone_ignores_other_layers",
     .zone_trigger = true,
     .mover_layer = "debris",
     .zone_layer = "Triggers",
     .want = {}},
    {.name = "trigger_zone_hears_the_figure",
     .zone_trigger = true,
     .mover_layer = "stickman",
     .zone_layer = "Triggers",
     .want = {.trigger_enter = 1, .trigger_stay = 9, .trigger_exit = 1}},
    // Box2D makes no contact without a dynamic body; a kinematic trigger still hears a static
    // collider.
    {.name = "kinematic_trigger_on_static",
     .mover_type = RigidbodyType2D::Kinematic,
     .mover_trigger = true,
     .want = {.trigger_enter = 1, .trigger_stay = 9, .trigger_exit = 1}},
    {.name = "kinematic_solid_on_static", .mover_type = RigidbodyType2D::Kinematic, .want = {}},
};

class ContactCasesTest : public PhysicsTest, public ::testing::WithParamInterface<ContactCase> {
public:
    engine::PhysicsSettings Settings() override {
        engine::PhysicsSettings s;
        s.triggers_detect_triggers = GetParam().triggers_detect_triggers;
        s.only = {{.layer = "Triggers", .with = {"stickman", "vehicle"}}};
        s.never = {{"debris", "stickman"}};
        return s;
    }
};

void ExpectCounts(const ContactLog& log, const Counts& want, const char* side) {
    SCOPED_TRACE(side);
    EXPECT_EQ(log.enter, want.enter);
    EXPECT_EQ(log.stay, want.stay);
    EXPECT_EQ(log.exit, want.exit);
    EXPECT_EQ(log.trigger_enter, want.trigger_enter);
    EXPECT_EQ(log.trigger_stay, want.trigger_stay);
    EXPECT_EQ(log.trigger_exit, want.trigger_exit);
}

TEST_P(ContactCasesTest, CountsOverAScriptedMotion) {
    const ContactCase& c = GetParam();
    GameObject* zone = Make("zone");
    zone->set_layer(engine::Layers::NameToLayer(c.zone_layer));
    auto* zone_box = zone->AddComponent<engine::BoxCollider2D>();
    zone_box->set_size({4, 1});
    zone_box->set_is_trigger(c.zone_trigger);
    auto* zone_log = zone->AddComponent<ContactLog>();

    GameObject* mover = Make("mover");
    mover->set_layer(engine::Layers::NameToLayer(c.mover_layer));
    mover->transform()->set_position(Vec3(0, 0.99f, 0));
    auto* rb = mover->AddComponent<Rigidbody2D>();
    rb->set_body_type(c.mover_type);
    rb->set_gravity_scale(0);
    auto* mover_box = mover->AddComponent<engine::BoxCollider2D>();
    mover_box->set_is_trigger(c.mover_trigger);
    auto* mover_log = mover->AddComponent<ContactLog>();
    if (c.ignore_pair) engine::Physics2D::IgnoreCollision(zone_box, mover_box);

    Steps(10);
    mover->transform()->set_position(Vec3(0, 10, 0));
    Steps(3);

    ExpectCounts(*mover_log, c.want, "mover");
    ExpectCounts(*zone_log, c.want, "zone");
}

INSTANTIATE_TEST_SUITE_P(Pairs, ContactCasesTest, ::testing::ValuesIn(kContactCases),
                         [](const auto& info) { return std::string(info.param.name); });

class ContactEventsTest : public PhysicsTest {};

TEST_F(ContactEventsTest, IgnoreCollisionEndsAContactThatExistsAndUnignoringRestoresIt) {
    Ground();
    GameObject* box = Box("box", {0, 0.5f});
    auto* log = box->AddComponent<ContactLog>();
    Steps(5);
    ASSERT_EQ(log->enter, 1);
    auto* ground = engine::GameObject::Find("ground")->GetComponent<engine::EdgeCollider2D>();
    auto* collider = box->GetComponent<engine::BoxCollider2D>();
    EXPECT_TRUE(collider->IsTouching(ground));

    engine::Physics2D::IgnoreCollision(collider, ground);
    EXPECT_TRUE(engine::Physics2D::GetIgnoreCollision(ground, collider));
    const int stays = log->stay;
    Steps(1);
    EXPECT_EQ(log->exit, 1);
    EXPECT_EQ(log->stay, stays);
    Steps(20);
    EXPECT_EQ(log->exit, 1);
    EXPECT_EQ(log->enter, 1);
    EXPECT_LT(box->transform()->position().y, 0.0f) << "the box falls through the ignored ground";

    // Let it come back up through the ground: they touch again once un-ignored.
    box->GetComponent<Rigidbody2D>()->set_position({0, 0.5f});
    box->GetComponent<Rigidbody2D>()->set_velocity({0, 0});
    engine::Physics2D::IgnoreCollision(collider, ground, false);
    Steps(2);
    EXPECT_EQ(log->enter, 2);
}

TEST_F(ContactEventsTest, CollisionDescribesTheOtherSide) {
    GameObject* ground = Ground();
    GameObject* box = Box("box", {0, 3});
    box->GetComponent<Rigidbody2D>()->set_velocity({0, -20});
    auto* box_log = box->AddComponent<ContactLog>();
    auto* ground_log = ground->AddComponent<ContactLog>();
    for (int i = 0; i < 30 && box_log->enter == 0; ++i) Steps(1);
    ASSERT_EQ(box_log->enter, 1);

    const engine::Collision2D& seen_by_box = box_log->last;
    EXPECT_EQ(seen_by_box.collider, ground->GetComponent<engine::EdgeCollider2D>());
    EXPECT_EQ(seen_by_box.other_collider, box->GetComponent<engine::BoxCollider2D>());
    EXPECT_EQ(seen_by_box.rigidbody, nullptr);
    EXPECT_EQ(seen_by_box.transform, ground->transform());
    EXPECT_EQ(seen_by_box.game_object, ground);
    ASSERT_GE(seen_by_box.contact_count(), 1);
    // From the ground into the box: up.
    EXPECT_NEAR(seen_by_box.GetContact(0).normal.y, 1.0f, 1e-4f);
    EXPECT_NEAR(seen_by_box.GetContact(0).point.y, 0.0f, 0.05f);
    // The ground's velocity relative to the falling box: up.
    EXPECT_GT(seen_by_box.relative_velocity.y, 10.0f);

    const engine::Collision2D& seen_by_ground = ground_log->last;
    EXPECT_EQ(seen_by_ground.collider, box->GetComponent<engine::BoxCollider2D>());
    EXPECT_EQ(seen_by_ground.rigidbody, box->GetComponent<Rigidbody2D>());
    EXPECT_EQ(seen_by_ground.game_object, box);
    ASSERT_GE(seen_by_ground.contact_count(), 1);
    EXPECT_NEAR(seen_by_ground.GetContact(0).normal.y, -1.0f, 1e-4f);
    EXPECT_LT(seen_by_ground.relative_velocity.y, -10.0f);
}

TEST_F(ContactEventsTest, ChildColliderEventsReachTheChildAndTheBodyObject) {
    Ground();
    GameObject* car = Box("car", {0, 2});
    car->GetComponent<engine::BoxCollider2D>()->set_enabled(false);
    GameObject* wheel = Make("wheel", car);
    wheel->transform()->set_local_position(Vec3(0, -1.49f, 0));
    wheel->AddComponent<engine::CircleCollider2D>()->set_radius(0.5f);
    auto* car_log = car->AddComponent<ContactLog>();
    auto* wheel_log = wheel->AddComponent<ContactLog>();
    Steps(3);
    EXPECT_EQ(car_log->enter, 1);
    EXPECT_EQ(wheel_log->enter, 1);
    EXPECT_EQ(car_log->last.other_collider, wheel->GetComponent<engine::CircleCollider2D>());
    EXPECT_EQ(car_log->last.other_rigidbody, car->GetComponent<Rigidbody2D>());
}

// Destroys or disables things from inside its handlers.
class Wrecker : public engine::Component {
    ENGINE_COMPONENT(Wrecker)

public:
    enum class Action { DestroyOther, DestroyOtherNow, DisableOther, DisableSelf, DestroySelfNow };
    Action action = Action::DestroyOther;
    // Outlives the wrecker, which may destroy itself.
    int* enters = nullptr;

    void OnCollisionEnter2D(const engine::Collision2D& c) override {
        ++*enters;
        switch (action) {
            case Action::DestroyOther:
                engine::Destroy(c.collider->game_object());
                break;
            case Action::DestroyOtherNow:
                engine::DestroyImmediate(c.collider->game_object());
                break;
            case Action::DisableOther:
                c.collider->set_enabled(false);
                break;
            case Action::DisableSelf:
                c.other_collider->set_enabled(false);
                break;
            case Action::DestroySelfNow:
                engine::DestroyImmediate(game_object());
                break;
        }
    }
};

struct WreckCase {
    const char* name;
    Wrecker::Action action;
    // Calls heard by the wrecker, by a second listener on the ground, and by the boxes.
    int wrecker_enters;
    int ground_enters, ground_exits;
    int box_enters, box_exits;
};

const WreckCase kWreckCases[] = {
    // The boxes die at the end of the frame; their objects are inactive by then.
    {"destroy_other_at_end_of_frame", Wrecker::Action::DestroyOther, 3, 3, 3, 3, 0},
    // A destroyed collider is named in no call: the listener after the wrecker hears nothing.
    {"destroy_other_now", Wrecker::Action::DestroyOtherNow, 3, 0, 0, 0, 0},
    // A disabled collider still exists: everyone hears the enter, then the exit.
    {"disable_other", Wrecker::Action::DisableOther, 3, 3, 3, 3, 3},
    // The ground goes at its first enter; the enters still to come are taken back.
    {"disable_own_collider", Wrecker::Action::DisableSelf, 1, 1, 1, 1, 1},
    {"destroy_self_now", Wrecker::Action::DestroySelfNow, 1, -1, -1, 0, 0},
};

// Runs `read` in every LateUpdate, before the end of the frame frees what was destroyed.
class Tally : public engine::Component {
    ENGINE_COMPONENT(Tally)

public:
    std::function<void()> read;
    void LateUpdate() override { read(); }
};

class WreckTest : public PhysicsTest, public ::testing::WithParamInterface<WreckCase> {};

// Three boxes land on the ground in the same step; the ground's wrecker acts on each box it
// meets. Nothing crashes, no call reaches a dead component, every enter heard has its exit.
TEST_P(WreckTest, HandlersMayDestroyOrDisableDuringDispatch) {
    const WreckCase& c = GetParam();
    GameObject* ground = Ground();
    int wrecker_enters = 0;
    auto* wrecker = ground->AddComponent<Wrecker>();
    wrecker->action = c.action;
    wrecker->enters = &wrecker_enters;
    engine::Ref<ContactLog> ground_log = ground->AddComponent<ContactLog>();
    std::vector<engine::Ref<ContactLog>> logs;
    for (int i = 0; i < 3; ++i) {
        GameObject* box = Box("box" + std::to_string(i), {static_cast<float>(i) * 3 - 3, 0.5f});
        logs.emplace_back(box->AddComponent<ContactLog>());
    }
    // The last counts each listener had while it lived.
    std::vector<std::pair<int, int>> seen(4, {0, 0});
    Tally* tally = Make("tally")->AddComponent<Tally>();
    tally->read = [&] {
        if (ground_log) seen[3] = {ground_log->enter, ground_log->exit};
        for (std::size_t i = 0; i < logs.size(); ++i) {
            if (logs[i]) seen[i] = {logs[i]->enter, logs[i]->exit};
        }
    };
    Steps(5);
    EXPECT_EQ(wrecker_enters, c.wrecker_enters);
    if (c.ground_enters >= 0) {
        EXPECT_EQ(seen[3].first, c.ground_enters);
        EXPECT_EQ(seen[3].second, c.ground_exits);
    }
    EXPECT_EQ(seen[0].first + seen[1].first + seen[2].first, c.box_enters);
    EXPECT_EQ(seen[0].second + seen[1].second + seen[2].second, c.box_exits);
    Steps(5);
}

INSTANTIATE_TEST_SUITE_P(Actions, WreckTest, ::testing::ValuesIn(kWreckCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactEventsTest, DisablingAColliderEndsItsContactsAtOnce) {
    Ground();
    GameObject* box = Box("box", {0, 0.5f});
    auto* log = box->AddComponent<ContactLog>();
    Steps(3);
    ASSERT_EQ(log->enter, 1);
    box->GetComponent<engine::BoxCollider2D>()->set_enabled(false);
    EXPECT_EQ(log->exit, 1) << "the exit comes with the disable, not a step later";
    EXPECT_EQ(log->calls.back(), "exit:ground");
    Steps(3);
    EXPECT_EQ(log->exit, 1);
    box->GetComponent<engine::BoxCollider2D>()->set_enabled(true);
    box->GetComponent<Rigidbody2D>()->set_position({0, 0.5f});
    Steps(1);
    EXPECT_EQ(log->enter, 2);
}

TEST_F(ContactEventsTest, DeactivatingTheObjectEndsContactsForTheOtherSide) {
    GameObject* ground = Ground();
    auto* ground_log = ground->AddComponent<ContactLog>();
    GameObject* box = Box("box", {0, 0.5f});
    auto* box_log = box->AddComponent<ContactLog>();
    Steps(3);
    box->SetActive(false);
    EXPECT_EQ(ground_log->exit, 1);
    EXPECT_EQ(box_log->exit, 0) << "an inactive object hears nothing";
    Steps(2);
    EXPECT_EQ(ground_log->exit, 1);
}

TEST_F(ContactEventsTest, TurningIntoATriggerSwapsTheKindOfContact) {
    Ground();
    GameObject* box = Box("box", {0, 0.5f});
    box->GetComponent<Rigidbody2D>()->set_gravity_scale(0);
    auto* log = box->AddComponent<ContactLog>();
    Steps(3);
    box->GetComponent<engine::BoxCollider2D>()->set_is_trigger(true);
    Steps(1);
    EXPECT_EQ(log->exit, 1);
    EXPECT_EQ(log->trigger_enter, 1);
    Steps(1);
    EXPECT_EQ(log->trigger_stay, 1);
}

TEST_F(ContactEventsTest, ABoxOnChainSegmentsIsOneContact) {
    // A box sliding over a chain of many short segments touches segment after segment; that
    // is still one contact with the edge collider.
    GameObject* ground = Make("ground");
    std::vector<Vec2> points;
    for (int i = 20; i >= -20; --i) points.push_back({static_cast<float>(i) * 0.5f, 0});
    ground->AddComponent<engine::EdgeCollider2D>()->set_points(points);
    GameObject* box = Box("box", {-8, 0.5f});
    box->GetComponent<engine::BoxCollider2D>()->set_size({0.8f, 0.8f});
    box->GetComponent<Rigidbody2D>()->set_position({-8, 0.4f});
    box->GetComponent<Rigidbody2D>()->set_fixed_rotation(true);
    auto* log = box->AddComponent<ContactLog>();
    Steps(2);
    box->GetComponent<Rigidbody2D>()->set_velocity({8, 0});
    Steps(60);
    EXPECT_GT(box->transform()->position().x, -6.0f);
    EXPECT_EQ(log->enter, 1);
    EXPECT_EQ(log->exit, 0);
    EXPECT_EQ(log->stay, 61);
}

// A contact that begins and ends inside one fixed step (between two dispatches) must still be
// heard: a figure flung at 400 units/s crosses a 1.5-wide zone in a fraction of a step.
class ContactWithinOneStepTest : public PhysicsTest {
public:
    GameObject* Mover(Vec2 at, Vec2 velocity, float mass) {
        GameObject* mover = Make("mover");
        mover->transform()->set_position(Vec3(at, 0));
        auto* rb = mover->AddComponent<Rigidbody2D>();
        rb->set_gravity_scale(0);
        rb->set_mass(mass);
        rb->set_velocity(velocity);
        mover->AddComponent<engine::BoxCollider2D>()->set_size({0.5f, 0.5f});
        return mover;
    }
    /// Steps one at a time and returns the steps after which `log` heard anything.
    std::vector<int> StepsHeard(int count, const std::vector<ContactLog*>& logs) {
        std::vector<int> heard;
        size_t before = 0;
        for (int i = 0; i < count; ++i) {
            Steps(1);
            size_t now = 0;
            for (ContactLog* log : logs) now += log->calls.size();
            if (now != before) heard.push_back(i);
            before = now;
        }
        return heard;
    }
};

TEST_F(ContactWithinOneStepTest, AFastBodyCrossingAThinTriggerHearsOneEnterAndOneExit) {
    GameObject* zone = Make("zone");
    zone->transform()->set_position(Vec3(4, 0, 0));
    auto* box = zone->AddComponent<engine::BoxCollider2D>();
    box->set_size({1.5f, 4});
    box->set_is_trigger(true);
    auto* zone_log = zone->AddComponent<ContactLog>();
    GameObject* mover = Mover({0, 0}, {400, 0}, 1);
    auto* mover_log = mover->AddComponent<ContactLog>();

    const std::vector<int> heard = StepsHeard(3, {zone_log, mover_log});

    ASSERT_GT(mover->transform()->position().x, 8.f) << "the mover must have crossed the zone";
    EXPECT_EQ(heard.size(), 1u) << "enter and exit come out of one step";
    for (ContactLog* log : {zone_log, mover_log}) {
        EXPECT_EQ(log->trigger_enter, 1);
        EXPECT_EQ(log->trigger_stay, 0);
        EXPECT_EQ(log->trigger_exit, 1);
    }
    EXPECT_EQ(mover_log->calls,
              (std::vector<std::string>{"trigger_enter:zone", "trigger_exit:zone"}));
}

TEST_F(ContactWithinOneStepTest, ASolidBlowThatPartsInsideOneStepHearsOneEnterAndOneExit) {
    // A heavy fast block strikes a light one: they touch and part again within the sub-steps of
    // a single fixed step.
    GameObject* block = Box("block", {3, 0}, 0.05f);
    block->GetComponent<Rigidbody2D>()->set_gravity_scale(0);
    auto* block_log = block->AddComponent<ContactLog>();
    GameObject* mover = Mover({0, 0.6f}, {400, 0}, 50);
    auto* mover_log = mover->AddComponent<ContactLog>();

    const std::vector<int> heard = StepsHeard(3, {block_log, mover_log});

    EXPECT_EQ(heard.size(), 1u) << "enter and exit come out of one step";
    for (ContactLog* log : {block_log, mover_log}) {
        EXPECT_EQ(log->enter, 1);
        EXPECT_EQ(log->stay, 0);
        EXPECT_EQ(log->exit, 1);
    }
}

}  // namespace
}  // namespace physics_test

