#pragma once

#include "engine/core/core.h"
#include "engine/platform/push_platform.h"
#include "game/framework/ksdk_persistent_singleton.h"

namespace game {

/// The messaging start-up: one persistent instance asks the push platform to check its
/// dependencies and, once they are available, starts the push topics with the device's
/// language and time zone. Anything else is reported in one error line naming the status.
class MessagingRemote : public KSDK_PersistentSingleton<MessagingRemote> {
    ENGINE_COMPONENT(MessagingRemote)

public:
    /// What the dependency check answered; UnavailableOther until it has.
    engine::DependencyStatus dependencyStatus = engine::DependencyStatus::UnavailableOther;
    /// The topic manager has been started in this process.
    static inline bool initialized = false;

    unsigned FrameCallMask() const override { return engine::kNoFrameCalls; }
    void Inspect(engine::FieldVisitor& v) override;
    void Awake() override;

private:
    void OnDependencies(engine::DependencyStatus status);
    void StartUp();
    engine::Sequence IEOnTokenReceived(std::string token);
};

}  // namespace game
