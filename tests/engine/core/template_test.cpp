/*
 * Turns JSON templates and scene files into live game objects and checks what comes out. The tests
 * put their files into a temporary asset root with Write; then Spawn loads one as a prefab and
 * instantiates it, or the scene manager loads scenes from a build list while Frames steps the
 * engine. Gadget holds the field kinds under test, so parsed values, resolved references and wired
 * calls can be read straight off the component. Problems are gathered in an AssetErrors, whose
 * messages the tests read. Component types have to be registered and the asset root set before a
 * file is loaded, which SetUp does.
 */
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/assets.h"
#include "engine/core/component_registry.h"
#include "engine/core/prefab.h"
#include "engine/core/scene_manager.h"
#include "tests/support/engine_test.h"

namespace {

using engine::GameObject;
using engine::Ref;

// The gap between 0 and 3 gives the name table something to prove: taking Angry for its position
// in the list, 1, would fail the comparison with Mood::Angry.
enum class Mood { Calm = 0, Angry = 3 };

}  // namespace

// These are the texts a file may use for a Mood. A text outside the list, such as "Sleepy", is
// reported as "is not a Mood".
ENGINE_ENUM_NAMES(Mood, {"Calm", 0}, {"Angry", 3})

namespace {

// A plain value with its own Fields, not a component. Lists of it are read element by element, so
// an error can carry the index, as in Gadget.entries[0].label. A key left out keeps the default:
// the robot's entry "b" gives no count.
struct Entry {
    std::string label;
    int count = 0;
    void Fields(engine::FieldVisitor& v) {
        v("label", label);
        v("count", count);
    }
};

// Its defaults differ from the values in kRobot, so a field the loader skipped shows up as a
// failed comparison.
class Gadget : public engine::Component {
    ENGINE_COMPONENT(Gadget)

public:
    float speed = 1;
    bool armed = false;
    std::string title;
    engine::Vec3 offset{0};
    engine::Color tint;
    Mood mood = Mood::Calm;
    // Files write references as object paths. The field's type decides what is taken from the
    // object found there: its Transform here, its Gadget for partner, the object itself for
    // points.
    Ref<engine::Transform> head;
    Ref<Gadget> partner;
    std::vector<Ref<GameObject>> points;
    std::vector<Entry> entries;
    engine::Event on_fire;
    int fired = 0;
    // Tells three cases apart: -1 means Awake did not run, 1 means it ran before the file's speed
    // was stored, and the file's own number means the order was right.
    float speed_at_awake = -1;

    // The names passed here are the keys a file may use; another key, such as "sped", is an
    // unknown field. fired and speed_at_awake are left out because they record what happened at
    // run time.
    void Fields(engine::FieldVisitor& v) override {
        v("speed", speed);
        v("armed", armed);
        v("title", title);
        v("offset", offset);
        v("tint", tint);
        v("mood", mood);
        v("head", head);
        v("partner", partner);
        v("points", points);
        v("entries", entries);
        v("on_fire", on_fire);
    }
    // "Fire" is the name an on_fire entry gives as its action. The lambda captures this, so each
    // Gadget counts its own calls, which lets the tests tell which object a wired call reached.
    void Actions(engine::ActionVisitor& a) override {
        a("Fire", [this] { ++fired; });
    }
    void Awake() override { speed_at_awake = speed; }
};

/// Leaves an object behind when it dies (an effect spawned by a dying hazard).
class Litter : public engine::Component {
    ENGINE_COMPONENT(Litter)

public:
    // Static, so a test can still ask about the litter once the component that made it is gone. It
    // also outlives a single test, hence the reset before use.
    static inline Ref<GameObject> left;
    // Runs in the middle of destruction and adds a new object to the current world, the awkward
    // moment that ObjectsMadeWhileAnOldSceneDiesGoWithIt is built on.
    void OnDestroy() override { left = engine::World::current()->CreateGameObject("litter"); }
};

// Gives each test an empty asset directory of its own and the two component types above.
class TemplateTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::ComponentRegistry::Register<Gadget>();
        engine::ComponentRegistry::Register<Litter>();
        // The process id and the test name keep test processes that run side by side from writing
        // into, or deleting, each other's files.
        root_ = std::filesystem::temp_directory_path() /
                ("rideduzu_templates_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root_);
        engine::Assets::SetRoot(root_);
    }
    void TearDown() override {
        // The asset root is global state, so it is put back before the directory it points to is
        // removed.
        engine::Assets::SetRoot("assets");
        std::filesystem::remove_all(root_);
        EngineTest::TearDown();
    }
    // Creates missing parent directories, so paths such as "scenes/a.json" work. The stream is a
    // temporary that closes at the end of its statement, so the text is on disk before the cache
    // is cleared. Clearing matters because tests rewrite the same name in a loop and would
    // otherwise risk getting the previous case's asset.
    void Write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories((root_ / path).parent_path());
        std::ofstream(root_ / path) << text;
        engine::Assets::ClearCache();
    }
    // Returns null when the file cannot be loaded. A non-null result does not mean success by
    // itself, since instantiating reports into the same errors; callers check errors before using
    // the object.
    GameObject* Spawn(const std::string& path, engine::AssetErrors& errors) {
        auto prefab = engine::Assets::Load<engine::Prefab>(path, errors);
        return prefab ? prefab->Instantiate(nullptr, &errors) : nullptr;
    }
    std::filesystem::path root_;
};

// Paths count from the file's root object, and "." is that root. The root's Gadget refers to
// "body" and "body/head", which the file describes further down, so its references need the whole
// tree. Both robot and body carry a Gadget, with speeds 4.5 and 7, so a reference or call that
// lands on the wrong one is noticed.
const char* kRobot = R"({
  "name": "robot", "tag": "Player",
  "transform": { "position": [1, 2], "rotation": 90, "scale": 2 },
  "components": [
    { "type": "Gadget", "speed": 4.5, "armed": true, "title": "R1", "offset": [1, 2, 3],
      "tint": "#ff000080", "mood": "Angry", "head": "body/head", "partner": "body",
      "points": [".", "body/head"],
      "entries": [ { "label": "a", "count": 2 }, { "label": "b" } ],
      "on_fire": [ { "target": "body", "component": "Gadget", "action": "Fire" } ] }
  ],
  "children": [
    { "name": "body", "components": [ { "type": "Gadget", "speed": 7 } ],
      "children": [ { "name": "head", "active": false } ] }
  ]
})";

TEST_F(TemplateTest, InstantiateSetsEveryFieldKindBeforeAwake) {
    Write("robot.json", kRobot);
    engine::AssetErrors errors;
    GameObject* robot = Spawn("robot.json", errors);
    // The message argument is evaluated only when the assertion fails, so front() is not called on
    // an empty list.
    ASSERT_TRUE(errors.empty()) << errors.messages().front();
    auto* g = robot->GetComponent<Gadget>();
    EXPECT_EQ(g->speed_at_awake, 4.5f);
    EXPECT_TRUE(g->armed);
    EXPECT_EQ(g->title, "R1");
    EXPECT_EQ(g->offset, engine::Vec3(1, 2, 3));
    // The last pair of digits in "#ff000080" is alpha: hex 80 is 128, and 128 / 255 is about
    // 0.502.
    EXPECT_NEAR(g->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(g->mood, Mood::Angry);
    GameObject* body = robot->transform()->Find("body")->game_object();
    EXPECT_EQ(g->head.get(), body->transform()->Find("head"));
    EXPECT_EQ(g->partner.get(), body->GetComponent<Gadget>());
    ASSERT_EQ(g->points.size(), 2u);
    EXPECT_EQ(g->points[0].get(), robot);
    ASSERT_EQ(g->entries.size(), 2u);
    EXPECT_EQ(g->entries[0].count, 2);
    EXPECT_EQ(g->entries[1].label, "b");
    EXPECT_EQ(robot->tag(), "Player");
    // The file gives two numbers for the position, so z stays 0.
    EXPECT_EQ(robot->transform()->local_position(), engine::Vec3(1, 2, 0));
    // head is inactive, yet the reference to it resolves: looking up a path does not skip inactive
    // objects.
    EXPECT_FALSE(g->head->game_object()->active_self());
    // The call is wired to body, so body's counter moves and not that of the Gadget holding the
    // event.
    g->on_fire.Invoke();
    EXPECT_EQ(body->GetComponent<Gadget>()->fired, 1);
}

TEST_F(TemplateTest, NestedTemplatesTakeOverridesAndAdditions) {
    Write("robot.json", kRobot);
    // In "override", the key "Gadget" means the component on the template's root, while "body" and
    // "body/head" are paths to objects inside it. "children" adds to the template's own children
    // instead of replacing them.
    Write("level.json", R"({
      "children": [
        { "template": "robot.json", "name": "robot_2", "transform": { "position": [9, 0] },
          "override": { "Gadget": { "speed": 11 }, "body": { "Gadget": { "speed": 12 } },
                        "body/head": { "active": true } },
          "children": [ { "name": "extra" } ] },
        { "name": "watcher", "components": [ { "type": "Gadget", "partner": "robot_2/body" } ] }
      ]
    })");
    engine::AssetErrors errors;
    GameObject* level = Spawn("level.json", errors);
    ASSERT_TRUE(errors.empty()) << errors.messages().front();
    // The file has no "name", so the root takes the file's name without its extension.
    EXPECT_EQ(level->name(), "level");
    GameObject* robot = level->transform()->Find("robot_2")->game_object();
    EXPECT_EQ(robot->GetComponent<Gadget>()->speed, 11);
    // Transforms merge key by key: position comes from the level as (9, 0), while the scale of 2
    // checked next still comes from robot.json.
    EXPECT_EQ(robot->transform()->local_position(), engine::Vec3(9, 0, 0));
    EXPECT_EQ(robot->transform()->local_scale(), engine::Vec3(2));
    GameObject* body = robot->transform()->Find("body")->game_object();
    EXPECT_EQ(body->GetComponent<Gadget>()->speed, 12);
    EXPECT_TRUE(body->transform()->Find("head")->game_object()->active_self());
    EXPECT_NE(robot->transform()->Find("extra"), nullptr);
    // The nested template's own references still point inside its copy.
    EXPECT_EQ(robot->GetComponent<Gadget>()->partner.get(), body->GetComponent<Gadget>());
    // The path "robot_2/body" counts from the level's root. Taken from watcher itself it would
    // find nothing, because robot_2 is its sibling and not its child.
    auto* watcher = level->transform()->Find("watcher")->game_object()->GetComponent<Gadget>();
    EXPECT_EQ(watcher->partner.get(), body->GetComponent<Gadget>());
}

TEST_F(TemplateTest, ErrorsNameTheFileTheObjectAndTheField) {
    struct ErrorCase {
        const char* json;
        // A fragment looked for in all messages of the case, so a case may report more than one
        // problem and in any order.
        const char* want;
    };
    // The numbers sit just past a limit. 1e39 exceeds a float's maximum of about 3.4e38, and
    // 9999999999 exceeds a 32-bit int's 2147483647. 4294967296 is 2^32, which would wrap to layer
    // 0 if cut to 32 bits. 1e400 does not even fit a double, so the parser refuses it. Indentation
    // inside the raw strings counts: in the 1e400 case 14 spaces and the key with its colon and
    // space fill 23 columns, so the number starts at column 24. Reindenting that line changes the
    // expected text.
    const ErrorCase cases[] = {
        {R"({"children": [{"name": "arm", "components": [{"type": "Gadget", "speed": "fast"}]}]})",
         "bad.json: arm: Gadget.speed: expected a number"},
        {R"({"components": [{"type": "Gadget", "sped": 1}]})", "bad.json: Gadget.sped: unknown field"},
        {R"({"components": [{"type": "Gizmo"}]})", "unknown component type 'Gizmo'"},
        {R"({"components": [{"type": "Gadget", "head": "nope/none"}]})",
         "bad.json: Gadget.head: no object at path 'nope/none'"},
        {R"({"components": [{"type": "Gadget", "mood": "Sleepy"}]})", "'Sleepy' is not a Mood"},
        {R"({"components": [{"type": "Gadget", "entries": [{"label": 3}]}]})",
         "Gadget.entries[0].label: expected a text"},
        {R"({"components": [{"type": "Gadget", "on_fire": [{"target": ".", "component": "Gadget", "action": "Explode"}]}]})",
         "Gadget has no action 'Explode'"},
        {R"({"children": [{"template": "missing.json"}]})", "missing.json: missing file"},
        {R"({"children": [{"template": "bad.json"}]})", "'bad.json' includes itself"},
        {R"({"components": [ )", "bad.json: invalid JSON"},
        {R"({"children": [{"template": "parts/left.json", "override": {"Gadget": {"sped": 1}}}]})",
         "bad.json: arm: Gadget.sped: unknown field"},
        {R"({"children": [{"template": "parts/left.json", "children": [
              {"name": "hand", "components": [{"type": "Gadget", "armed": 1}]}]}]})",
         "bad.json: arm/hand: Gadget.armed: expected true or false"},
        // Numbers past their type's range, and values nested too deep to print or walk.
        {R"({"components": [{"type": "Gadget", "speed": 1e39}]})",
         "bad.json: Gadget.speed: 1e+39 is past the range of a number"},
        {R"({"components": [{"type": "Gadget", "entries": [{"count": 9999999999}]}]})",
         "Gadget.entries[0].count: 9999999999 is past the range of a whole number"},
        {R"({"components": [{"type": "Gadget",
              "speed": 1e400}]})", "bad.json: invalid JSON: line 2, column 24: number overflow parsing '1e400'"},
        {R"({"components": [{"type": "Gadget", "speed": [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}]})",
         "Gadget.speed: expected a number, found a list [[[["},
        {R"({"transform": {"rotation": 1e39, "scale": [1, 1e39]}})", "bad.json: transform.rotation: expected degrees"},
        {R"({"layer": 4294967296})", "bad.json: layer: unknown layer 4294967296"},
    };
    // A template whose root calls itself "arm", not after its file.
    Write("parts/left.json", R"({"name": "arm", "components": [{"type": "Gadget"}]})");
    // The cases share the name bad.json, which the self-including case and the expected messages
    // rely on. parts/left.json stays on disk for the whole loop.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        Write("bad.json", c.json);
        engine::AssetErrors errors;
        // The returned object is ignored, because the messages are the subject here, whether or
        // not something was built.
        Spawn("bad.json", errors);
        // Guards the front() call below. As a fatal assertion it ends the whole test, so the cases
        // after a silent one are not run.
        ASSERT_FALSE(errors.empty());
        bool found = false;
        for (const auto& m : errors.messages()) found = found || m.find(c.want) != std::string::npos;
        EXPECT_TRUE(found) << "got: " << errors.messages().front();
        // Checked on each message of the case and not just the matching one, so no other message
        // can carry a long dump of the value.
        for (const auto& m : errors.messages()) EXPECT_LT(m.size(), 200u) << "a message shows a prefix, not the value";
    }
}

TEST_F(TemplateTest, NestingPastTheCapIsOneErrorNotAStackOverflow) {
    // Deep enough that code recursing once per level could exhaust the stack; the parser has to
    // stop long before the end.
    const std::string deep(50000, '[');
    Write("deep.json", R"({"components": [{"type": "Gadget", "speed": )" + deep + std::string(50000, ']') + "}]}");
    engine::AssetErrors errors;
    // The file is refused as invalid JSON, so there is no prefab and nothing is instantiated,
    // unlike a bad field in a readable file.
    EXPECT_EQ(Spawn("deep.json", errors), nullptr);
    ASSERT_EQ(errors.messages().size(), 1u);
    // The text before the brackets is 44 characters long, so column 170 is the 126th bracket.
    // Three levels are already open there (object, list, component), which makes it level 129, the
    // first past 128.
    EXPECT_NE(errors.messages()[0].find("deep.json: invalid JSON: line 1, column 170: nested more than 128"),
              std::string::npos)
        << errors.messages()[0];
}

TEST_F(TemplateTest, AVariantsOverridesReplaceTheTemplatesReferencesAndWiredCalls) {
    struct OverrideCase {
        const char* name;
        const char* override_fields;  // the Gadget override of robot "r", paths from the level
        // A std::function and not a plain function pointer, since several checks capture body_of.
        // They hold it by reference, so it must be declared before the table and outlive it.
        std::function<void(GameObject* r)> check;
    };
    auto body_of = [](GameObject* r) { return r->transform()->Find("body")->game_object(); };
    const OverrideCase cases[] = {
        {"a reference set to null stays null", R"({"head": null})",
         [](GameObject* r) {
             auto* g = r->GetComponent<Gadget>();
             // An explicit null is a value and clears the reference. partner is not mentioned in
             // the override, so it keeps the template's target.
             EXPECT_FALSE(g->head);
             EXPECT_TRUE(g->partner);
         }},
        {"a longer list of references", R"({"points": ["r/body", "r", "r/body/head", "r/body"]})",
         [&](GameObject* r) {
             const auto& points = r->GetComponent<Gadget>()->points;
             // The template's list has two entries. Four in the file's order, with r/body twice,
             // show that the list is replaced as a whole and that duplicates are kept.
             ASSERT_EQ(points.size(), 4u);
             EXPECT_EQ(points[0].get(), body_of(r));
             EXPECT_EQ(points[1].get(), r);
             EXPECT_EQ(points[2].get(), r->transform()->Find("body/head")->game_object());
             EXPECT_EQ(points[3].get(), body_of(r));
         }},
        {"a shorter list of references", R"({"points": ["r/body"]})",
         [&](GameObject* r) {
             const auto& points = r->GetComponent<Gadget>()->points;
             // The template's second entry must not linger behind the single new one.
             ASSERT_EQ(points.size(), 1u);
             EXPECT_EQ(points[0].get(), body_of(r));
         }},
        {"wired calls to another target",
         R"({"on_fire": [{"target": "r", "component": "Gadget", "action": "Fire"}]})",
         [&](GameObject* r) {
             r->GetComponent<Gadget>()->on_fire.Invoke();
             EXPECT_EQ(r->GetComponent<Gadget>()->fired, 1);
             // Zero here shows that the template's call to body was replaced; had the new call
             // been appended, both counters would read 1.
             EXPECT_EQ(body_of(r)->GetComponent<Gadget>()->fired, 0);
         }},
        {"untouched fields keep the template's", R"({"speed": 3})",
         [&](GameObject* r) {
             auto* g = r->GetComponent<Gadget>();
             ASSERT_EQ(g->points.size(), 2u);
             // The template wrote "." for this entry. It still means the robot's own root after
             // nesting, not the level's.
             EXPECT_EQ(g->points[0].get(), r);
             EXPECT_EQ(g->head.get(), r->transform()->Find("body/head"));
             g->on_fire.Invoke();
             EXPECT_EQ(body_of(r)->GetComponent<Gadget>()->fired, 1);
         }},
    };
    Write("robot.json", kRobot);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Splices the case's fields into a level that holds one robot named "r". The name is what
        // the override paths start with.
        Write("level.json", std::string(R"({"children": [{"template": "robot.json", "name": "r",
            "override": {"Gadget": )") + c.override_fields + "}}]}");
        engine::AssetErrors errors;
        // Levels from earlier cases stay in the world, so each check starts from its own level and
        // not from a search by name across the world.
        GameObject* level = Spawn("level.json", errors);
        ASSERT_TRUE(errors.empty()) << errors.messages().front();
        c.check(level->transform()->Find("r")->game_object());
    }
}

TEST_F(TemplateTest, CopiesOfLiveObjectsPointIntoTheCopy) {
    Write("robot.json", kRobot);
    engine::AssetErrors errors;
    GameObject* robot = Spawn("robot.json", errors);
    GameObject* outside = Make("outside");
    // Adds a reference that leaves the robot's tree, as a contrast to the two that stay inside it.
    robot->GetComponent<Gadget>()->points.push_back(outside);
    // Differs from the 4.5 in the file, so the copy is shown to come from the live object and not
    // from its template.
    robot->GetComponent<Gadget>()->speed = 99;

    GameObject* copy = engine::Instantiate(robot);
    auto* g = copy->GetComponent<Gadget>();
    EXPECT_NE(copy, robot);
    EXPECT_EQ(g->speed, 99);
    EXPECT_EQ(g->head.get(), copy->transform()->Find("body/head"));
    ASSERT_EQ(g->points.size(), 3u);
    // References into the copied tree are moved to the matching object in the copy; the one to
    // outside, checked next, keeps its target.
    EXPECT_EQ(g->points[0].get(), copy);
    EXPECT_EQ(g->points[2].get(), outside);
    g->on_fire.Invoke();
    // The wired call follows the same rule: the copy's body counts it and the original's stays at
    // 0.
    EXPECT_EQ(copy->transform()->Find("body")->game_object()->GetComponent<Gadget>()->fired, 1);
    EXPECT_EQ(robot->transform()->Find("body")->game_object()->GetComponent<Gadget>()->fired, 0);
}

TEST_F(TemplateTest, BackgroundSceneLoadHoldsAtNinetyPercentUntilAllowed) {
    Write("scenes/a.json", R"({"name": "A", "objects": [{"name": "old", "components": [{"type": "Gadget"}]}]})");
    Write("scenes/b.json", R"({"name": "B", "objects": [
        {"name": "one", "components": [{"type": "Gadget", "partner": "/two"}]},
        {"name": "two", "components": [{"type": "Gadget"}]},
        {"name": "three"}]})");
    auto& scenes = engine().scenes();
    scenes.SetBuildList({"scenes/a.json", "scenes/b.json"});
    scenes.LoadSceneNow(0);
    // A Ref turns empty when its object is destroyed, so it can be tested after the switch, where
    // a raw pointer would dangle.
    Ref<GameObject> old(GameObject::Find("old"));
    GameObject* keeper = Make("keeper");
    // Exempts keeper from the scene switch, which is why comparing its raw pointer at the end is
    // valid.
    engine::DontDestroyOnLoad(keeper);

    auto op = scenes.LoadSceneAsync(1);
    // Has to be set before the next frame runs, or the load could finish and switch scenes by
    // itself.
    op->allow_scene_activation = false;
    std::vector<float> progress;
    // Six frames are more than the load needs to read the file and build its three objects, so the
    // last sample shows it waiting and not still working.
    for (int i = 0; i < 6; ++i) {
        Frames(1);
        progress.push_back(op->progress);
    }
    EXPECT_LT(progress.front(), 0.9f);
    EXPECT_FLOAT_EQ(progress.back(), 0.9f);
    EXPECT_FALSE(op->is_done);
    EXPECT_TRUE(old);
    // The new scene's objects may be built by now, but a search by name must not find them until
    // the scene is activated.
    EXPECT_EQ(GameObject::Find("one"), nullptr);

    op->allow_scene_activation = true;
    Frames(1);
    EXPECT_TRUE(op->is_done);
    EXPECT_FALSE(old);
    EXPECT_EQ(scenes.active_scene_index(), 1);
    GameObject* one = GameObject::Find("one");
    ASSERT_NE(one, nullptr);
    // "/two" starts from the scene's top-level objects, and it resolves although two comes after
    // one in the file.
    EXPECT_EQ(one->GetComponent<Gadget>()->partner.get(), GameObject::Find("two")->GetComponent<Gadget>());
    EXPECT_EQ(GameObject::Find("keeper"), keeper);
}

TEST_F(TemplateTest, ObjectsMadeWhileAnOldSceneDiesGoWithIt) {
    Write("scenes/a.json", R"({"name": "A", "objects": [
        {"name": "hazard", "components": [{"type": "Litter"}]}]})");
    Write("scenes/b.json", R"({"name": "B", "objects": [{"name": "fresh"}]})");
    auto& scenes = engine().scenes();
    scenes.SetBuildList({"scenes/a.json", "scenes/b.json"});
    scenes.LoadSceneNow(0);
    // Clears what an earlier use of the static may have left, so the check below speaks about this
    // load.
    Litter::left.reset();
    scenes.LoadSceneNow(1);
    EXPECT_FALSE(Litter::left);
    EXPECT_EQ(GameObject::Find("litter"), nullptr);
    // The one object is fresh. The hazard and the litter it made while dying are both gone, so
    // destruction has to cover objects added while it runs.
    EXPECT_EQ(world().object_count(), 1u);
    // Steps the new scene once, so trouble left over from the destroyed objects would surface
    // inside this test.
    Frames(1);
}

TEST_F(TemplateTest, ANewerLoadDropsAHalfBuiltBackgroundLoad) {
    Write("scenes/a.json", R"({"name": "A", "objects": [{"name": "old"}]})");
    Write("scenes/b.json",
          R"({"name": "B", "objects": [{"name": "one"}, {"name": "two"}, {"name": "three"}]})");
    auto& scenes = engine().scenes();
    scenes.SetBuildList({"scenes/a.json", "scenes/b.json"});
    scenes.LoadSceneNow(0);
    auto op = scenes.LoadSceneAsync(1);
    Frames(2);  // the file is read and its first object built
    // These two assertions pin the state the test needs: the load has begun but has not finished.
    // Without them a faster or slower loader would make the test pass without testing anything.
    ASSERT_GT(op->progress, 0.0f);
    ASSERT_FALSE(op->is_done);
    scenes.LoadScene(0);
    Frames(1);
    EXPECT_EQ(scenes.active_scene_index(), 0);
    EXPECT_EQ(world().object_count(), 1u);  // the new "old", nothing of B
    // Gives a load that was not really dropped enough frames to finish and add its objects, which
    // would raise the count above 1.
    Frames(5);
    EXPECT_EQ(world().object_count(), 1u);
}

}  // namespace
