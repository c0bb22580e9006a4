#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/core.h"
#include "game/run/replay_code.h"

namespace game {

/// One body's pose at one physics step, in its parent's space (what the physics layer writes
/// into the transform). `slot` is the body's stable id in the recording.
struct ReplayPose {
    std::uint32_t slot = 0;
    float x = 0, y = 0;
    /// Degrees about z.
    float angle = 0;
};

/// Something a viewer needs to see at a step: a scored hit (its strength is the score it
/// added) and how it was rated.
struct ReplayEvent {
    enum class Kind : std::uint8_t { Hit, Bruise, Break };
    Kind kind = Kind::Hit;
    /// Name of the object that hit the segment (cut to fit).
    std::array<char, 24> hitter{};
    /// The segment's recording slot, or -1 when the figure as a whole scored.
    std::int32_t slot = -1;
    /// The first recorded step that shows it.
    std::int32_t step = 0;
    float strength = 0;
};

/// Records the run on the run container: at every physics step the pose of every body that
/// can move (everything but static bodies) and the hits of the step, into buffers sized once
/// when the component wakes (`max_seconds` of steps, `max_pose_bytes` of poses). A step
/// allocates nothing; when the buffers are full the oldest steps go. Watching pauses the game
/// clock (no physics step runs) and writes the recorded poses of a step back into the
/// transforms, so every renderer draws the replay unchanged; leaving puts the live poses back.
class ReplayRecorder : public engine::Component {
    ENGINE_COMPONENT(ReplayRecorder)

public:
    /// The recorder of the live run container, or null.
    static inline engine::Ref<ReplayRecorder> instance;
    /// A code being replayed: the next level built takes its seed, hero and vehicle, and the
    /// figure is launched with its pose and gauge after its number of steps.
    static inline std::optional<ReplayCode> pending_code;

    /// Called as a level is built into the run container (`level` -1 for a level file): seeds
    /// the random numbers for the run, from the pending code or afresh.
    static void LevelBuilt(int level);
    /// The hero / vehicle the run wears: the pending code's, or the player's `chosen`.
    static int HeroFor(int chosen);
    static int VehicleFor(int chosen);

    // Designer fields.
    /// Longest stretch kept, in seconds of game time (older steps are dropped).
    float max_seconds = 40;
    /// Most bodies of one step (more are left out of that step).
    int max_bodies = 400;
    /// Bytes of the pose buffer, shared by all steps (16 bytes a pose); the oldest steps go
    /// first when it is full.
    int max_pose_bytes = 6 << 20;
    /// Steps over which hits add up to one crash when looking for the biggest moment.
    int crash_window_steps = 5;
    /// Most events kept.
    int max_events = 4096;

    void Fields(engine::FieldVisitor& v) override;
    void Inspect(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;

    /// The code of the current run, once it has been launched from a level of the list.
    const std::optional<ReplayCode>& code() const { return code_; }

    /// Forgets the recording (a new run starts).
    void Clear();
    /// Stores the poses of every movable body now as one more step. Called by FixedUpdate
    /// while a run is live; tests call it directly.
    void RecordStep();

    /// Steps held now (at most the buffer's step capacity).
    int step_count() const { return count_; }
    /// Poses recorded at held step `i` (0 = oldest held).
    int PoseCount(int i) const;
    /// Pose `k` of held step `i`.
    const ReplayPose& PoseAt(int i, int k) const;
    /// A hit just scored by `segment` (a figure's segment) from `hitter` with `strength`, from
    /// the contact dispatch after the step recorded last.
    void NoteHit(engine::Transform* segment, const engine::Transform* hitter, float strength,
                 ReplayEvent::Kind kind);
    /// Events of the recording, oldest first, with `step` relative to the oldest held step.
    /// Events of dropped steps are gone.
    std::vector<ReplayEvent> Events() const;
    /// Fills `out` (cleared first; no allocation within its capacity) with the events whose
    /// step lies in (after, upto], steps relative to the oldest held step.
    void EventsBetween(int after, int upto, std::vector<ReplayEvent>& out) const;
    /// Held step of the run's biggest moment: the strongest hit of the crash (hits within
    /// `crash_window_steps` added up) with the most strength, or -1 without hits.
    int BiggestHitStep() const;
    /// Bytes the buffers hold for good (sized at Awake).
    std::size_t buffer_bytes() const;
    /// Bytes one step of the current recording used on average.
    double bytes_per_step() const;

    /// Watching: pauses the game (time scale 0) and remembers the live poses.
    void BeginPlayback();
    /// Writes held step `i` (clamped) into the transforms.
    void ShowStep(int i);
    /// Puts the live poses and the time scale back.
    void EndPlayback();
    bool playing_back() const { return playback_; }
    int shown_step() const { return shown_; }

    /// Transform of slot `slot`, or null once its object is gone.
    engine::Transform* SlotTransform(int slot) const;

private:
    struct Frame {
        std::uint64_t first_pose = 0;  // running index into poses_ (modulo capacity)
        std::uint32_t pose_count = 0;
        std::int64_t step = 0;          // absolute step number
    };
    struct Slot {
        engine::ObjectId body = 0;
        engine::Ref<engine::Transform> transform;
    };

    int SlotOf(engine::ObjectId body, engine::Transform* transform);
    const Frame& FrameAt(int i) const;
    void DropOldest();
    void LaunchPending(int steps_done);

    std::vector<Frame> frames_;
    std::vector<ReplayPose> poses_;
    std::vector<ReplayEvent> events_;
    std::vector<Slot> slots_;
    // (body id, slot) sorted by body id; the physics layer walks bodies in id order.
    std::vector<std::pair<engine::ObjectId, std::uint32_t>> index_;
    std::vector<ReplayPose> live_;
    int head_ = 0;   // index of the oldest frame in frames_
    int count_ = 0;  // frames held
    std::uint64_t pose_begin_ = 0, pose_end_ = 0;  // running indices of the held poses
    std::int64_t next_step_ = 0;
    std::size_t event_head_ = 0, event_count_ = 0;
    bool playback_ = false;
    bool was_live_ = false;
    ReplayCode building_;           // what is known of the run before its launch
    bool building_valid_ = false;   // a level of the list was built
    std::optional<ReplayCode> code_;
    int steps_since_level_ = 0;
    bool pending_launched_ = false;
    float saved_time_scale_ = 1;
    int shown_ = -1;
};

}  // namespace game
