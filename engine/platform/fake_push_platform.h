#pragma once

#include <string>
#include <vector>

#include "engine/platform/push_platform.h"

namespace engine {

/// A push platform that answers only when a test says so: every operation is recorded in
/// `calls` ("Subscribe all-fr") with its pending continuation, which `Finish` runs.
class FakePushPlatform final : public PushPlatform {
public:
    std::vector<std::string> calls;

    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
    void RequestPermission(TaskDone done) override;
    void Subscribe(const std::string& topic, TaskDone done) override;
    void Unsubscribe(const std::string& topic, TaskDone done) override;

    /// Answers the pending dependency check (false when none is pending).
    bool AnswerDependencies(DependencyStatus status);
    /// Runs the continuation of the first pending call named `call` ("Unsubscribe all-fr1").
    bool Finish(const std::string& call, const PushTask& task = PushTask::Completed());
    /// Completes every pending call, in order.
    void FinishAll();
    /// Calls still waiting for their answer.
    std::vector<std::string> Pending() const;
    int dependency_checks = 0;

private:
    struct Waiting {
        std::string call;
        TaskDone done;
    };
    std::vector<Waiting> waiting_;
    std::vector<std::function<void(DependencyStatus)>> dependency_waiting_;
};

}  // namespace engine
