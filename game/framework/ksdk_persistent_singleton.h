#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/statics.h"
#include "engine/core/world.h"

namespace game {

/// Base of service components of which exactly one lives for the whole process, across scene
/// loads. `T` is the derived component. The first one created registers itself and moves its
/// object to the persistent scene; any later one destroys its object.
template <class T>
class KSDK_PersistentSingleton : public engine::Component {
public:
    /// The registered component; empty until one is created or looked up.
    static inline engine::Ref<T> _instance;

    /// The registered component; when there is none, the first live, active T in the loaded
    /// scenes, or else a new object named after T carrying a new T.
    static T* Instance() {
        RegisterReset();
        if (!_instance) {
            T* found = engine::FindObjectOfType<T>();
            if (!found) {
                found = engine::World::current()
                            ->CreateGameObject(T::kTypeName)
                            ->template AddComponent<T>();
            }
            _instance = found;
        }
        return _instance.get();
    }

    /// Registers this component and keeps its object alive across scene loads, or destroys
    /// the object when another one is registered. A derived Awake calls this first.
    void Awake() override {
        RegisterReset();
        T* self = static_cast<T*>(this);
        if (!_instance) {
            _instance = self;
            engine::DontDestroyOnLoad(game_object());
        } else if (!_instance.Is(self)) {
            engine::Destroy(game_object());
        }
    }

private:
    static void RegisterReset() {
        static const bool registered = [] {
            engine::RegisterStaticReset(
                std::string("game.KSDK_PersistentSingleton.") + T::kTypeName,
                [] { _instance.reset(); });
            return true;
        }();
        (void)registered;
    }
};

}  // namespace game
