/*
 * Starts push messaging in steps: Awake requests the dependency check, OnDependencies records the
 * answer, and StartUp installs the hooks and initializes the topics, at most once until the static
 * flag is reset.
 */
#include "game/services/messaging_remote.h"

#include "engine/core/engine.h"
#include "engine/core/field_visitor.h"
#include "engine/core/log.h"
#include "engine/platform/system_language.h"
#include "game/services/ksdk_notification.h"

namespace game {

void MessagingRemote::Inspect(engine::FieldVisitor& v) {
    std::string status = engine::DependencyStatusName(dependencyStatus);
    v("dependencyStatus", status);
    v("initialized", initialized);
}

void MessagingRemote::Awake() {
    KSDK_PersistentSingleton<MessagingRemote>::Awake();
    // A component that the base class did not record as the instance stops here, so it requests no
    // check.
    if (!_instance.Is(this)) return;
    auto* platform = engine::Engine::current()->GetSystem<engine::PushPlatform>();
    if (!platform) return;
    // The answer may come after this component is gone, so the callback tests the reference before
    // using it.
    engine::Ref<MessagingRemote> self(this);
    platform->CheckAndFixDependencies([self](engine::DependencyStatus status) {
        if (self) self->OnDependencies(status);
    });
}

void MessagingRemote::OnDependencies(engine::DependencyStatus status) {
    dependencyStatus = status;
    if (status != engine::DependencyStatus::Available) {
        engine::Log::Error("messaging: the push platform's dependencies are not available ({})",
                           engine::DependencyStatusName(status));
        return;
    }
    StartUp();
}

void MessagingRemote::StartUp() {
    if (initialized) return;
    engine::Ref<MessagingRemote> self(this);
    // The hooks go in before Initialize, which connects the platform's token event; a token
    // arriving without a hook would just be stored.
    KSDK::Notification::OnTokenReceived = [self](const std::string& token) {
        if (self) self->StartSequence(self->IEOnTokenReceived(token));
    };
    KSDK::Notification::OnMessageReceived = [](const engine::PushMessage&) {};
    engine::Device& device = engine::Engine::current()->device();
    KSDK::Notification::Initialize(engine::SystemLanguageFromLocale(device.Locale()),
                                   device.Now().utc_offset_minutes);
    initialized = true;
}

// The token is taken by value so that the coroutine holds its own copy.
engine::Sequence MessagingRemote::IEOnTokenReceived(std::string) {
    // The game keeps nothing of the token; the routine ends as soon as it starts.
    co_return;
}

}  // namespace game
