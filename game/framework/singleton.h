#pragma once

#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/statics.h"
#include "game/framework/event_class.h"

namespace game {

/// A plain class with one process-wide instance, made on first use. `T` is the derived class
/// and needs a public default constructor. A static reset (engine::ResetStatics) destroys it.
template <class T>
class Singleton : public EventClass<T> {
public:
    /// The instance; empty until the first Instance().
    static inline std::unique_ptr<T> instance;

    /// The instance, constructed on the first call.
    static T* Instance() {
        if (!instance) {
            engine::RegisterStaticReset(std::string("game.Singleton.") + typeid(T).name(),
                                        [] { instance.reset(); });
            instance = std::make_unique<T>();
        }
        return instance.get();
    }

    /// A hook for derived classes; the base does nothing and never calls it.
    virtual void Init() {}
};

}  // namespace game
