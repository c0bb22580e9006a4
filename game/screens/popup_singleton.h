#pragma once

#include <string>

#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/core/statics.h"
#include "game/framework/event_behaviour.h"
#include "game/screens/ui_manager.h"
#include "game/screens/ui_manager_dont_destroy_onload.h"

namespace game {

/// Where a popup resource lives: "Popup/<Type>" is the template
/// assets/templates/popup/<Type>.json.
inline std::string PopupTemplatePath(const std::string& resource_path) {
    constexpr std::string_view kPrefix = "Popup/";
    std::string name = resource_path;
    if (name.compare(0, kPrefix.size(), kPrefix) == 0) name = name.substr(kPrefix.size());
    return "templates/popup/" + name + ".json";
}

/// Whether popups of type T belong under the persistent UI root. A popup class opts in with
/// `static constexpr bool ContDestroyOnloadAttribute = true;`.
template <class T>
constexpr bool ContDestroyOnload() {
    if constexpr (requires { T::ContDestroyOnloadAttribute; }) {
        return T::ContDestroyOnloadAttribute;
    } else {
        return false;
    }
}

/// A popup component with one process-wide instance, created from its template on first use.
/// `T` is the derived component; its template is the resource "Popup/" + its type name.
template <class T>
class PopupSingleton : public EventBehaviour {
public:
    /// The instance; empty until the first Instance() or once it has been destroyed.
    static inline engine::Ref<T> instance;

    /// The live instance, created from its template (under UIManagerDontDestroyOnload when T
    /// carries the marker, else under UIManager; at the scene root when that manager is
    /// missing) when there is none. Null with an error line when the template cannot be made.
    static T* Instance() {
        RegisterReset();
        if (instance) return instance.get();
        const std::string path = PopupTemplatePath(std::string("Popup/") + T::kTypeName);
        engine::AssetErrors errors;
        auto prefab = engine::Assets::Load<engine::Prefab>(path, errors);
        engine::GameObject* object = prefab ? prefab->Instantiate(nullptr, &errors) : nullptr;
        T* popup = object ? object->template GetComponent<T>() : nullptr;
        if (!popup) {
            engine::Log::Error("popup {}: no {} in '{}'", T::kTypeName, T::kTypeName, path);
            if (object) engine::Destroy(object);
            return nullptr;
        }
        engine::Transform* parent = nullptr;
        if constexpr (ContDestroyOnload<T>()) {
            if (auto* root = UIManagerDontDestroyOnload::Instance()) parent = root->transform();
        } else {
            if (auto* root = UIManager::Instance()) parent = root->transform();
        }
        object->transform()->SetParent(parent, false);
        object->transform()->set_local_scale(engine::Vec3(1));
        object->transform()->set_local_position(engine::Vec3(0));
        instance = popup;
        return popup;
    }

private:
    static void RegisterReset() {
        static const bool registered = [] {
            engine::RegisterStaticReset(std::string("game.PopupSingleton.") + T::kTypeName,
                                        [] { instance.reset(); });
            return true;
        }();
        (void)registered;
    }
};

}  // namespace game
