/*
 * Records the moving bodies of a run step by step into fixed ring buffers and later poses the same
 * live transforms from them. LevelBuilt seeds the random generator and starts a replay code;
 * FixedUpdate completes that code at launch and then stores one frame per physics step, while
 * NoteHit adds hits to a ring of their own. Frames and events share one running step number, which
 * readers turn into a held step counted from the oldest frame. BeginPlayback must come before
 * ShowStep, and EndPlayback puts the bodies and the time scale back; neither steps nor hits are
 * recorded in between.
 */
#include "game/run/replay_recorder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/time/time.h"
#include "engine/ui/image.h"
#include "game/run/ingame_popup.h"
#include "game/run/stickman.h"
#include "game/screens/ui_controller.h"

namespace game {

void ReplayRecorder::Fields(engine::FieldVisitor& v) {
    v("max_seconds", max_seconds);
    v("max_bodies", max_bodies);
    v("max_events", max_events);
    v("max_pose_bytes", max_pose_bytes);
    v("crash_window_steps", crash_window_steps);
}

// The state is handed over as local copies, so whatever a visitor writes into it does not reach
// the recorder.
void ReplayRecorder::Inspect(engine::FieldVisitor& v) {
    Fields(v);
    int steps = count_;
    int biggest = BiggestHitStep();
    bool playing = playback_;
    int shown = shown_;
    v("step_count", steps);
    v("biggest_hit_step", biggest);
    v("playing_back", playing);
    v("shown_step", shown);
    std::string code = code_ ? code_->Text() : "";
    v("code", code);
}

void ReplayRecorder::Awake() {
    instance = this;
    const float step = engine::Time::fixed_delta_time() > 0 ? engine::Time::fixed_delta_time() : 0.02f;
    const int steps = std::max(1, static_cast<int>(std::ceil(max_seconds / step)));
    const int bodies = std::max(1, max_bodies);
    frames_.assign(static_cast<std::size_t>(steps), Frame{});
    // The pose ring holds at least one full step of `max_bodies`, however small `max_pose_bytes`
    // is, so RecordStep can make room by dropping old frames.
    const std::size_t pose_capacity = std::max<std::size_t>(
        static_cast<std::size_t>(bodies), static_cast<std::size_t>(std::max(0, max_pose_bytes)) / sizeof(ReplayPose));
    poses_.assign(pose_capacity, ReplayPose{});
    events_.assign(static_cast<std::size_t>(std::max(1, max_events)), ReplayEvent{});
    // SlotOf takes the capacity reserved here as its limit: bodies that come and go during a run
    // each use up a slot until Clear.
    slots_.reserve(static_cast<std::size_t>(bodies) * 4);
    index_.reserve(static_cast<std::size_t>(bodies) * 4);
    live_.reserve(static_cast<std::size_t>(bodies) * 4);
}

void ReplayRecorder::OnDestroy() {
    // Ending playback first gives the game its time scale back; otherwise it would stay at 0.
    if (playback_) EndPlayback();
    if (instance.get() == this) instance.reset();
}

void ReplayRecorder::Clear() {
    // Only the counters are reset; the buffers keep their size and old contents, which the zero
    // counts make unreachable.
    head_ = count_ = 0;
    pose_begin_ = pose_end_ = 0;
    next_step_ = 0;
    event_head_ = event_count_ = 0;
    slots_.clear();
    index_.clear();
    shown_ = -1;
}

void ReplayRecorder::LevelBuilt(int level) {
    ReplayRecorder* self = instance.get();
    if (!self) return;
    // A code is used for one run: the level built after it is the player's own again.
    if (pending_code && self->pending_launched_) pending_code.reset();
    self->pending_launched_ = false;
    // Two draws fill the upper and lower 16 bits of the seed.
    const std::uint32_t fresh = static_cast<std::uint32_t>(engine::Random::Range(0, 1 << 16)) << 16 |
                                static_cast<std::uint32_t>(engine::Random::Range(0, 1 << 16));
    const std::uint32_t seed = pending_code ? pending_code->seed : fresh;
    engine::Random::Seed(seed);
    self->building_ = ReplayCode{};
    self->building_.level = level;
    self->building_.seed = seed;
    self->building_.version = ReplayCode::BuildVersion();
    if (UIController* ui = UIController::instace.get()) {
        // A hero on trial goes before the one in use, and a pending code overrides both.
        self->building_.hero = HeroFor(ui->hero_try() > 0 ? ui->hero_try() : ui->hero_use());
        self->building_.vehicle = VehicleFor(ui->vehicle_try() > 0 ? ui->vehicle_try() : ui->vehicle_use());
    }
    // Outside 0 to 255 the level yields no code, and a pending code is not launched on it either.
    self->building_valid_ = level >= 0 && level < 256;
    self->steps_since_level_ = 0;
    self->code_.reset();
}

int ReplayRecorder::HeroFor(int chosen) {
    return pending_code ? pending_code->hero : chosen;
}

int ReplayRecorder::VehicleFor(int chosen) {
    return pending_code ? pending_code->vehicle : chosen;
}

void ReplayRecorder::FixedUpdate() {
    if (playback_) return;
    // Keeps the number of steps finished since the level was built, not counting this one; the
    // launch step is measured in it.
    const int steps_before = steps_since_level_++;
    // Comes before the live check, so that a run started here can be recorded from this very step.
    LaunchPending(steps_before);
    UIController* ui = UIController::instace.get();
    IngamePopup* hud = ui ? ui->IngamePopup.get() : nullptr;
    // The recording ends with the run: a figure at rest behind the results screen would
    // otherwise push the launch out of the buffer.
    const bool live = hud && hud->started && Stickman::instance && !Stickman::instance->endgame;
    if (!live) {
        was_live_ = false;
        return;
    }
    // Clearing waits for the first live step, so a finished run stays available for watching until
    // the next one starts.
    if (!was_live_) {
        // A new run was launched in the frame before this step.
        Clear();
        if (building_valid_) {
            ReplayCode code = building_;
            code.pose = hud->pose();
            code.gauge = hud->img_force ? hud->img_force->fill_amount : 0.0f;
            code.launch_step = std::min(steps_before, 0xffff);
            code_ = code;
        }
    }
    was_live_ = true;
    RecordStep();
}

void ReplayRecorder::LaunchPending(int steps_done) {
    if (!pending_code || pending_launched_ || !building_valid_) return;
    UIController* ui = UIController::instace.get();
    IngamePopup* hud = ui ? ui->IngamePopup.get() : nullptr;
    if (!hud || hud->started || !Stickman::instance) return;
    // A tap is heard before the frame's steps: launching just before the step that follows
    // as many steps as the run had matches it.
    if (steps_done < pending_code->launch_step) return;
    // The pose can only be stepped through, so the button is pressed until it matches; the limit
    // of 8 ends the loop if the pose never comes up.
    for (int i = 0; i < 8 && hud->pose() != pending_code->pose; ++i) hud->BtnNextPose();
    if (hud->img_force) hud->img_force->fill_amount = pending_code->gauge;
    pending_launched_ = true;
    hud->BtnStartUp();
    engine::Log::Info("Replaying {}", pending_code->Text());
}

// Finds the body's slot by binary search in `index_`, which is kept sorted by id, while `slots_`
// keeps the order of arrival. Recorded poses refer to slot numbers, so a slot must not move before
// Clear. Returns -1 for a new body when the slots are full.
int ReplayRecorder::SlotOf(engine::ObjectId body, engine::Transform* transform) {
    auto it = std::lower_bound(index_.begin(), index_.end(), body,
                               [](const auto& entry, engine::ObjectId id) { return entry.first < id; });
    if (it != index_.end() && it->first == body) return static_cast<int>(it->second);
    // New bodies join while capacity lasts; the reserve keeps the step free of allocations.
    if (slots_.size() == slots_.capacity()) return -1;
    const auto slot = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back(Slot{body, transform});
    index_.insert(it, {body, slot});
    return static_cast<int>(slot);
}

void ReplayRecorder::DropOldest() {
    // Pose positions are running totals that wrap only on access: dropping a frame with first_pose
    // 30 and 10 poses moves `pose_begin_` to 40. Needs at least one held frame.
    const Frame& oldest = frames_[static_cast<std::size_t>(head_)];
    pose_begin_ = oldest.first_pose + oldest.pose_count;
    head_ = (head_ + 1) % static_cast<int>(frames_.size());
    --count_;
}

void ReplayRecorder::RecordStep() {
    engine::PhysicsWorld* physics = engine::PhysicsWorld::current();
    if (!physics || frames_.empty()) return;
    const std::size_t capacity = poses_.size();
    const auto per_step = static_cast<std::uint64_t>(std::max(1, max_bodies));
    // Room is made for a full step before its real size is known. With capacity 100, `max_bodies`
    // 30 and poses 0 to 80 held, 110 exceeds 100, so the oldest frame goes; if it had 10 poses,
    // 100 fits and the loop stops.
    if (count_ == static_cast<int>(frames_.size())) DropOldest();
    while (count_ > 0 && pose_end_ + per_step - pose_begin_ > capacity) DropOldest();

    Frame frame;
    frame.first_pose = pose_end_;
    frame.step = next_step_++;
    for (const auto& [id, body] : physics->bodies()) {
        if (frame.pose_count >= per_step) break;
        if (body->body_type() == engine::RigidbodyType2D::Static) continue;
        engine::Transform* t = body->transform();
        const int slot = SlotOf(id, t);
        if (slot < 0) continue;
        const engine::Vec3& p = t->local_position();
        ReplayPose& pose = poses_[(frame.first_pose + frame.pose_count) % capacity];
        // Depth is not stored, as playback keeps the z each transform has.
        pose = ReplayPose{static_cast<std::uint32_t>(slot), p.x, p.y, t->local_euler_angles().z};
        ++frame.pose_count;
    }
    pose_end_ += frame.pose_count;
    // The frame is copied into the ring only now, when its pose count is final.
    frames_[static_cast<std::size_t>((head_ + count_) % static_cast<int>(frames_.size()))] = frame;
    ++count_;
}

void ReplayRecorder::NoteHit(engine::Transform* segment, const engine::Transform* hitter,
                             float strength, ReplayEvent::Kind kind) {
    if (playback_ || events_.empty() || count_ == 0) return;
    ReplayEvent event;
    event.kind = kind;
    if (hitter) {
        const std::string& name = hitter->name();
        // A longer name is cut so that the last element of the array is never written.
        const std::size_t n = std::min(name.size(), event.hitter.size() - 1);
        std::copy_n(name.begin(), n, event.hitter.begin());
    }
    // Contacts are heard after the step: the next recorded step is the first to show the hit.
    event.step = static_cast<std::int32_t>(next_step_);
    event.strength = strength;
    event.slot = -1;
    if (segment) {
        // The search goes by transform because `index_` is keyed by body id; a segment without a
        // slot leaves -1.
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            if (slots_[i].transform.get() == segment) event.slot = static_cast<std::int32_t>(i);
        }
    }
    const std::size_t cap = events_.size();
    // A full ring gives up its oldest hit for the new one.
    if (event_count_ == cap) {
        event_head_ = (event_head_ + 1) % cap;
        --event_count_;
    }
    events_[(event_head_ + event_count_) % cap] = event;
    ++event_count_;
}

// Counts from the oldest held frame: with head 7 in a ring of 10, i = 5 is entry 2. The index is
// not checked, so callers keep it below `count_`.
const ReplayRecorder::Frame& ReplayRecorder::FrameAt(int i) const {
    return frames_[static_cast<std::size_t>((head_ + i) % static_cast<int>(frames_.size()))];
}

const ReplayPose& ReplayRecorder::PoseAt(int i, int k) const {
    const Frame& f = FrameAt(i);
    return poses_[(f.first_pose + static_cast<std::uint64_t>(k)) % poses_.size()];
}

int ReplayRecorder::PoseCount(int i) const {
    return i < 0 || i >= count_ ? 0 : static_cast<int>(FrameAt(i).pose_count);
}

// Returns the hits with steps relative to the oldest held frame: if that is step 200, a hit at 260
// comes out as 60 and one at 190 is left out. A hit noted after the last recorded step gets
// `count_`, one past the last frame.
std::vector<ReplayEvent> ReplayRecorder::Events() const {
    std::vector<ReplayEvent> out;
    if (count_ == 0) return out;
    const std::int64_t first = FrameAt(0).step;
    for (std::size_t k = 0; k < event_count_; ++k) {
        ReplayEvent e = events_[(event_head_ + k) % events_.size()];
        if (e.step < first) continue;
        e.step = static_cast<std::int32_t>(e.step - first);
        out.push_back(e);
    }
    return out;
}

void ReplayRecorder::EventsBetween(int after, int upto, std::vector<ReplayEvent>& out) const {
    out.clear();
    if (count_ == 0) return;
    const std::int64_t first = FrameAt(0).step;
    for (std::size_t k = 0; k < event_count_; ++k) {
        const ReplayEvent& e = events_[(event_head_ + k) % events_.size()];
        const std::int64_t step = e.step - first;
        // `after` is excluded and `upto` included, so consecutive ranges repeat no hit. The
        // caller's reserved capacity limits the result: without a reserve it stays empty.
        if (step <= after || step > upto || out.size() == out.capacity()) continue;
        out.push_back(e);
        out.back().step = static_cast<std::int32_t>(step);
    }
}

int ReplayRecorder::BiggestHitStep() const {
    if (count_ == 0 || event_count_ == 0) return -1;
    const std::int64_t first = FrameAt(0).step;
    const std::size_t cap = events_.size();
    auto at = [&](std::size_t k) -> const ReplayEvent& { return events_[(event_head_ + k) % cap]; };
    // A crash is many segments hitting within a few steps: the moment is the window of
    // `crash_window_steps` with the most strength, shown at its strongest single hit.
    const int window = std::max(1, crash_window_steps);
    float best = 0, sum = 0;
    std::size_t best_begin = 0, best_end = 0, begin = 0;
    // Relies on hits being stored in step order. With a window of 5 and strengths 3, 4 and 6 at
    // steps 10, 12 and 20, the sums are 3, 7 and 6; the first two hits win and step 12 is the
    // answer, although the hit at 20 is stronger alone.
    for (std::size_t end = 0; end < event_count_; ++end) {
        if (at(end).step < first) {
            begin = end + 1;
            sum = 0;
            continue;
        }
        sum += at(end).strength;
        while (at(end).step - at(begin).step >= window) sum -= at(begin++).strength;
        // The strict comparison keeps the earliest window on a tie.
        if (sum > best) {
            best = sum;
            best_begin = begin;
            best_end = end + 1;
        }
    }
    if (best <= 0) return -1;
    std::size_t strongest = best_begin;
    for (std::size_t k = best_begin; k < best_end; ++k) {
        if (at(k).strength > at(strongest).strength) strongest = k;
    }
    // The clamp catches a hit noted after the last recorded step, which has no frame yet.
    return std::min(static_cast<int>(at(strongest).step - first), count_ - 1);
}

std::size_t ReplayRecorder::buffer_bytes() const {
    return frames_.size() * sizeof(Frame) + poses_.size() * sizeof(ReplayPose) +
           events_.size() * sizeof(ReplayEvent) + slots_.capacity() * sizeof(Slot) +
           index_.capacity() * sizeof(index_[0]) + live_.capacity() * sizeof(ReplayPose);
}

// Averages poses and frame headers over the held steps; the events and slot tables are not
// included.
double ReplayRecorder::bytes_per_step() const {
    if (count_ == 0) return 0;
    return (static_cast<double>(pose_end_ - pose_begin_) * sizeof(ReplayPose) +
            static_cast<double>(count_) * sizeof(Frame)) /
           static_cast<double>(count_);
}

engine::Transform* ReplayRecorder::SlotTransform(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(slots_.size())) return nullptr;
    return slots_[static_cast<std::size_t>(slot)].transform.get();
}

void ReplayRecorder::BeginPlayback() {
    // A second call must do nothing: it would save replayed poses as the live ones and 0 as the
    // time scale.
    if (playback_ || count_ == 0) return;
    live_.clear();
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        engine::Transform* t = slots_[i].transform.get();
        if (!t) continue;
        live_.push_back(ReplayPose{static_cast<std::uint32_t>(i), t->local_position().x,
                                   t->local_position().y, t->local_euler_angles().z});
    }
    saved_time_scale_ = engine::Time::time_scale();
    engine::Time::set_time_scale(0);
    // Has to be set before ShowStep, which returns at once outside playback.
    playback_ = true;
    ShowStep(count_ - 1);
}

void ReplayRecorder::ShowStep(int i) {
    if (!playback_ || count_ == 0) return;
    i = std::clamp(i, 0, count_ - 1);
    const int n = PoseCount(i);
    // Bodies without a pose in this step stay where the previously shown step left them.
    for (int k = 0; k < n; ++k) {
        const ReplayPose& pose = PoseAt(i, k);
        engine::Transform* t = SlotTransform(static_cast<int>(pose.slot));
        if (!t) continue;
        const engine::Vec3& p = t->local_position();
        t->set_local_position(engine::Vec3(pose.x, pose.y, p.z));
        const engine::Vec3& e = t->local_euler_angles();
        t->set_local_euler_angles(engine::Vec3(e.x, e.y, pose.angle));
    }
    shown_ = i;
}

void ReplayRecorder::EndPlayback() {
    if (!playback_) return;
    // Puts back what BeginPlayback saved, again leaving z and the other two angles alone; bodies
    // whose transform is gone are skipped.
    for (const ReplayPose& pose : live_) {
        engine::Transform* t = SlotTransform(static_cast<int>(pose.slot));
        if (!t) continue;
        t->set_local_position(engine::Vec3(pose.x, pose.y, t->local_position().z));
        const engine::Vec3& e = t->local_euler_angles();
        t->set_local_euler_angles(engine::Vec3(e.x, e.y, pose.angle));
    }
    playback_ = false;
    shown_ = -1;
    engine::Time::set_time_scale(saved_time_scale_);
}

}  // namespace game
