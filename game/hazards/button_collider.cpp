/*
 * Turns a pointer press on the object's collider into its wired event, and reports the press to
 * the run tally first. The Click action takes the same path, so a wired click is tallied too.
 */
#include "game/hazards/button_collider.h"

#include "engine/core/asset_errors.h"
#include "engine/physics/collider_2d.h"
#include "game/framework/run_tally.h"

namespace game {

void ButtonCollider::Fields(engine::FieldVisitor& v) {
    v("onClick", onClick);
}

void ButtonCollider::Actions(engine::ActionVisitor& a) {
    a("Click", [this] { OnMouseDown(); });
}

void ButtonCollider::Validate(engine::AssetErrors& errors) const {
    if (!GetComponent<engine::Collider2D>()) {
        errors.Add("needs a collider on its object to be pressed");
    }
}

void ButtonCollider::OnMouseDown() {
    RunTally::HazardFired("button");
    onClick.Invoke();
}

}  // namespace game
