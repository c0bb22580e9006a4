#pragma once

#include "engine/core/core.h"
#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class CanvasGroup;
class Image;
class Text;
}  // namespace engine

namespace game {

class ReplayRecorder;
struct ReplayEvent;

/// The watch screen over a finished run: plays the run container's recording back through the
/// game's own renderers at 1×, ½×, ¼× or ⅛×, pauses, steps one physics step, jumps to the
/// strongest hit, scrubs on the timeline, and drives the camera: it follows the figure until
/// the player pans (drag) or zooms (wheel), and a double tap follows again. Leaving puts the
/// live run, the camera and the results screen back as they were.
class ReplayPopup : public engine::Component {
    ENGINE_COMPONENT(ReplayPopup)

public:
    /// The watch screen of the scene, or null.
    static inline engine::Ref<ReplayPopup> instance;

    // Designer fields.
    /// What the screen shows; the screen's own object stays active so that it can be reached.
    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::Image> timeline_fill;
    engine::Ref<engine::Text> txt_speed, txt_time, txt_play;
    /// The damage receipt: a panel with one line per body part (its strongest hit) and a
    /// total line; tapping a line jumps to that hit.
    engine::Ref<engine::GameObject> receipt;
    /// The receipt's columns, one text per line each: part, what hit it, strength, rating, time.
    std::vector<engine::Ref<engine::Text>> receipt_parts, receipt_hitters, receipt_strengths,
        receipt_ratings, receipt_times;
    engine::Ref<engine::Text> txt_receipt_total;
    /// Segment names in the receipt's order, and what the receipt calls them.
    std::vector<std::string> part_keys, part_labels;
    /// The clip: `clip_seconds` of the run around the biggest moment, played at `clip_speed`,
    /// `clip_width` pixels wide, `clip_fps` pictures a second.
    int clip_width = 480;
    float clip_seconds = 3;
    float clip_speed = 0.5f;
    int clip_fps = 20;
    /// Where clips are written (the data folder's clips/); set at start-up.
    static inline std::filesystem::path clips_dir;
    /// Playback speeds offered, fastest first (the speed button cycles through them).
    std::vector<float> speeds{1.0f, 0.5f, 0.25f, 0.125f};
    /// Camera sizes the wheel may zoom between (half-height in world units).
    float min_zoom = 2, max_zoom = 60;
    /// Slowest speed at which the replay's hits are heard (muted below).
    float min_sound_speed = 0.5f;
    /// Real seconds within which a second tap on the view makes a double tap.
    float double_tap_seconds = 0.35f;

    void Fields(engine::FieldVisitor& v) override;
    void Inspect(engine::FieldVisitor& v) override;
    void Actions(engine::ActionVisitor& a) override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    /// Opens over the results screen (which is hidden until Close) and shows the run's start.
    void Open();
    /// Back to the results screen as it was.
    void Close();
    void PlayPause();
    /// Next slower speed, from the slowest back to 1×.
    void NextSpeed();
    void SetSpeed(float speed);
    /// One physics step forward (pauses).
    void Step();
    /// Pauses on the strongest hit of the run.
    void BiggestHit();
    /// Shows the step at `fraction` (0..1) of the timeline.
    void ScrubTo(float fraction);
    /// Shows held step `step`.
    void Seek(int step);

    /// Writes the clip of the biggest moment into `clips_dir` and says where; returns the
    /// file's path, or empty when it could not be written (the notice says why).
    std::string SaveClip();
    const std::string& last_clip() const { return last_clip_; }

    /// Shows or hides the damage receipt (filled from the recording when shown).
    void ToggleReceipt();
    /// Jumps to the hit of receipt line `row` (pauses).
    void JumpToRow(int row);
    /// Step of receipt line `row`, or -1 for an empty line.
    int RowStep(int row) const;

    // The free camera.
    void Pan(engine::Vec2 world_delta);
    void Zoom(float notches);
    void TapView();
    void Follow();

    bool playing() const { return playing_; }
    float speed() const { return speed_; }
    bool following() const { return following_; }
    int shown_step() const;

private:
    ReplayRecorder* Recorder() const;
    void Show(int step);
    void Refresh();
    void PlaceCamera();

    bool open_ = false;
    bool playing_ = false;
    float speed_ = 1;
    double cursor_ = 0;  // in steps
    bool following_ = true;
    engine::Vec3 camera_offset_{0};
    engine::Vec3 camera_saved_position_{0};
    float camera_saved_size_ = 0;
    float last_tap_ = -100;
    struct Faded {
        engine::Ref<engine::CanvasGroup> group;
        float alpha = 1;
        bool blocks_raycasts = true;
    };
    void FadeHud();
    void RestoreHud();

    engine::Ref<engine::GameObject> results_;
    // The in-game screen and the coin panel, faded out while watching.
    std::array<Faded, 2> faded_{};
    bool results_record_shown_ = false;
    void FillReceipt();
    void PlaySounds(int after, int upto);
    std::vector<ReplayEvent> sounding_;
    std::vector<int> row_steps_;
    std::string last_clip_;
    int shown_text_step_ = -1;
    float shown_text_speed_ = -1;
    bool shown_text_playing_ = false;
};

}  // namespace game
