#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/asset_errors.h"
#include "engine/core/field_visitor.h"
#include "engine/core/math.h"
#include "engine/physics/physics_material_2d.h"

namespace engine {

/// The physics world's settings, read from assets/data/physics.json. Layers are named there, so
/// the layer names (engine::Layers) must be loaded first.
struct PhysicsSettings {
    static constexpr const char* kPath = "data/physics.json";

    /// One "only" rule: `layer` collides with the listed layers and no others.
    struct OnlyRule {
        std::string layer;
        std::vector<std::string> with;
        void Fields(FieldVisitor& v) {
            v("layer", layer);
            v("with", with);
        }
    };

    /// World units per second squared.
    Vec2 gravity{0, -9.81f};
    /// Used by colliders without a material of their own.
    PhysicsMaterial2D default_material;
    /// Box2D solver iterations per sub-step.
    int velocity_iterations = 8;
    int position_iterations = 3;
    /// Upper bound on the sub-steps of one physics step (fast bodies take more, see FixedStep).
    int max_sub_steps = 8;
    /// Lower bound on the sub-steps of every physics step: a finer step keeps chains of joints
    /// together through hard hits. At most `max_sub_steps`.
    int min_sub_steps = 1;
    /// A kinematic body moved by its transform further than this in one step jumps there
    /// instead of sweeping (and shoving what lies between).
    float kinematic_teleport_distance = 10;
    /// Ray, circle and point queries report trigger colliders.
    bool queries_hit_triggers = true;
    /// A ray or circle cast that starts inside a collider reports it at distance 0.
    bool queries_start_in_colliders = true;
    /// Two triggers that overlap report OnTriggerEnter2D / Exit2D to each other.
    bool triggers_detect_triggers = true;
    /// Every layer collides with every layer, then these rules apply: first each "only" rule,
    /// then each "never" pair.
    std::vector<OnlyRule> only;
    std::vector<std::vector<std::string>> never;

    void Fields(FieldVisitor& v);
    /// The layer collision matrix: bit b of row a says whether layers a and b collide.
    /// Unknown layer names are errors.
    std::array<std::uint32_t, 32> BuildMatrix(AssetErrors& errors) const;

    /// Reads kPath under the assets folder; keys starting with "_" are comments. Defaults are
    /// kept for anything missing; errors name the file and field.
    static PhysicsSettings Load(AssetErrors& errors);
    /// Reads settings from parsed JSON (what Load does after reading the file).
    static PhysicsSettings Read(const nlohmann::json& json, AssetErrors& errors);
    /// As above, logging the errors.
    static PhysicsSettings Load();
};

}  // namespace engine
