/*
 * Builds checked animation states from JSON and samples their tracks. Load reads the text and
 * passes it to Parse, which fills states, tracks and keys while collecting problems in
 * AssetErrors, and returns the asset only if it added none. Sample then relies on the key order
 * that Parse has checked. The result is shared as const, so state pointers from Find hold for as
 * long as the asset is kept alive.
 */
#include "engine/render/animator_states.h"

#include <nlohmann/json.hpp>

#include "engine/core/assets.h"
#include "engine/core/json_field_reader.h"
#include "engine/core/json_text.h"

namespace engine {

namespace {

using nlohmann::json;

// Fills the key's value and component count, or returns false when the JSON shape does not suit
// the property. A bare number means z for a rotation and x and y for a scale, so 30 becomes (0, 0,
// 30) or (30, 30, 1); a position has no such short form.
bool ReadValue(const json& j, AnimatorStates::Property property, AnimatorStates::Key& key) {
    if (j.is_number()) {
        float v = 0;
        if (!JsonFieldReader::ParseFloat(j, v)) return false;
        switch (property) {
            case AnimatorStates::Property::Rotation:
                key.value = Vec3(0, 0, v);
                key.components = 3;
                return true;
            case AnimatorStates::Property::Scale:
                key.value = Vec3(v, v, 1);
                key.components = 2;
                return true;
            case AnimatorStates::Property::Position:
                return false;
        }
    }
    if (!j.is_array() || j.size() < 2 || j.size() > 3) return false;
    float c[3] = {0, 0, 0};
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!JsonFieldReader::ParseFloat(j[i], c[i])) return false;
    }
    key.value = Vec3(c[0], c[1], c[2]);
    // With two elements c[2] stays 0, and the count of 2 records that z was not given.
    key.components = static_cast<int>(j.size());
    return true;
}

// A number member of `object`, or `fallback` when absent; a value that is not a finite float
// is an error on `field`.
float NumberOr(const json& object, const char* name, float fallback, AssetErrors& errors,
               const std::string& field) {
    const auto it = object.find(name);
    if (it == object.end()) return fallback;
    float v = fallback;
    // A bad value also yields the fallback, so that parsing goes on and one load can report
    // several problems; the recorded error still makes Parse fail.
    if (!JsonFieldReader::ParseFloat(*it, v)) {
        errors.AddField(field, "expected a finite number, found " + DescribeJson(*it));
        return fallback;
    }
    return v;
}

}  // namespace

// Clamps outside the key range and blends linearly inside it; without keys the result is zero.
// Keys of 0 at time 0 and 30 at time 0.5, sampled at 0.25, give t = 0.5 and the value 15.
Vec3 AnimatorStates::Track::Sample(float time) const {
    if (keys.empty()) return Vec3(0);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Key& b = keys[i];
        // The first key not before `time` closes the span. Keys may share a time to make a jump:
        // with keys at 0, 1, 1 and 2, time 1 gives the first of the pair, and later times blend
        // from the second.
        if (time > b.time) continue;
        const Key& a = keys[i - 1];
        const float span = b.time - a.time;
        const float t = span > 0 ? (time - a.time) / span : 1.0f;
        return a.value + (b.value - a.value) * t;
    }
    return keys.back().value;
}

// The pointer refers into states_, so a caller must keep the asset alive while using it.
const AnimatorStates::State* AnimatorStates::Find(const std::string& name) const {
    for (const State& s : states_) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

std::shared_ptr<const AnimatorStates> AnimatorStates::Load(const std::string& path,
                                                           AssetErrors& errors) {
    const std::string text = Assets::ReadText(path, errors);
    if (text.empty()) return nullptr;
    return Parse(path, text, errors);
}

std::shared_ptr<const AnimatorStates> AnimatorStates::Parse(const std::string& path,
                                                            const std::string& text,
                                                            AssetErrors& errors) {
    AssetErrors::Scope scope(errors, path, "", "");
    JsonParse parsed = ParseJsonText(text);
    if (!parsed.ok()) {
        errors.Add("invalid JSON: " + parsed.error);
        return nullptr;
    }
    const json& root = parsed.value;
    // The key is tested before it is read because operator[] on a const JSON object requires it to
    // exist.
    if (!root.is_object() || !root.contains("states") || !root["states"].is_array()) {
        errors.Add("expected { \"states\": [ ... ] }");
        return nullptr;
    }
    auto out = std::make_shared<AnimatorStates>();
    // The caller's list may already hold messages, so failure is judged by growth past this count.
    const std::size_t before = errors.messages().size();
    try {
        for (const json& js : root["states"]) {
            State state;
            state.name = js.value("name", "");
            errors.set_object("state '" + state.name + "'");
            if (state.name.empty()) errors.AddField("name", "every state needs a name");
            // The state joins the list only at the end of the loop body, so a match here is an
            // earlier one.
            if (out->Find(state.name)) errors.AddField("name", "two states have this name");
            state.loop = js.value("loop", false);
            state.speed = NumberOr(js, "speed", 1.0f, errors, "speed");
            const json tracks = js.value("tracks", json::array());
            for (std::size_t ti = 0; ti < tracks.size(); ++ti) {
                const json& jt = tracks[ti];
                const std::string field = "tracks[" + std::to_string(ti) + "]";
                Track track;
                track.path = jt.value("path", "");
                // Both spellings of the animated object become the empty path, which
                // Animator::Play tests for.
                if (track.path == ".") track.path.clear();
                const std::string property = jt.value("property", "");
                if (property == "position") {
                    track.property = Property::Position;
                } else if (property == "rotation") {
                    track.property = Property::Rotation;
                } else if (property == "scale") {
                    track.property = Property::Scale;
                } else {
                    errors.AddField(field + ".property",
                                    "expected \"position\", \"rotation\" or \"scale\", found \"" +
                                        property + "\"");
                    // Skipping the track lets the rest be checked in the same pass; the error
                    // already dooms the asset.
                    continue;
                }
                const json keys = jt.value("keys", json::array());
                for (std::size_t ki = 0; ki < keys.size(); ++ki) {
                    Key key;
                    if (!keys[ki].is_object()) {
                        errors.AddField(field + ".keys[" + std::to_string(ki) + "]", "expected an object");
                        continue;
                    }
                    key.time = NumberOr(keys[ki], "time", 0.0f, errors,
                                        field + ".keys[" + std::to_string(ki) + "].time");
                    if (!keys[ki].contains("value") ||
                        !ReadValue(keys[ki]["value"], track.property, key)) {
                        errors.AddField(field + ".keys[" + std::to_string(ki) + "].value",
                                        "expected a number or [x, y(, z)] for " + property);
                        continue;
                    }
                    // Compares with the last accepted key. Equal times pass, only a step back is
                    // an error.
                    if (!track.keys.empty() && key.time < track.keys.back().time) {
                        errors.AddField(field + ".keys[" + std::to_string(ki) + "].time",
                                        "keys must be in increasing time");
                    }
                    track.keys.push_back(key);
                }
                if (track.keys.empty()) errors.AddField(field + ".keys", "a track needs keys");
                // The longest track sets the length: last keys at 0.5 and 1 give 1. This must be
                // complete before it serves as the fallback for "length" below.
                state.length =
                    std::max(state.length, track.keys.empty() ? 0.0f : track.keys.back().time);
                state.tracks.push_back(std::move(track));
            }
            // An explicit length may be shorter than the keys, cutting them off, or longer,
            // holding the last pose because Sample clamps.
            state.length = NumberOr(js, "length", state.length, errors, "length");
            out->states_.push_back(std::move(state));
        }
        // Clears the label so that later errors are not attributed to the last state.
        errors.set_object("");
        out->default_state_ = root.value(
            "default_state", out->states_.empty() ? std::string() : out->states_.front().name);
    } catch (const json::exception& e) {
        // A value of the wrong JSON type (a string where a number belongs).
        errors.Add(std::string("unreadable state data: ") + e.what());
        return nullptr;
    }
    if (!out->default_state_.empty() && !out->Find(out->default_state_)) {
        errors.AddField("default_state", "no state is called '" + out->default_state_ + "'");
    }
    // One recorded problem refuses the whole asset, so callers do not receive a partly read one.
    if (errors.messages().size() != before) return nullptr;
    return out;
}

void RegisterAnimatorStatesLoader() {
    Assets::RegisterLoader<AnimatorStates>([](const std::string& path, AssetErrors& errors) {
        return AnimatorStates::Load(path, errors);
    });
}

}  // namespace engine
