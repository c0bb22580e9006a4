/*
 * Slides an object between a closed and an open local position. Open, Close and Toggle all go
 * through MoveTo, which changes the state at once and lets a tween do the moving, so is_open()
 * tells where the door is heading.
 */
#include "game/hazards/door.h"

#include <fmt/format.h>
#include "engine/core/asset_errors.h"
#include "game/framework/run_tally.h"

namespace game {

namespace {

std::string Number(float value) {
    return fmt::format("{:g}", value);
}

}  // namespace

void Door::Fields(engine::FieldVisitor& v) {
    v("open_offset", open_offset);
    v("duration", duration);
}

void Door::Inspect(engine::FieldVisitor& v) {
    Fields(v);
    v("is_open", open_);
}

void Door::Actions(engine::ActionVisitor& a) {
    a("Open", [this] { Open(); });
    a("Close", [this] { Close(); });
    a("Toggle", [this] { Toggle(); });
}

void Door::Validate(engine::AssetErrors& errors) const {
    if (duration <= 0) errors.AddField("duration", "must be above 0, found " + Number(duration));
}

void Door::Awake() {
    closed_pos_ = transform()->local_position();
}

void Door::OnDisable() {
    move_.Kill();
}

void Door::Open() {
    MoveTo(true);
}
void Door::Close() {
    MoveTo(false);
}
void Door::Toggle() {
    MoveTo(!open_);
}

void Door::MoveTo(bool open) {
    // A repeated request neither restarts the slide nor adds to the tally.
    if (open == open_) return;
    open_ = open;
    RunTally::HazardFired(open ? "door_opened" : "door_closed");
    move_.Kill();
    // Both ends derive from the position stored in Awake, so a door reversed halfway still ends
    // exactly in place.
    const engine::Vec3 end = open ? closed_pos_ + engine::Vec3(open_offset, 0) : closed_pos_;
    move_ = engine::DOLocalMove(transform(), end, duration).SetEase(engine::Ease::OutQuad);
}

}  // namespace game
