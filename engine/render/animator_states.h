#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/asset_errors.h"
#include "engine/core/math.h"

namespace engine {

/// Named animation states for an Animator: keyframed local position, rotation and scale of
/// objects under the animated one. A JSON asset under assets/ (e.g. "anim/stickman.json"):
///
///   { "default_state": "idle",
///     "states": [
///       { "name": "idle", "loop": true, "length": 1.0, "speed": 1.0,
///         "tracks": [
///           { "path": "body/arm_l", "property": "rotation",
///             "keys": [ { "time": 0, "value": 0 }, { "time": 0.5, "value": 30 } ] },
///           { "path": ".", "property": "position",
///             "keys": [ { "time": 0, "value": [0, 0] }, { "time": 1, "value": [0, 0.5] } ] } ] } ]
///             }
///
/// "path" is relative to the animated object ("" or "." for itself). "property" is "position"
/// (local; [x, y] keeps the object's z, or [x, y, z]), "rotation" (local Euler degrees: a number
/// for z, or [x, y, z]) or "scale" (local; a number for x and y, [x, y] or [x, y, z]). Keys are in
/// increasing time (seconds) and are blended linearly; angles are blended as numbers, so 0 → 270
/// turns three quarters. "length" defaults to the last key's time; "loop" to false; "speed" to 1.
/// A state with no tracks poses nothing (the ragdoll's physics keeps the figure).
class AnimatorStates {
public:
    enum class Property { Position, Rotation, Scale };
    struct Key {
        float time = 0;
        Vec3 value{0};
        /// Components the key sets (a position written as [x, y] leaves z).
        int components = 3;
    };
    struct Track {
        std::string path;
        Property property = Property::Position;
        std::vector<Key> keys;
        /// The value at `time` (clamped to the keys' range).
        Vec3 Sample(float time) const;
    };
    struct State {
        std::string name;
        bool loop = false;
        float length = 0;
        float speed = 1;
        std::vector<Track> tracks;
    };

    /// Reads and checks an asset; errors name the file, state and track. Null when unusable.
    static std::shared_ptr<const AnimatorStates> Load(const std::string& path, AssetErrors& errors);
    /// From JSON text (tests); `path` names it in errors.
    static std::shared_ptr<const AnimatorStates> Parse(const std::string& path,
                                                       const std::string& text,
                                                       AssetErrors& errors);

    const std::string& default_state() const { return default_state_; }
    const std::vector<State>& states() const { return states_; }
    /// The state of that name, or null.
    const State* Find(const std::string& name) const;

private:
    std::string default_state_;
    std::vector<State> states_;
};

/// Registers the AnimatorStates loader with Assets (RegisterRenderComponents calls it).
void RegisterAnimatorStatesLoader();

}  // namespace engine
