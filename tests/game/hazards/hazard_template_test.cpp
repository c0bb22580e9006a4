/*
 * Feeds small, deliberately faulty hazard templates to the template builder and checks that the
 * errors it collects say where the fault is. A table holds one fault per row, and a single
 * parameterized test body runs once for each row. Each run parses the row's JSON, builds it,
 * finishes the builder and only then searches the collected messages, so an error reported by
 * either call counts. Two macros supply a bow and a wall trap that rows alter by splicing in extra
 * fields.
 */
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/prefab.h"
#include "engine/core/world.h"
#include "tests/support_game/game_test.h"

namespace {

struct BadTemplateCase {
    const char* name;
    const char* json;
    // Matched as a plain substring, so "bow: Bow.shot_pos" would also be found inside "stand/bow:
    // Bow.shot_pos"; give the full object path where the nesting matters.
    const char* want;
};

class HazardTemplateErrorTest : public testing_support::GameTest,
                                public testing::WithParamInterface<BadTemplateCase> {};

TEST_P(HazardTemplateErrorTest, NamesFileObjectAndField) {
    const BadTemplateCase& c = GetParam();
    engine::AssetErrors found;
    engine::TemplateBuilder builder(found);
    // The JSON comes from the row, and the path passed here is the one the messages must quote. A
    // row has to be well-formed JSON, because parse throws on a syntax error before the builder
    // runs.
    engine::GameObject* root = builder.Build(nlohmann::json::parse(c.json), "templates/hazards/bad.json");
    builder.Finish();
    bool named = false;
    // Both strings must occur in the same message; the file in one and the field in another does
    // not pass. Additional messages are tolerated.
    for (const auto& m : found.messages()) {
        named = named || (m.find("templates/hazards/bad.json") != std::string::npos &&
                          m.find(c.want) != std::string::npos);
    }
    EXPECT_TRUE(named) << "wanted \"" << c.want << "\", got " << found.messages().size()
                       << " message(s)" << (found.messages().empty() ? "" : ": " + found.messages().front());
    // Build can hand back null for a faulty template, hence the guard.
    if (root) engine::World::current()->DestroyImmediate(root);
}

// The argument must be a string literal starting with a comma, since it is joined to the text at
// compile time. Repeating a key overrides the earlier one, because the parser keeps the last
// value: BowArrowMissing replaces arrow.json with no_such_arrow.json this way.
#define BOW(fields) \
    R"({"name": "stand", "children": [{"name": "bow", "children": [{"name": "muzzle"}], "components": [{"type": "Bow", "spawn_template": "templates/hazards/arrow.json", "shot_pos": "bow/muzzle")" fields "}]}]}"
#define WALL(fields) \
    R"({"name": "trap", "components": [{"type": "BoxCollider2D", "is_trigger": true}, {"type": "WallArrow", "spawn_template": "templates/hazards/arrow.json", "is_hor": false)" fields "}]}"

const BadTemplateCase kBadTemplates[] = {
    {"BowWithoutArrow", R"({"name": "stand", "children": [{"name": "bow", "components": [{"type": "Bow", "shot_pos": "bow"}]}]})",
     "stand/bow: Bow.spawn_template"},
    {"BowArrowMissing", BOW(R"(, "spawn_template": "templates/hazards/no_such_arrow.json")"), "no_such_arrow.json"},
    {"BowNoVolleys", BOW(R"(, "bullet_count": 0)"), "stand/bow: Bow.bullet_count"},
    {"BowNegativeLine", BOW(R"(, "bullet_line": -2)"), "stand/bow: Bow.bullet_line"},
    {"BowEmptyPool", BOW(R"(, "pool_size": 0)"), "stand/bow: Bow.pool_size"},
    {"BowNoMuzzle", R"({"name": "bow", "components": [{"type": "Bow", "spawn_template": "templates/hazards/arrow.json"}]})",
     "bow: Bow.shot_pos"},
    {"WallNoArrows", WALL(R"(, "count": 0)"), "trap: WallArrow.count"},
    {"WallEmptyPool", WALL(R"(, "pool_size": -1)"), "trap: WallArrow.pool_size"},
    {"WallWithoutArrow", R"({"name": "trap", "components": [{"type": "BoxCollider2D", "is_trigger": true}, {"type": "WallArrow", "is_hor": false}]})",
     "trap: WallArrow.spawn_template"},
    {"HorizontalWallWithoutPosts", WALL(R"(, "is_hor": true)"), "trap: WallArrow.left"},
    {"BombNegativeRadius", R"({"name": "bomb", "components": [{"type": "BombReactiveForce", "radius_effect": -1, "par": "."}]})",
     "bomb: BombReactiveForce.radius_effect"},
    {"BombZeroLifeTime", R"({"name": "bomb", "components": [{"type": "BombReactiveForce", "life_time": 0, "par": "."}]})",
     "bomb: BombReactiveForce.life_time"},
    {"BombWithoutEffect", R"({"name": "bomb", "components": [{"type": "BombReactiveForce"}]})",
     "bomb: BombReactiveForce.par"},
    {"TimedBombZeroFuse", R"({"name": "bomb", "components": [{"type": "Bomb", "duration": 0, "par": "."}]})",
     "bomb: Bomb.duration"},
    {"TimedBombWithoutEffect", R"({"name": "bomb", "components": [{"type": "Bomb"}]})", "bomb: Bomb.par"},
    {"MissileWithoutEffect", R"({"name": "missile", "components": [{"type": "Rigidbody2D"}, {"type": "MissingHome"}]})",
     "missile: MissingHome.par"},
    {"MeteorWithoutEffect", R"({"name": "meteor", "components": [{"type": "Rigidbody2D"}, {"type": "Meteorit"}]})",
     "meteor: Meteorit.par"},
    {"ShowerNegativeCount", R"({"name": "shower", "components": [{"type": "MeteoritControl", "spawn_template": "templates/hazards/meteor.json", "count": -1}]})",
     "shower: MeteoritControl.count"},
    {"ShowerWithoutMeteor", R"({"name": "shower", "components": [{"type": "MeteoritControl"}]})",
     "shower: MeteoritControl.spawn_template"},
    {"ArrowWithoutBody", R"({"name": "arrow", "components": [{"type": "BoxCollider2D"}, {"type": "Arrow"}]})",
     "arrow: Arrow.rig"},
};
// Row names become test name suffixes, as in NamesFileObjectAndField/BowNoVolleys, so they must be
// unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Hazards, HazardTemplateErrorTest, testing::ValuesIn(kBadTemplates),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
