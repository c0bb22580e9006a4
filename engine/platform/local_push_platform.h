#pragma once

#include <filesystem>
#include <functional>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/core/asset_errors.h"
#include "engine/core/field_visitor.h"
#include "engine/platform/push_platform.h"

namespace engine {

/// How the local push platform behaves (assets/data/local_push.json), so that failed and
/// cancelled operations, and the retry of a topic move at the next launch, happen in real play.
struct LocalPushSettings {
    static constexpr const char* kPath = "data/local_push.json";

    /// Real seconds every operation takes before it answers.
    float delay = 0.4f;
    /// What the dependency check answers ("Available", "UnavailableMissing", ...).
    std::string dependency_status = "Available";
    /// Chances (0..1) that a subscription / an unsubscription fails, and that one is cancelled.
    float subscribe_failure_rate = 0;
    float unsubscribe_failure_rate = 0;
    float cancel_rate = 0;
    /// Seed of the platform's own random numbers.
    int seed = 11;

    void Fields(FieldVisitor& v);
    /// Reads kPath; errors name the file and field, and the value keeps its default.
    static LocalPushSettings Load(AssetErrors& errors);
};

/// The local push platform: remembers the device token and the subscribed topics in a small
/// JSON file in the data folder (`{"token": ..., "topics": [...], "operations": n}`, written to a temporary file,
/// flushed and renamed, so a kill leaves the old file or the new one). Every operation answers
/// after `delay` real seconds, at the end of a frame, with the configured failures.
class LocalPushPlatform final : public PushPlatform {
public:
    static constexpr const char* kFileName = "push_topics.json";

    LocalPushPlatform(std::filesystem::path file, LocalPushSettings settings = {});

    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
    void RequestPermission(TaskDone done) override;
    void Subscribe(const std::string& topic, TaskDone done) override;
    void Unsubscribe(const std::string& topic, TaskDone done) override;
    void AfterLateUpdate() override;

    const std::set<std::string>& topics() const { return topics_; }
    const std::string& token() const { return token_; }

private:
    void After(std::function<void()> run);
    PushTask Roll(float failure_rate, const std::string& what);
    void Save();

    std::filesystem::path file_;
    LocalPushSettings settings_;
    std::mt19937 random_;
    std::set<std::string> topics_;
    std::string token_;
    std::uint64_t operations_ = 0;
    double now_ = 0;
    struct Pending {
        double due;
        std::function<void()> run;
    };
    std::vector<Pending> pending_;
    std::vector<Pending> due_;
};

}  // namespace engine
