#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/statics.h"
#include "engine/core/world.h"
#include "game/framework/event_behaviour.h"

namespace game {

/// Base of scene components that are found through one static reference. `T` is the derived
/// component. The reference is set only by the lookup; it reads empty once its object is
/// destroyed (a scene change), and the next lookup finds the new scene's one.
template <class T>
class SingletonBehivour : public EventBehaviour {
public:
    /// The component found by the last lookup; empty until then or once it is destroyed.
    static inline engine::Ref<T> instance;

    /// The first live, active T in the loaded scenes, kept for later calls; null when there
    /// is none (callers must cope).
    static T* Instance() {
        RegisterReset();
        if (!instance) instance = engine::FindObjectOfType<T>();
        return instance.get();
    }

    /// A second T, created while another is registered, destroys its object (at the end of the
    /// frame). A derived Awake calls this first.
    void Awake() override {
        RegisterReset();
        // A lookup that ran before this Awake may already have found this very component.
        if (instance && !instance.Is(static_cast<T*>(this))) engine::Destroy(game_object());
    }

protected:
    const EventHandlerList& Handlers() const override {
        if constexpr (HasEventHandlers<T>) {
            return T::EventHandlers();
        } else {
            return EventBehaviour::Handlers();
        }
    }

private:
    static void RegisterReset() {
        static const bool registered = [] {
            engine::RegisterStaticReset(std::string("game.SingletonBehivour.") + T::kTypeName,
                                        [] { instance.reset(); });
            return true;
        }();
        (void)registered;
    }
};

}  // namespace game
