/*
 * Ties listening to the enabled state by passing the same handler list to registration and
 * removal.
 */
#include "game/framework/event_behaviour.h"

namespace game {

void EventBehaviour::OnEnable() {
    ListenHandlers(this, Handlers());
}

void EventBehaviour::OnDisable() {
    RemoveHandlers(this, Handlers());
}

const EventHandlerList& EventBehaviour::Handlers() const {
    static const EventHandlerList none;
    return none;
}

}  // namespace game
