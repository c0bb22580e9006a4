#include "game/hazards/speedup.h"

#include <algorithm>

#include <fmt/format.h>
#include "engine/core/asset_errors.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/data/tag_define.h"
#include "game/framework/run_tally.h"
#include "game/run/stickman.h"

namespace game {

namespace {

std::string Number(float value) {
    return fmt::format("{:g}", value);
}

}  // namespace

void Speedup::Fields(engine::FieldVisitor& v) {
    v("is_smoke", is_smoke);
    v("speed", speed);
}

void Speedup::Validate(engine::AssetErrors& errors) const {
    if (speed < 0) {
        errors.AddField("speed", "must be 0 or more (turn the zone to push the other way), found " +
                                     Number(speed));
    }
    const auto* col = GetComponent<engine::Collider2D>();
    if (!col || !col->is_trigger()) errors.Add("the zone needs a trigger collider on its object");
}

void Speedup::Awake() {
    if (!is_smoke) return;
    if (auto* sprite = GetComponent<engine::SpriteRenderer>()) sprite->set_enabled(false);
}

// Trigger calls follow the physics step they belong to, so this starts each step's list.
void Speedup::FixedUpdate() {
    pushed_.clear();
}

// The step a segment enters the zone counts as a step in it, as every later one does.
void Speedup::OnTriggerEnter2D(engine::Collider2D* other) {
    Push(other);
}

void Speedup::OnTriggerStay2D(engine::Collider2D* other) {
    Push(other);
}

void Speedup::Push(engine::Collider2D* other) {
    if (!other) return;
    engine::GameObject* object = other->game_object();
    if (!object->CompareTag(TagDefine::Player) && !object->CompareTag(kTagBone)) return;
    Stickman* figure = object->GetComponentInParent<Stickman>();
    if (!figure) return;
    // Every segment inside reports its own stay: one push per figure per step, so that the
    // zone's strength does not depend on how much of the figure is in it.
    if (std::find(pushed_.begin(), pushed_.end(), figure) != pushed_.end()) return;
    pushed_.push_back(figure);
    RunTally::HazardFired(is_smoke ? "wind" : "boost_pad");
    const engine::Vec3 right = transform()->right();
    figure->PushByArrowMovement(engine::Vec2(right.x, right.y), speed);
}

}  // namespace game
