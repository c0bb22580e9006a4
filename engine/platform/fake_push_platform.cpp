/*
 * Holds the continuation of each request until a test releases it. Dependency checks wait in their
 * own queue because their answer has another type; the other requests share one queue, keyed by
 * the same text that goes into the call log. Answering takes an entry out of its queue before
 * running it, so a continuation may safely issue new requests.
 */
#include "engine/platform/fake_push_platform.h"

namespace engine {

void FakePushPlatform::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    ++dependency_checks;
    calls.push_back("CheckAndFixDependencies");
    dependency_waiting_.push_back(std::move(done));
}
void FakePushPlatform::RequestPermission(TaskDone done) {
    calls.push_back("RequestPermission");
    waiting_.push_back({"RequestPermission", std::move(done)});
}
void FakePushPlatform::Subscribe(const std::string& topic, TaskDone done) {
    calls.push_back("Subscribe " + topic);
    waiting_.push_back({"Subscribe " + topic, std::move(done)});
}
void FakePushPlatform::Unsubscribe(const std::string& topic, TaskDone done) {
    calls.push_back("Unsubscribe " + topic);
    waiting_.push_back({"Unsubscribe " + topic, std::move(done)});
}

bool FakePushPlatform::AnswerDependencies(DependencyStatus status) {
    // Checks are answered oldest first, one for each call.
    if (dependency_waiting_.empty()) return false;
    auto done = std::move(dependency_waiting_.front());
    dependency_waiting_.erase(dependency_waiting_.begin());
    if (done) done(status);
    return true;
}

bool FakePushPlatform::Finish(const std::string& call, const PushTask& task) {
    for (auto it = waiting_.begin(); it != waiting_.end(); ++it) {
        // With equal calls pending, the oldest is answered and the rest keep waiting.
        if (it->call != call) continue;
        TaskDone done = std::move(it->done);
        // Erased before the continuation runs, because a new request made there can reallocate the
        // vector and invalidate the iterator.
        waiting_.erase(it);
        if (done) done(task);
        return true;
    }
    return false;
}

void FakePushPlatform::FinishAll() {
    // Tests the queue afresh each round, so requests made by a continuation are completed too.
    while (!waiting_.empty()) {
        Waiting w = std::move(waiting_.front());
        waiting_.erase(waiting_.begin());
        if (w.done) w.done(PushTask::Completed());
    }
}

std::vector<std::string> FakePushPlatform::Pending() const {
    std::vector<std::string> out;
    for (const Waiting& w : waiting_) out.push_back(w.call);
    return out;
}

}  // namespace engine
