#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/engine_system.h"

namespace engine {

/// What the platform's dependency check found. Only `Available` lets the messaging start.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus status);

/// One error inside a failed task (the platform flattens nested failures into a list).
struct PushTaskError {
    /// Set for errors of the messaging service itself; their `code` names the error.
    bool messaging_error = false;
    std::string code;
    std::string description;
};

/// How an asynchronous platform operation ended.
struct PushTask {
    enum class State { Completed, Canceled, Faulted };
    State state = State::Completed;
    std::vector<PushTaskError> errors;

    static PushTask Completed() { return {}; }
    static PushTask Canceled() { return {State::Canceled, {}}; }
    static PushTask Faulted(std::vector<PushTaskError> errors) { return {State::Faulted, std::move(errors)}; }
};

/// An incoming push message.
struct PushMessage {
    std::string from;
    std::string title;
    std::string body;
    std::map<std::string, std::string> data;
};

/// The push-messaging platform: a dependency check, token and message events, a permission
/// request and topic subscriptions. Every operation is asynchronous: its continuation runs on
/// the main thread in a later frame, never inside the call. An engine system, reached with
/// `Engine::GetSystem<PushPlatform>()`.
/// Implementations: LocalPushPlatform (topics kept in the data folder) and FakePushPlatform.
class PushPlatform : public EngineSystem {
public:
    /// The events; one subscriber each, set by the messaging code.
    std::function<void(const std::string& token)> token_received;
    std::function<void(const PushMessage& message)> message_received;

    using TaskDone = std::function<void(const PushTask&)>;
    /// Checks (and where it can, fixes) what the platform needs on this device.
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
    virtual void RequestPermission(TaskDone done) = 0;
    /// The platform's own name of the permission request, used in its error texts.
    virtual std::string PermissionRequestName() const { return "RequestPermissionAsync"; }
    virtual void Subscribe(const std::string& topic, TaskDone done) = 0;
    virtual void Unsubscribe(const std::string& topic, TaskDone done) = 0;
};

}  // namespace engine
