#pragma once

#include <string>
#include <vector>

#include "engine/core/asset_ref.h"
#include "engine/core/component.h"
#include "engine/render/animator_states.h"

namespace engine {

/// Plays named states of an AnimatorStates asset on its object and the objects under it.
///
/// Template fields: "states" (asset path), "default_state" (played when enabled; empty: the
/// asset's default), "speed" (factor on every state), "real_time" (follow real time instead of
/// game time).
///
/// Each frame (Update) the current state's time advances and every track writes its object's
/// local pose. A looping state wraps; a state that does not loop writes its last pose once at
/// its end and then stops writing, leaving the objects to physics and game code.
class Animator final : public Component {
    ENGINE_COMPONENT(Animator)

public:
    unsigned FrameCallMask() const override { return kUpdateCall; }
    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void Update() override;

    /// Starts `state_name` from its beginning and poses its first frame now. An unknown name is
    /// logged and changes nothing. Returns whether the state exists.
    bool Play(const std::string& state_name);
    /// Name of the state playing or last played ("" when none).
    const std::string& current_state() const { return current_name_; }
    /// Seconds into the current state (before wrapping for a loop: total time played).
    float state_time() const { return time_; }
    /// A state is playing and still writes poses.
    bool is_playing() const { return state_ != nullptr; }
    float speed() const { return speed_; }
    void set_speed(float speed) { speed_ = speed; }
    const AssetRef<AnimatorStates>& states() const { return states_; }
    /// Replaces the asset; whatever played stops.
    void set_states(AssetRef<AnimatorStates> states) {
        states_ = std::move(states);
        state_ = nullptr;
    }

private:
    void Apply(float time);

    AssetRef<AnimatorStates> states_;
    std::string default_state_;
    float speed_ = 1;
    bool real_time_ = false;

    const AnimatorStates::State* state_ = nullptr;
    std::string current_name_;
    float time_ = 0;
    std::vector<Ref<Transform>> targets_;  // per track of the current state
};

}  // namespace engine
