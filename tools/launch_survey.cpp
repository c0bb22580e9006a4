// Launch survey: every level, every launch point on foot and every vehicle, launched at full
// gauge (or the gauge given) in the real game, headless, on the manual clock. For each run it
// reports how far the figure's joints came apart and for how long, how deep any segment sank
// below the terrain line, whether the figure came to rest on the level's geometry, and the
// score. Prints one Markdown table row per run and exits 1 when any row breaks a limit:
//   a joint gap above 0.3 units for longer than 0.1 s of real time;
//   a segment resting more than 0.1 units below the terrain line;
//   a figure that ends its run anywhere but at rest inside the level.
//
//   launch_survey [--levels 0,1,..] [--foot 0..8 launch points] [--vehicles 0..16]
//                 [--gauge 1] [--seed 1] [--trace 1: every frame with a wide gap, on stderr]

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/statics.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/edge_collider_2d.h"
#include "engine/physics/joint_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/platform/fake_device.h"
#include "engine/platform/memory_store.h"
#include "engine/ui/image.h"
#include "game/data/scene_enum.h"
#include "game/hazards/stick_vehicle.h"
#include "game/run/bone.h"
#include "game/run/ingame_popup.h"
#include "game/run/stickman.h"
#include "game/scenes/game_engine.h"
#include "game/screens/level_popup.h"
#include "game/screens/ui_controller.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr float kGapLimit = 0.3f;
constexpr float kGapLongest = 0.1f;
constexpr float kRestDepthLimit = 0.1f;
constexpr float kRunLimitSeconds = 40;

const char* const kVehicleNames[] = {"foot",    "bed",       "shop_cart",    "chair",
                                     "scooter", "skate",     "table",        "bike",
                                     "bike_vip", "rocket",   "motobike",     "motobike_vip",
                                     "rocketcar", "truck",   "truck_vip",    "rockettruck",
                                     "deadtruck"};

struct Options {
    std::vector<int> levels{0, 1, 2, 3, 4, 5};
    int foot_points = 8;
    int vehicles = 16;
    float gauge = 1;
    std::uint32_t seed = 1;
    bool trace = false;
};

struct Row {
    int level = 0;
    int vehicle = 0;
    int point = 0;
    float max_gap = 0;
    float gap_longest = 0;  // real seconds above kGapLimit, longest stretch
    float max_depth = 0;    // deepest segment point below the terrain line, any time
    float rest_depth = 0;   // the same at the end of the run
    bool ended = false;
    bool inside = false;
    std::string why;  // what keeps a run from counting as at rest inside the level
    float end_x = 0, end_y = 0;
    float peak_y = -1e9f, min_x = 1e9f, max_x = -1e9f;
    float score = 0;
};

// The level's terrain line in world space: the points of its ground edge collider.
std::vector<engine::Vec2> TerrainLine() {
    std::vector<engine::Vec2> line;
    for (engine::GameObject* ground : engine::GameObject::FindGameObjectsWithTag("ground")) {
        auto* edge = ground->GetComponent<engine::EdgeCollider2D>();
        if (!edge) continue;
        const engine::Mat4& m = ground->transform()->local_to_world();
        for (const engine::Vec2& p : edge->points()) line.emplace_back(m * engine::Vec4(p, 0, 1));
        break;
    }
    // Ground written right to left (one-sided) reads the same left to right.
    if (line.size() > 1 && line.front().x > line.back().x) std::reverse(line.begin(), line.end());
    return line;
}

// How far `p` lies inside the ground under the terrain line (0 when above it or off its ends).
// The line runs left to right with vertical steps; the ground is below it.
float DepthBelow(const std::vector<engine::Vec2>& line, engine::Vec2 p) {
    if (line.size() < 2 || p.x < line.front().x || p.x > line.back().x) return 0;
    float surface = -1e9f;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const engine::Vec2 a = line[i], b = line[i + 1];
        if (p.x < a.x || p.x > b.x || b.x - a.x < 1e-3f) continue;
        const float t = (p.x - a.x) / (b.x - a.x);
        surface = std::max(surface, a.y + (b.y - a.y) * t);
    }
    if (surface < -1e8f || p.y >= surface) return 0;
    // Inside: the distance to the nearest part of the line, steps included.
    float nearest = 1e9f;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const engine::Vec2 a = line[i], ab = line[i + 1] - a;
        const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-9f), 0.0f,
                                   1.0f);
        nearest = std::min(nearest, glm::length(p - (a + ab * t)));
    }
    return nearest;
}

// The two ends of each simulated segment's collider (the segments are thin boxes), in world
// space.
void SegmentEnds(game::Stickman& figure, std::vector<engine::Vec2>& out) {
    out.clear();
    for (engine::Transform* segment : figure.Segments()) {
        if (!segment) continue;
        // A rider seated as a fixed picture has its colliders off: it is part of the
        // vehicle's picture, not a body that could sink into anything.
        auto* box = segment->GetComponent<engine::BoxCollider2D>();
        if (!box || !box->enabled()) continue;
        const engine::Vec2 half = box->size() * 0.5f;
        const engine::Vec2 axis = half.x > half.y ? engine::Vec2(half.x, 0) : engine::Vec2(0, half.y);
        const engine::Mat4& m = segment->local_to_world();
        out.emplace_back(m * engine::Vec4(box->offset() + axis, 0, 1));
        out.emplace_back(m * engine::Vec4(box->offset() - axis, 0, 1));
    }
}

// The widest gap of the figure's own joints: own anchor against the connected body's anchor.
float WidestGap(game::Stickman& figure, std::string* where = nullptr) {
    float widest = 0;
    for (engine::Joint2D* joint : figure.game_object()->GetComponentsInChildren<engine::Joint2D>()) {
        engine::Rigidbody2D* other = joint->connected_body();
        if (!other || !joint->is_active()) continue;
        const engine::Vec2 a(joint->transform()->local_to_world() *
                             engine::Vec4(joint->anchor(), 0, 1));
        const engine::Vec2 b(other->transform()->local_to_world() *
                             engine::Vec4(joint->connected_anchor(), 0, 1));
        const float gap = glm::length(a - b);
        if (gap > widest) {
            widest = gap;
            if (where) *where = joint->game_object()->name();
        }
    }
    return widest;
}

std::unique_ptr<engine::Engine> MakeEngine(std::uint32_t seed) {
    engine::ResetStatics();
    engine::Log::SetQuiet(true);
    engine::Assets::SetRoot("assets");
    game::GameEngineOptions options;
    options.headless = true;
    options.draw = false;
    options.store = std::make_unique<engine::MemoryStore>();
    options.device = std::make_unique<engine::FakeDevice>();
    engine::AssetErrors errors;
    auto e = game::BuildGameEngine(options, errors);
    for (const auto& m : errors.messages()) std::fprintf(stderr, "%s\n", m.c_str());
    engine::Random::Seed(seed);
    return e;
}

Row Survey(int level, int vehicle, int point, const Options& options) {
    Row row;
    row.level = level;
    row.vehicle = vehicle;
    row.point = point;
    auto e = MakeEngine(options.seed);
    e->scenes().LoadSceneNow(static_cast<int>(game::SceneEnum::Home));
    e->RunSeconds(1.1, kFrame);
    game::UIController* ui = game::UIController::instace.get();
    if (!ui || !ui->LevelPopup || !ui->IngamePopup) {
        std::fprintf(stderr, "level %d: the home scene has no controller or screens\n", level);
        return row;
    }
    ui->set_vehicle_use(vehicle);
    ui->LevelPopup->PlayLevel(level);
    e->RunSeconds(1.5, kFrame);  // the level is built, the rider seated, the arrows up
    game::IngamePopup* hud = ui->IngamePopup.get();
    if (vehicle == 0) {
        for (int i = 0; i < point; ++i) hud->BtnNextPose();
        e->RunSeconds(0.3, kFrame);  // the launch point is taken 0.1 s after the pose
    }
    game::Stickman* figure = game::Stickman::instance.get();
    if (!figure || !hud->img_force) return row;
    engine::Ref<game::Stickman> figure_ref(figure);
    hud->BtnStartDown();
    hud->img_force->fill_amount = options.gauge;
    hud->BtnStartUp();

    const std::vector<engine::Vec2> line = TerrainLine();
    std::vector<engine::Vec2> ends;
    float above = 0;
    double elapsed = 0;
    while (elapsed < kRunLimitSeconds && figure_ref && !figure_ref->endgame) {
        e->RunFrames(1, kFrame);
        elapsed += kFrame;
        if (!figure_ref) break;
        std::string where;
        const float gap = WidestGap(*figure_ref, &where);
        if (options.trace && gap > kGapLimit) {
            const engine::Vec3 p = figure_ref->transform()->position();
            std::fprintf(stderr, "t=%.2f gap %.2f at %s, root (%.1f, %.1f), time scale %.2f\n",
                         elapsed, gap, where.c_str(), p.x, p.y, engine::Time::time_scale());
        }
        row.max_gap = std::max(row.max_gap, gap);
        above = gap > kGapLimit ? above + static_cast<float>(kFrame) : 0;
        row.gap_longest = std::max(row.gap_longest, above);
        const engine::Vec3 root = figure_ref->transform()->position();
        if (options.trace && static_cast<int>(elapsed * 60) % 30 == 0) {
            const float v = figure_ref->rig ? glm::length(figure_ref->rig->velocity()) : 0.0f;
            std::fprintf(stderr, "t=%.1f root (%.1f, %.1f) speed %.1f score %.0f bones %.0f\n", elapsed,
                         root.x, root.y, v, figure_ref->get_score, figure_ref->break_bone_score);
        }
        row.peak_y = std::max(row.peak_y, root.y);
        row.min_x = std::min(row.min_x, root.x);
        row.max_x = std::max(row.max_x, root.x);
        SegmentEnds(*figure_ref, ends);
        for (const engine::Vec2& p : ends) row.max_depth = std::max(row.max_depth, DepthBelow(line, p));
    }
    if (!figure_ref) return row;
    row.ended = figure_ref->endgame;
    row.score = figure_ref->get_score;
    // The figure stays in the level under the results screen: let a last slide or fall play
    // out (up to 5 s) before judging where it rests.
    for (double settle = 0; settle < 5 && figure_ref; settle += kFrame) {
        const float v = figure_ref->rig ? glm::length(figure_ref->rig->velocity()) : 0.0f;
        if (v < 0.5f) break;
        e->RunFrames(1, kFrame);
    }
    if (!figure_ref) return row;
    SegmentEnds(*figure_ref, ends);
    for (const engine::Vec2& p : ends) row.rest_depth = std::max(row.rest_depth, DepthBelow(line, p));
    const engine::Vec3 at = figure_ref->transform()->position();
    row.end_x = at.x;
    row.end_y = at.y;
    // At rest inside the level: over the terrain, not below its lowest point, and still.
    float lowest = 1e9f;
    for (const engine::Vec2& p : line) lowest = std::min(lowest, p.y);
    const bool over = !line.empty() && at.x > line.front().x && at.x < line.back().x;
    const float speed = figure_ref->rig ? glm::length(figure_ref->rig->velocity()) : 0.0f;
    // On the level's geometry: lying still, or slowly sliding on something it touches.
    const bool touching = !game::Bone::collisions.empty();
    row.inside = row.ended && over && at.y > lowest - 1 && (speed < 1 || (touching && speed < 8));
    if (!row.ended) row.why = "run not ended";
    else if (!over || at.y <= lowest - 1) row.why = "off the level";
    else if (!touching || speed >= 8) row.why = "moving at " + std::to_string(static_cast<int>(speed));
    return row;
}

bool Passes(const Row& row) {
    return row.gap_longest <= kGapLongest && row.rest_depth <= kRestDepthLimit && row.inside;
}

std::vector<int> ParseList(const char* text) {
    std::vector<int> out;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) out.push_back(std::atoi(item.c_str()));
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--levels")) options.levels = ParseList(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--foot")) options.foot_points = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--vehicles")) options.vehicles = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--gauge")) options.gauge = std::strtof(argv[i + 1], nullptr);
        else if (!std::strcmp(argv[i], "--trace")) options.trace = std::atoi(argv[i + 1]) != 0;
        else if (!std::strcmp(argv[i], "--seed"))
            options.seed = static_cast<std::uint32_t>(std::atoi(argv[i + 1]));
        else {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return 2;
        }
    }
    std::printf(
        "| level | ride | launch point | max joint gap | gap > 0.3 for (s) | deepest below "
        "terrain | at rest below terrain | rest inside level | end (x, y) | x range, peak y | score | "
        "ok |\n"
        "|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    int failures = 0;
    for (int level : options.levels) {
        std::vector<std::pair<int, int>> runs;
        for (int p = 0; p < options.foot_points; ++p) runs.emplace_back(0, p);
        for (int v = 1; v <= options.vehicles; ++v) runs.emplace_back(v, 0);
        for (const auto& [vehicle, point] : runs) {
            const Row row = Survey(level, vehicle, point, options);
            const bool ok = Passes(row);
            if (!ok) ++failures;
            std::printf(
                "| %d | %s | %s | %.2f | %.2f | %.2f | %.2f | %s | (%.0f, %.0f) | %.0f..%.0f, %.0f | "
                "%.0f | %s |\n",
                        row.level, kVehicleNames[row.vehicle],
                        row.vehicle == 0 ? std::to_string(row.point).c_str() : "-", row.max_gap,
                        row.gap_longest, row.max_depth, row.rest_depth,
                        row.inside ? "yes" : ("no: " + row.why).c_str(), row.end_x, row.end_y, row.min_x, row.max_x,
                        row.peak_y, row.score,
                        ok ? "yes" : "NO");
            std::fflush(stdout);
        }
    }
    std::printf("\n%d run(s) break a limit\n", failures);
    return failures == 0 ? 0 : 1;
}
