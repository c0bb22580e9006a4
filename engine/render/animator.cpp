/*
 * Poses transforms from keyframed states. Play looks up a state and resolves one target per track,
 * Update advances the clock, and both pass a time to Apply, which samples the tracks and writes
 * the poses. state_ points into the asset held by states_, and targets_ runs parallel to that
 * state's tracks, so a new state needs a new target list.
 */
#include "engine/render/animator.h"

#include <cmath>

#include "engine/core/assets.h"
#include "engine/core/field_visitor.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/time/time.h"

namespace engine {

void Animator::Fields(FieldVisitor& v) {
    v("states", states_);
    v("default_state", default_state_);
    v("speed", speed_);
    v("real_time", real_time_);
}

void Animator::OnEnable() {
    if (!states_) return;
    const std::string& name = default_state_.empty() ? states_->default_state() : default_state_;
    if (!name.empty()) Play(name);
}

bool Animator::Play(const std::string& state_name) {
    const AnimatorStates::State* state = states_ ? states_->Find(state_name) : nullptr;
    if (!state) {
        Log::Error("Animator on '{}': no state '{}' in '{}'", name(), state_name, states_.path());
        return false;
    }
    state_ = state;
    current_name_ = state_name;
    time_ = 0;
    targets_.clear();
    for (const AnimatorStates::Track& track : state->tracks) {
        Transform* target = track.path.empty() ? transform() : transform()->Find(track.path);
        if (!target) {
            Log::Error("Animator on '{}': state '{}' animates '{}', which is not there", name(),
                       state_name, track.path);
        }
        // A target that was not found is still stored, as null, so that index i here keeps
        // matching track i; Apply skips it.
        targets_.emplace_back(target);
    }
    Apply(0);
    return true;
}

void Animator::Update() {
    if (!state_) return;
    time_ += Time::Delta(real_time_ ? TimeKind::Real : TimeKind::Game) * speed_ * state_->speed;
    const float length = state_->length;
    // fmod by zero gives NaN, so a looping state of length 0 takes the end branch instead. With
    // length 2, a time of 5 is sampled at 1.
    if (state_->loop && length > 0) {
        Apply(std::fmod(time_, length));
    } else if (time_ >= length) {
        // A frame step can jump past the end, so the exact last pose is written first. Apply reads
        // state_, hence the clearing afterwards.
        Apply(length);
        state_ = nullptr;
    } else {
        Apply(time_);
    }
}

void Animator::Apply(float time) {
    for (std::size_t i = 0; i < state_->tracks.size() && i < targets_.size(); ++i) {
        Transform* target = targets_[i].get();
        if (!target) continue;
        const AnimatorStates::Track& track = state_->tracks[i];
        const Vec3 value = track.Sample(time);
        // The first key decides for the whole track; with two components the sampled z is filler
        // and the object's own z stays.
        const int components = track.keys.empty() ? 3 : track.keys.front().components;
        switch (track.property) {
            case AnimatorStates::Property::Position: {
                Vec3 p = value;
                if (components < 3) p.z = target->local_position().z;
                target->set_local_position(p);
                break;
            }
            case AnimatorStates::Property::Rotation:
                target->set_local_euler_angles(value);
                break;
            case AnimatorStates::Property::Scale: {
                Vec3 s = value;
                if (components < 3) s.z = target->local_scale().z;
                target->set_local_scale(s);
                break;
            }
        }
    }
}

}  // namespace engine
