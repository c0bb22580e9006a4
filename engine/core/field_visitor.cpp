/*
 * Finds the GameObject behind an object: itself, a component's owner, or null for null and other
 * kinds.
 */
#include "engine/core/field_visitor.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine::detail {

GameObject* ObjectOf(Object* object) {
    if (auto* go = dynamic_cast<GameObject*>(object)) return go;
    if (auto* c = dynamic_cast<Component*>(object)) return c->game_object();
    return nullptr;
}

}  // namespace engine::detail
