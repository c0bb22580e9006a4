/*
 * Registers four component types and one reset callback that returns the static state of ads,
 * notifications and messaging, along with the log switch, to its starting values.
 */
#include "game/services/service_components.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "game/services/ads_adapter.h"
#include "game/services/house_ad_popup.h"
#include "game/services/kmediation_adapt_switcher.h"
#include "game/services/kmediation_adapter_max.h"
#include "game/services/kmediation_config.h"
#include "game/services/ksdk_notification.h"
#include "game/services/messaging_remote.h"

namespace game {

void RegisterServiceComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<AdsAdapter>();
    ComponentRegistry::Register<KMediation_AdapterMAX>();
    ComponentRegistry::Register<HouseAdPopup>();
    ComponentRegistry::Register<MessagingRemote>();
    engine::RegisterStaticReset("game.services", [] {
        AdsAdapter::instance.reset();
        KMediation_AdaptSwitcher::adapter.reset();
        KMediation_Adapter::bannerBackgroundColor = engine::Color::Clear();
        KMediation_Config::_config = mediation_config{};
        KMediation_Config::path_override.clear();
        // A fresh process starts with the log on; the facade turns it off in release builds.
        engine::Log::SetEnabled(true);
        // This and the flag below are cleared together: if either stayed true, StartUp or
        // Notification::Initialize would return early and the topics would not be started again.
        // Reset also drops the hooks, which StartUp then installs anew.
        KSDK::Notification::Reset();
        MessagingRemote::initialized = false;
    });
}

}  // namespace game
