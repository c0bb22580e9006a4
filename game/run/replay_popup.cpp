/*
 * Plays a recorded run back on its own screen, with seeking, speed, camera control, a list of hits
 * and GIF export. Open sets the results screen and HUD aside and puts the recorder into playback;
 * Close restores them along with the saved camera. Positions pass through Seek, which sets the
 * fractional cursor, and Show, which poses the recording, places the camera and refreshes the
 * widgets. Update advances the cursor from unscaled time while playing, and SaveClip calls Show
 * directly to draw its frames. Most actions do nothing unless the screen is open and a recorder
 * exists.
 */
#include "game/run/replay_popup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/time/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/run/ingame_popup.h"
#include "game/run/replay_clip.h"
#include "game/run/replay_recorder.h"
#include "game/run/sound_control.h"
#include "game/run/stickman.h"
#include "game/screens/complete_popup.h"
#include "game/screens/noti_popup.h"
#include "game/screens/panel_money.h"
#include "game/screens/ui_controller.h"

namespace game {

namespace {

// Speeds below 1 are written as one over a whole number, so 0.25 reads "1/4x"; 1.5 reads "1.5x".
// The speed must be above zero because of the division, which SetSpeed ensures.
void SpeedText(float speed, char* out, std::size_t size) {
    if (speed >= 1) {
        std::snprintf(out, size, "%gx", static_cast<double>(speed));
    } else {
        std::snprintf(out, size, "1/%dx", static_cast<int>(std::lround(1.0f / speed)));
    }
}

// Prefers the body part body1 over the figure's root, and returns null when there is no figure,
// which callers have to check.
engine::Transform* FollowTarget() {
    Stickman* figure = Stickman::instance.get();
    if (!figure) return nullptr;
    if (figure->body1) return figure->body1.get();
    return figure->transform();
}

}  // namespace

void ReplayPopup::Fields(engine::FieldVisitor& v) {
    v("content", content);
    v("timeline_fill", timeline_fill);
    v("txt_speed", txt_speed);
    v("txt_time", txt_time);
    v("txt_play", txt_play);
    v("receipt", receipt);
    v("receipt_parts", receipt_parts);
    v("receipt_hitters", receipt_hitters);
    v("receipt_strengths", receipt_strengths);
    v("receipt_ratings", receipt_ratings);
    v("receipt_times", receipt_times);
    v("txt_receipt_total", txt_receipt_total);
    v("part_keys", part_keys);
    v("part_labels", part_labels);
    v("clip_width", clip_width);
    v("clip_seconds", clip_seconds);
    v("clip_speed", clip_speed);
    v("clip_fps", clip_fps);
    v("speeds", speeds);
    v("min_zoom", min_zoom);
    v("max_zoom", max_zoom);
    v("double_tap_seconds", double_tap_seconds);
    v("min_sound_speed", min_sound_speed);
}

void ReplayPopup::Inspect(engine::FieldVisitor& v) {
    Fields(v);
    // The visitor gets local copies, so changing a value through it does not alter the playback
    // state.
    bool playing = playing_, following = following_;
    float speed = speed_;
    int step = shown_step();
    v("playing", playing);
    v("speed", speed);
    v("following", following);
    v("shown_step", step);
    std::string clip = last_clip_;
    v("last_clip", clip);
}

void ReplayPopup::Actions(engine::ActionVisitor& a) {
    a("Open", [this] { Open(); });
    a("Close", [this] { Close(); });
    a("PlayPause", [this] { PlayPause(); });
    a("NextSpeed", [this] { NextSpeed(); });
    a("Step", [this] { Step(); });
    a("BiggestHit", [this] { BiggestHit(); });
    a("Follow", [this] { Follow(); });
    a("ToggleReceipt", [this] { ToggleReceipt(); });
    a("SaveClip", [this] { SaveClip(); });
    // Three notches multiply the view size by 0.85 cubed, about 0.61: size 10 becomes roughly 6.1,
    // and the opposite action about 16.3, before the limits apply.
    a("ZoomIn", [this] { Zoom(3); });
    a("ZoomOut", [this] { Zoom(-3); });
}

void ReplayPopup::Awake() {
    instance = this;
    sounding_.reserve(64);
    if (content) content->SetActive(false);
    if (receipt) receipt->SetActive(false);
}

void ReplayPopup::OnDestroy() {
    // Clears the shared reference just when it still points here, so that destroying an old screen
    // does not drop a newer one.
    if (instance.get() == this) instance.reset();
}

ReplayRecorder* ReplayPopup::Recorder() const {
    return ReplayRecorder::instance.get();
}

int ReplayPopup::shown_step() const {
    ReplayRecorder* recorder = Recorder();
    // Gives -1 while the screen is closed or there is no recorder, so no real step can be confused
    // with that state.
    return recorder && open_ ? recorder->shown_step() : -1;
}

void ReplayPopup::Open() {
    ReplayRecorder* recorder = Recorder();
    // An empty recording is refused here because Seek clamps to step_count() - 1, which would put
    // the upper limit below the lower one. Refusing a second Open also keeps the saved camera and
    // HUD values from being overwritten.
    if (open_ || !recorder || recorder->step_count() == 0) return;
    // The results screen steps aside as it is: its record banner is hidden on disable.
    UIController* ui = UIController::instace.get();
    CompletePopup* results = ui ? ui->CompletePopup.get() : nullptr;
    results_ = nullptr;
    if (results && results->game_object()->active_self()) {
        results_ = results->game_object();
        // Read before the deactivation below, which hides the banner and would lose the answer.
        results_record_shown_ = results->new_record_par && results->new_record_par->active_self();
        results_->SetActive(false);
    }
    if (engine::Camera* camera = engine::Camera::main()) {
        camera_saved_position_ = camera->transform()->position();
        camera_saved_size_ = camera->orthographic_size();
        engine::Transform* target = FollowTarget();
        camera_offset_ = target ? camera_saved_position_ - target->position() : engine::Vec3(0);
        camera_offset_.x = camera_offset_.y = 0;
    }
    FadeHud();
    if (content) content->SetActive(true);
    // Must be set before Seek, which returns at once while the screen is closed.
    open_ = true;
    recorder->BeginPlayback();
    following_ = true;
    speed_ = 1;
    Seek(0);
    playing_ = true;
    // Seek already refreshed the widgets, but playing_ was still false then; this second pass
    // gives the play button its right label.
    Refresh();
}

void ReplayPopup::Close() {
    if (!open_) return;
    open_ = false;
    playing_ = false;
    if (ReplayRecorder* recorder = Recorder()) recorder->EndPlayback();
    if (engine::Camera* camera = engine::Camera::main()) {
        camera->transform()->set_position(camera_saved_position_);
        camera->set_orthographic_size(camera_saved_size_);
    }
    if (content) content->SetActive(false);
    if (receipt) receipt->SetActive(false);
    RestoreHud();
    if (results_) {
        // The results screen comes back first and the banner's visibility is set after it, undoing
        // the hiding that happened when the screen was disabled.
        results_->SetActive(true);
        UIController* ui = UIController::instace.get();
        CompletePopup* results = ui ? ui->CompletePopup.get() : nullptr;
        if (results && results->new_record_par) results->new_record_par->SetActive(results_record_shown_);
    }
    results_ = nullptr;
}

// Draws the stretch around the strongest hit into a new GIF and returns its path, or an empty
// string on failure. Everything happens inside this one call, so the game waits until the last
// frame is written. Bad settings or a closed screen return without a message, whereas file and
// drawing failures are reported through the notification popup.
std::string ReplayPopup::SaveClip() {
    ReplayRecorder* recorder = Recorder();
    engine::Engine* engine = engine::Engine::current();
    auto* render = engine ? engine->GetSystem<engine::RenderSystem>() : nullptr;
    UIController* ui = UIController::instace.get();
    auto tell = [ui](const std::string& text, bool good) {
        if (ui && ui->NotiPopup) ui->NotiPopup->ShowNoti(text, good);
    };
    if (!open_ || !recorder || !render || recorder->step_count() == 0 || clip_fps <= 0 ||
        clip_speed <= 0 || clip_width < 16) {
        return {};
    }
    const float dt = engine::Time::fixed_delta_time();
    const int span = std::max(1, static_cast<int>(std::lround(clip_seconds / dt)));
    const int centre = std::max(recorder->BiggestHitStep(), 0);
    // Centres the window on the hit and then shifts it to fit the recording. With a span of 100, a
    // hit at step 300 starts it at 250; if the recording has just 320 steps, it starts at 220.
    // With no hit the centre is 0.
    const int first = std::clamp(centre - span / 2, 0, std::max(0, recorder->step_count() - span));
    // Slower playback needs more frames for the same stretch: 2 seconds at speed 0.5 and 25 frames
    // a second make 100 frames. With 100 steps in the span, each frame then advances one step.
    const int frames = std::max(1, static_cast<int>(std::lround(clip_seconds / clip_speed * static_cast<float>(clip_fps))));
    const float steps_per_frame = static_cast<float>(span) / static_cast<float>(frames);

    std::error_code ec;
    std::filesystem::create_directories(clips_dir, ec);
    std::filesystem::path path;
    // Takes the first unused number, so earlier clips are kept: with clip_001 and clip_002
    // present, the next is clip_003.
    for (int n = 1; n < 10000; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "clip_%03d.gif", n);
        path = clips_dir / name;
        if (!std::filesystem::exists(path, ec)) break;
    }
    engine::RenderDevice& device = render->device();
    const int width = clip_width;
    // Keeps the screen's proportions: width 320 on a 1920 by 1080 device gives height 180.
    const int height = std::max(1, width * device.height() / std::max(1, device.width()));
    ReplayClip clip;
    if (!clip.Open(path.string(), width, height, std::max(1, 100 / clip_fps))) {
        tell("Clip not saved: " + clip.error(), false);
        return {};
    }
    const int was_shown = recorder->shown_step();
    const bool was_playing = playing_;
    playing_ = false;
    // The clip shows the run alone: the watch screen's controls step aside while it draws.
    if (content) content->SetActive(false);
    bool ok = true;
    for (int f = 0; f < frames && ok; ++f) {
        // Show leaves cursor_ alone, unlike Seek. The upper limit matters when the recording is
        // shorter than the span: the last step is then repeated to fill the clip.
        Show(std::min(first + static_cast<int>(static_cast<float>(f) * steps_per_frame), recorder->step_count() - 1));
        render->DrawFrame();
        engine::SurfacePtr picture = device.ReadPixels();
        ok = picture && clip.AddFrame(*picture);
    }
    // Close stands first so that it runs even after a failed frame; the other way round, the
    // short-circuit would skip it.
    ok = clip.Close() && ok;
    if (content) content->SetActive(true);
    // Puts the recording, cursor and camera back on the step shown before the export.
    Seek(was_shown);
    playing_ = was_playing;
    if (!ok) {
        tell("Clip not saved: " + clip.error(), false);
        return {};
    }
    last_clip_ = path.string();
    tell("Clip saved to " + last_clip_, true);
    return last_clip_;
}

void ReplayPopup::ToggleReceipt() {
    if (!open_ || !receipt) return;
    const bool show = !receipt->active_self();
    // Filled again each time it opens, before it becomes visible, so old rows are not seen.
    if (show) FillReceipt();
    receipt->SetActive(show);
}

// Lists the strongest hit of each body part, in the order of part_keys, and remembers each row's
// step for JumpToRow. Parts without a hit take no row: with hits on the first and third part,
// those two fill rows 0 and 1. Parts beyond the available rows are dropped.
void ReplayPopup::FillReceipt() {
    ReplayRecorder* recorder = Recorder();
    if (!recorder) return;
    // This vector has to stay unchanged until the rows are written, because strongest holds
    // pointers into it.
    const std::vector<ReplayEvent> events = recorder->Events();
    // The strongest hit of each part, in the parts' order.
    std::vector<const ReplayEvent*> strongest(part_keys.size(), nullptr);
    float total = 0;
    for (const ReplayEvent& e : events) {
        // Added before the part lookup, so the total also counts hits on segments that have no
        // row.
        total += e.strength;
        engine::Transform* segment = recorder->SlotTransform(e.slot);
        if (!segment) continue;
        for (std::size_t p = 0; p < part_keys.size(); ++p) {
            if (segment->name() != part_keys[p]) continue;
            // Strictly greater, so when two hits are equally strong the one met first stays.
            if (!strongest[p] || e.strength > strongest[p]->strength) strongest[p] = &e;
        }
    }
    const std::size_t rows = receipt_parts.size();
    auto set = [](std::vector<engine::Ref<engine::Text>>& column, std::size_t row, const char* text) {
        if (row < column.size() && column[row]) column[row]->text = text;
    };
    // Rows start at -1, which RowStep passes on, so tapping an empty row does not move the
    // playback.
    row_steps_.assign(rows, -1);
    std::size_t row = 0;
    for (std::size_t p = 0; p < strongest.size() && row < rows; ++p) {
        const ReplayEvent* e = strongest[p];
        if (!e) continue;
        const char* rating = e->kind == ReplayEvent::Kind::Break    ? "broken"
                             : e->kind == ReplayEvent::Kind::Bruise ? "bruised"
                                                                    : "hit";
        const std::string& label = p < part_labels.size() ? part_labels[p] : part_keys[p];
        char number[32];
        set(receipt_parts, row, label.c_str());
        set(receipt_hitters, row, e->hitter[0] ? e->hitter.data() : "?");
        std::snprintf(number, sizeof number, "%d", static_cast<int>(e->strength));
        set(receipt_strengths, row, number);
        set(receipt_ratings, row, rating);
        // Turns steps into seconds of the run: step 150 at a 0.02 s step reads "3.00 s".
        std::snprintf(number, sizeof number, "%.2f s",
                      static_cast<double>(e->step) * engine::Time::fixed_delta_time());
        set(receipt_times, row, number);
        row_steps_[row] = e->step;
        ++row;
    }
    for (; row < rows; ++row) {
        for (auto* column : {&receipt_parts, &receipt_hitters, &receipt_strengths, &receipt_ratings, &receipt_times})
            set(*column, row, "");
    }
    if (txt_receipt_total) {
        char line[96];
        std::snprintf(line, sizeof line, "%zu hits, total %d", events.size(), static_cast<int>(total));
        txt_receipt_total->text = line;
    }
}

int ReplayPopup::RowStep(int row) const {
    if (row < 0 || row >= static_cast<int>(row_steps_.size())) return -1;
    return row_steps_[static_cast<std::size_t>(row)];
}

void ReplayPopup::JumpToRow(int row) {
    const int step = RowStep(row);
    if (!open_ || step < 0) return;
    playing_ = false;
    Seek(step);
}

void ReplayPopup::FadeHud() {
    UIController* ui = UIController::instace.get();
    engine::GameObject* parts[2] = {
        ui && ui->IngamePopup ? ui->IngamePopup->game_object() : nullptr,
        ui && ui->PanelMoney ? ui->PanelMoney->game_object() : nullptr};
    // parts has two entries, so faded_ must not be larger. Fading twice without restoring would
    // record an alpha of 0 as the original; the open_ check in Open prevents that.
    for (std::size_t i = 0; i < faded_.size(); ++i) {
        faded_[i] = Faded{};
        if (!parts[i]) continue;
        // Faded, not deactivated: the in-game screen resets its score text when re-enabled.
        auto* group = parts[i]->GetComponent<engine::CanvasGroup>();
        if (!group) group = parts[i]->AddComponent<engine::CanvasGroup>();
        faded_[i] = Faded{group, group->alpha, group->blocks_raycasts};
        group->alpha = 0;
        // Alpha alone would leave the invisible HUD still catching taps meant for the replay.
        group->blocks_raycasts = false;
    }
}

void ReplayPopup::RestoreHud() {
    for (Faded& f : faded_) {
        if (f.group) {
            f.group->alpha = f.alpha;
            f.group->blocks_raycasts = f.blocks_raycasts;
        }
        f = Faded{};
    }
}

void ReplayPopup::PlayPause() {
    ReplayRecorder* recorder = Recorder();
    if (!open_ || !recorder) return;
    // Play from the start again once the end has been reached.
    if (!playing_ && shown_step() >= recorder->step_count() - 1) Seek(0);
    playing_ = !playing_;
    Refresh();
}

void ReplayPopup::NextSpeed() {
    if (speeds.empty()) return;
    std::size_t i = 0;
    while (i < speeds.size() && speeds[i] != speed_) ++i;
    // Moves to the following entry and wraps around: with 1, 0.5 and 0.25, the last leads back to
    // 1. The exact comparison works because speed_ was copied from this list.
    SetSpeed(speeds[(i + 1) % speeds.size()]);
}

void ReplayPopup::SetSpeed(float speed) {
    if (speed <= 0) return;
    speed_ = speed;
    Refresh();
}

void ReplayPopup::Step() {
    playing_ = false;
    // At the last step Seek clamps the request, so stepping further stays there.
    Seek(shown_step() + 1);
}

void ReplayPopup::BiggestHit() {
    ReplayRecorder* recorder = Recorder();
    if (!open_ || !recorder) return;
    const int step = recorder->BiggestHitStep();
    if (step < 0) return;
    playing_ = false;
    Seek(step);
}

// Takes a timeline position from 0 to 1, clamps it, and pauses so that playback does not pull away
// from the finger. With 301 steps, 0.5 goes to step 150.
void ReplayPopup::ScrubTo(float fraction) {
    ReplayRecorder* recorder = Recorder();
    if (!open_ || !recorder) return;
    playing_ = false;
    const int last = recorder->step_count() - 1;
    Seek(static_cast<int>(std::lround(std::clamp(fraction, 0.0f, 1.0f) * static_cast<float>(last))));
}

void ReplayPopup::Seek(int step) {
    ReplayRecorder* recorder = Recorder();
    if (!open_ || !recorder) return;
    step = std::clamp(step, 0, recorder->step_count() - 1);
    // Playback resumes from this value, so it has to move together with the shown step.
    cursor_ = step;
    Show(step);
}

void ReplayPopup::Show(int step) {
    // The pose comes first: PlaceCamera reads the target's position from it, and Refresh reads the
    // recorder's new step.
    if (ReplayRecorder* recorder = Recorder()) recorder->ShowStep(step);
    PlaceCamera();
    Refresh();
}

void ReplayPopup::Update() {
    ReplayRecorder* recorder = Recorder();
    if (!open_ || !recorder) return;
    if (playing_) {
        // Real time drives the replay: the game clock stands still while watching.
        const float step = engine::Time::fixed_delta_time();
        // The cursor counts steps with a fraction, so slow speeds add up over frames. At speed
        // 0.5, a 1/60 s frame adds about 0.42 of a 0.02 s step, and the third frame is the first
        // to reach a new one.
        cursor_ += static_cast<double>(engine::Time::unscaled_delta_time()) * speed_ / step;
        const int last = recorder->step_count() - 1;
        if (cursor_ >= last) {
            cursor_ = last;
            playing_ = false;
        }
        const int at = static_cast<int>(std::floor(cursor_));
        if (at != recorder->shown_step()) {
            // Must run before Show, which moves the recorder's shown step and would leave an empty
            // range.
            PlaySounds(recorder->shown_step(), at);
            Show(at);
        } else {
            Refresh();
        }
    }
}

// Stays silent below min_sound_speed. Plain hits are skipped; a break plays bone2, and a bruise
// plays the first body hit sound if there is one. sounding_ is a member so that its storage is
// reused from call to call.
void ReplayPopup::PlaySounds(int after, int upto) {
    SoundControl* sound = SoundControl::instance.get();
    ReplayRecorder* recorder = Recorder();
    if (!sound || !recorder || speed_ < min_sound_speed || upto <= after) return;
    recorder->EventsBetween(after, upto, sounding_);
    // One sound a frame: the strongest hit's, as the run would have made it.
    const ReplayEvent* loudest = nullptr;
    for (const ReplayEvent& e : sounding_) {
        if (e.kind == ReplayEvent::Kind::Hit) continue;
        if (!loudest || e.strength > loudest->strength) loudest = &e;
    }
    if (!loudest) return;
    if (loudest->kind == ReplayEvent::Kind::Break) {
        sound->PlayShot(sound->bone2, 1);
    } else if (!sound->body_hits.empty()) {
        sound->PlayShot(sound->body_hits.front(), 1);
    }
}

void ReplayPopup::PlaceCamera() {
    if (!following_) return;
    engine::Camera* camera = engine::Camera::main();
    engine::Transform* target = FollowTarget();
    if (!camera || !target) return;
    const engine::Vec3 at = target->position();
    const engine::Vec3 now = camera->transform()->position();
    camera->transform()->set_position(engine::Vec3(at.x, at.y, now.z) + camera_offset_);
}

void ReplayPopup::Pan(engine::Vec2 world_delta) {
    engine::Camera* camera = engine::Camera::main();
    if (!open_ || !camera) return;
    const float ppu = camera->pixels_per_unit();
    if (ppu <= 0) return;
    // Following must stop, or the next shown step would pull the camera back to the figure.
    following_ = false;
    const engine::Vec3 now = camera->transform()->position();
    // The delta is divided by pixels per unit, so it is in pixels despite its name. A drag of 50
    // to the right at 100 pixels per unit moves the camera 0.5 left, and the picture goes along
    // with the finger.
    camera->transform()->set_position(now - engine::Vec3(world_delta / ppu, 0));
}

void ReplayPopup::Zoom(float notches) {
    engine::Camera* camera = engine::Camera::main();
    if (!open_ || !camera || notches == 0) return;
    // Positive notches shrink the view size and so zoom in: one notch takes 10 to 8.5. The clamp
    // after it needs min_zoom to be no greater than max_zoom.
    const float size = camera->orthographic_size() * std::pow(0.85f, notches);
    camera->set_orthographic_size(std::clamp(size, min_zoom, max_zoom));
}

void ReplayPopup::TapView() {
    const float now = engine::Time::realtime_since_startup();
    if (now - last_tap_ <= double_tap_seconds) {
        Follow();
        // Pushes the remembered tap far into the past, so that a quick third tap starts a new pair
        // instead of counting as another double tap.
        last_tap_ = -100;
    } else {
        last_tap_ = now;
    }
}

void ReplayPopup::Follow() {
    following_ = true;
    PlaceCamera();
}

void ReplayPopup::Refresh() {
    ReplayRecorder* recorder = Recorder();
    if (!recorder) return;
    const int step = recorder->shown_step();
    const int count = recorder->step_count();
    if (timeline_fill)
        timeline_fill->fill_amount = count > 1 ? static_cast<float>(step) / static_cast<float>(count - 1) : 0;
    // Texts change only when what they show does: a steady frame allocates nothing.
    if (step != shown_text_step_ && txt_time) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f s", static_cast<double>(std::max(step, 0)) *
                                                       engine::Time::fixed_delta_time());
        txt_time->text = text;
    }
    if (speed_ != shown_text_speed_ && txt_speed) {
        char text[16];
        SpeedText(speed_, text, sizeof text);
        txt_speed->text = text;
    }
    if (playing_ != shown_text_playing_ && txt_play) txt_play->text = playing_ ? "PAUSE" : "PLAY";
    // Stored after the comparisons above, so the next call can tell which texts are out of date.
    shown_text_step_ = step;
    shown_text_speed_ = speed_;
    shown_text_playing_ = playing_;
}

}  // namespace game
