/*
 * Loads the physics settings from JSON, replaces out-of-range values with usable ones, and turns
 * the layer rules into a collision matrix. Load fetches the file and hands it to Read, which
 * records an error for each value it repairs, so callers get settings even from bad data.
 * BuildMatrix is a separate step on the finished settings; Read does not resolve the layer names
 * in `only` and `never`, so unknown ones surface when the matrix is built.
 */
#include "engine/physics/physics_settings.h"

#include <cmath>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/assets.h"
#include "engine/core/json_field_reader.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/physics/physics_limits.h"

namespace engine {

void PhysicsSettings::Fields(FieldVisitor& v) {
    v("gravity", gravity);
    v("default_material", default_material);
    v("velocity_iterations", velocity_iterations);
    v("position_iterations", position_iterations);
    v("max_sub_steps", max_sub_steps);
    v("min_sub_steps", min_sub_steps);
    v("kinematic_teleport_distance", kinematic_teleport_distance);
    v("queries_hit_triggers", queries_hit_triggers);
    v("queries_start_in_colliders", queries_start_in_colliders);
    v("triggers_detect_triggers", triggers_detect_triggers);
    v("only", only);
    v("never", never);
}

std::array<std::uint32_t, 32> PhysicsSettings::BuildMatrix(AssetErrors& errors) const {
    std::array<std::uint32_t, 32> matrix;
    // Layers collide unless a rule below says otherwise.
    matrix.fill(0xffffffffu);
    // Writes both rows so the matrix stays symmetric: set(2, 5, false) clears bit 5 in row 2 and
    // bit 2 in row 5. Both indices must be 0 to 31, as nothing here checks them.
    auto set = [&matrix](int a, int b, bool collide) {
        const std::uint32_t bit_b = 1u << b;
        const std::uint32_t bit_a = 1u << a;
        if (collide) {
            matrix[static_cast<std::size_t>(a)] |= bit_b;
            matrix[static_cast<std::size_t>(b)] |= bit_a;
        } else {
            matrix[static_cast<std::size_t>(a)] &= ~bit_b;
            matrix[static_cast<std::size_t>(b)] &= ~bit_a;
        }
    };
    auto layer_of = [&errors](const std::string& name, const std::string& field) {
        const int layer = Layers::NameToLayer(name);
        if (layer < 0) errors.AddField(field, "no layer is named '" + name + "'");
        return layer;
    };
    for (std::size_t i = 0; i < only.size(); ++i) {
        const std::string field = "only[" + std::to_string(i) + "]";
        const int layer = layer_of(only[i].layer, field + ".layer");
        if (layer < 0) continue;
        // Clears the layer against all layers, itself included, so it must be listed in its own
        // `with` to collide with itself. Entries apply in order, and a later one for layer B also
        // wipes a pair A-B that an earlier entry for A had allowed.
        for (int other = 0; other < 32; ++other) set(layer, other, false);
        for (std::size_t j = 0; j < only[i].with.size(); ++j) {
            const int other = layer_of(only[i].with[j], field + ".with[" + std::to_string(j) + "]");
            if (other >= 0) set(layer, other, true);
        }
    }
    // Runs after the `only` rules, so a pair named here stays apart even if one of them allowed
    // it.
    for (std::size_t i = 0; i < never.size(); ++i) {
        const std::string field = "never[" + std::to_string(i) + "]";
        if (never[i].size() != 2) {
            errors.AddField(field, "expected a pair of layer names");
            continue;
        }
        // Both names are looked up before either is tested, so a pair with two unknown names
        // reports both at once.
        const int a = layer_of(never[i][0], field + "[0]");
        const int b = layer_of(never[i][1], field + "[1]");
        if (a >= 0 && b >= 0) set(a, b, false);
    }
    return matrix;
}

PhysicsSettings PhysicsSettings::Load(AssetErrors& errors) {
    auto json = Assets::LoadJson(kPath, errors);
    // Without a readable file the defaults stand.
    if (!json) return PhysicsSettings{};
    return Read(*json, errors);
}

PhysicsSettings PhysicsSettings::Read(const nlohmann::json& root, AssetErrors& errors) {
    PhysicsSettings settings;
    const nlohmann::json* json = &root;
    AssetErrors::Scope scope(errors, kPath, "", "");
    JsonFieldReader reader(*json, errors, nullptr, nullptr);
    detail::RecordSlotFor<PhysicsSettings> slot(settings);
    slot.Visit(reader);
    std::set<std::string> comments;
    if (json->is_object()) {
        for (auto it = json->begin(); it != json->end(); ++it) {
            // Top-level keys that begin with an underscore, such as "_note", are treated as
            // comments and kept out of the unknown-key report.
            if (!it.key().empty() && it.key()[0] == '_') comments.insert(it.key());
        }
    }
    reader.ReportUnknownKeys(comments);
    using L = PhysicsLimits;
    // Accepts 1 to max inclusive; anything else is reported and replaced, so 0 velocity iterations
    // become 8. The message is built before the value is overwritten, so it shows the bad number.
    auto count = [&errors](const char* field, int& value, int max, int fallback) {
        if (value >= 1 && value <= max) return;
        errors.AddField(field, "must be from 1 to " + std::to_string(max) + ", is " + std::to_string(value));
        value = fallback;
    };
    count("velocity_iterations", settings.velocity_iterations, L::kMaxVelocityIterations, 8);
    count("position_iterations", settings.position_iterations, L::kMaxPositionIterations, 3);
    count("max_sub_steps", settings.max_sub_steps, L::kMaxSubSteps, 1);
    // The finite test is needed on its own, because NaN compares false with the limit and would
    // pass the other two.
    if (!L::Finite(settings.gravity) || std::abs(settings.gravity.x) > L::kMaxScale ||
        std::abs(settings.gravity.y) > L::kMaxScale) {
        errors.AddField("gravity", "must be finite, each part at most 1e6");
        settings.gravity = PhysicsSettings{}.gravity;
    }
    if (!L::InRange(settings.kinematic_teleport_distance, 0, 1e30f)) {
        errors.AddField("kinematic_teleport_distance", "must be 0 or more");
        settings.kinematic_teleport_distance = PhysicsSettings{}.kinematic_teleport_distance;
    }
    AssetErrors::Scope material(errors, kPath, "", "default_material");
    settings.default_material.Validate(errors);
    // Validate only reports, so a bad field is reset here to the material's default: friction -1
    // becomes 0.4, while a valid bounciness beside it is kept.
    if (!errors.empty() && !L::InRange(settings.default_material.friction, 0, L::kMaxScale)) {
        settings.default_material.friction = PhysicsMaterial2D{}.friction;
    }
    if (!errors.empty() && !L::InRange(settings.default_material.bounciness, 0, L::kMaxScale)) {
        settings.default_material.bounciness = PhysicsMaterial2D{}.bounciness;
    }
    // Must follow the repair of max_sub_steps, which is the upper bound here. A max of 100 has
    // already become 1, so a min of 4 is reported too and set to 1.
    if (settings.min_sub_steps < 1 || settings.min_sub_steps > settings.max_sub_steps) {
        errors.AddField("min_sub_steps", "must be from 1 to max_sub_steps (" +
                                             std::to_string(settings.max_sub_steps) + ")");
        settings.min_sub_steps = 1;
    }
    return settings;
}

PhysicsSettings PhysicsSettings::Load() {
    AssetErrors errors;
    PhysicsSettings settings = Load(errors);
    // Problems are logged and not returned, so this overload's caller cannot tell repaired
    // settings from clean ones.
    for (const auto& message : errors.messages()) Log::Error("{}", message);
    return settings;
}

}  // namespace engine
