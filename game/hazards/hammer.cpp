/*
 * Keeps a two-point line stretched between this object and the hammer head. Awake sizes the line
 * and draws it once, and Update moves both ends each frame.
 */
#include "game/hazards/hammer.h"

#include "engine/core/asset_errors.h"
#include "engine/render/line_renderer.h"

namespace game {

void Hammer::Fields(engine::FieldVisitor& v) {
    v("line", line);
    v("hammer", hammer);
}

void Hammer::Validate(engine::AssetErrors& errors) const {
    if (!line) errors.AddField("line", "no chain line set");
    if (!hammer) errors.AddField("hammer", "no chain end set (the hammer head)");
    if (line && !line->use_world_space()) {
        errors.AddField("line", "the chain is drawn between world positions: set use_world_space");
    }
}

void Hammer::Awake() {
    // The two points must exist before Update sets them. Drawing right away keeps the line from
    // showing stale points before the first frame.
    if (line) line->set_position_count(2);
    Update();
}

void Hammer::Update() {
    engine::LineRenderer* chain = line.get();
    engine::Transform* head = hammer.get();
    if (!chain || !head) return;
    chain->SetPosition(0, transform()->position());
    chain->SetPosition(1, head->position());
}

}  // namespace game
