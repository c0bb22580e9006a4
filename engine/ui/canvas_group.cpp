/*
 * Answers whether a UI object may be interacted with or hit, by searching it and its ancestors for
 * a canvas group that forbids it.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"

namespace engine {

void CanvasGroup::Fields(FieldVisitor& v) {
    v("alpha", alpha);
    v("interactable", interactable);
    v("blocks_raycasts", blocks_raycasts);
}

namespace {

// Every button asks this each frame; walking the components directly keeps it free of
// allocations.
template <class Pred>
bool AnyGroupAbove(const GameObject* object, Pred&& pred) {
    for (const GameObject* g = object; g; g = g->parent_object()) {
        for (const auto& c : g->components()) {
            auto* group = dynamic_cast<const CanvasGroup*>(c.get());
            // A disabled group has no say, and the first match ends the walk.
            if (group && group->alive() && group->enabled() && pred(*group)) return true;
        }
    }
    return false;
}

}  // namespace

bool CanvasGroup::GroupsAllowInteraction(const GameObject* object) {
    // Looks for one group that forbids, so an object with no groups above it is allowed.
    return !AnyGroupAbove(object, [](const CanvasGroup& g) { return !g.interactable; });
}

bool CanvasGroup::GroupsBlockRaycasts(const GameObject* object) {
    return !AnyGroupAbove(object, [](const CanvasGroup& g) { return !g.blocks_raycasts; });
}

}  // namespace engine
