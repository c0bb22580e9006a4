/*
 * Simulates a push-messaging service whose device token, topics and operation count live in a JSON
 * file. Construction reads that file, or makes and saves a new token. Requests wait in a queue for
 * a fixed delay, and AfterLateUpdate runs them; a topic request is then rolled for cancellation or
 * failure, applied to the topic set, saved and reported to the caller, in that order.
 */
#include "engine/platform/local_push_platform.h"

#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/assets.h"
#include "engine/core/json_field_reader.h"
#include "engine/core/log.h"
#include "engine/time/time.h"

namespace engine {

void LocalPushSettings::Fields(FieldVisitor& v) {
    v("delay", delay);
    v("dependency_status", dependency_status);
    v("subscribe_failure_rate", subscribe_failure_rate);
    v("unsubscribe_failure_rate", unsubscribe_failure_rate);
    v("cancel_rate", cancel_rate);
    v("seed", seed);
}

namespace {
// Walks the enum from 0 to UnavailableOther, so that value must stay last and the numbering
// unbroken for a new status to be found. The match is exact, including case.
std::optional<DependencyStatus> StatusByName(const std::string& name) {
    for (int i = 0; i <= static_cast<int>(DependencyStatus::UnavailableOther); ++i) {
        const auto status = static_cast<DependencyStatus>(i);
        if (name == DependencyStatusName(status)) return status;
    }
    return std::nullopt;
}
}  // namespace

LocalPushSettings LocalPushSettings::Load(AssetErrors& errors) {
    LocalPushSettings settings;
    auto json = Assets::LoadJson(kPath, errors);
    if (!json) return settings;
    AssetErrors::Scope scope(errors, kPath, "", "");
    JsonFieldReader reader(*json, errors, nullptr, nullptr);
    detail::RecordSlotFor<LocalPushSettings> slot(settings);
    slot.Visit(reader);
    reader.ReportUnknownKeys({"_about"});
    const LocalPushSettings defaults;
    // The tuples carry pointers because the loop works on copies; the reset has to reach settings
    // itself. A cancel_rate of 1.5 is reported and goes back to 0.
    for (auto [field, value, fallback] :
         {std::tuple{"subscribe_failure_rate", &settings.subscribe_failure_rate, defaults.subscribe_failure_rate},
          std::tuple{"unsubscribe_failure_rate", &settings.unsubscribe_failure_rate, defaults.unsubscribe_failure_rate},
          std::tuple{"cancel_rate", &settings.cancel_rate, defaults.cancel_rate}}) {
        if (*value < 0 || *value > 1) {
            errors.AddField(field, "must be between 0 and 1");
            *value = fallback;
        }
    }
    if (settings.delay < 0) {
        errors.AddField("delay", "must not be negative");
        settings.delay = defaults.delay;
    }
    if (!StatusByName(settings.dependency_status)) {
        errors.AddField("dependency_status", "is not a dependency status (\"Available\", \"UnavailableMissing\", ...)");
        settings.dependency_status = defaults.dependency_status;
    }
    return settings;
}

// The seed is read from settings_, not from the parameter, which has been moved from by then. This
// relies on settings_ being declared before random_.
LocalPushPlatform::LocalPushPlatform(std::filesystem::path file, LocalPushSettings settings)
    : file_(std::move(file)), settings_(std::move(settings)), random_(static_cast<std::uint32_t>(settings_.seed)) {
    std::ifstream in(file_, std::ios::binary);
    // A file that cannot be opened, as on a first launch, is passed over without an error.
    if (in) {
        std::stringstream text;
        text << in.rdbuf();
        // With exceptions turned off, broken text gives a discarded value that is not an object,
        // so it ends in the error branch below.
        const nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
        const auto topics = json.is_object() ? json.find("topics") : json.end();
        if (json.is_object() && json.value("token", nlohmann::json()).is_string() && topics != json.end() &&
            topics->is_array()) {
            token_ = json["token"].get<std::string>();
            // A missing count leaves operations_ at 0 and does not reject the token and topics.
            if (auto ops = json.find("operations"); ops != json.end() && ops->is_number_unsigned())
                operations_ = ops->get<std::uint64_t>();
            for (const auto& t : *topics)
                if (t.is_string()) topics_.insert(t.get<std::string>());
        } else {
            Log::Error("{}: not a subscriptions file; starting with no topics", file_.string());
        }
    }
    // The rolls go on where the last launch left them, so a launch does not repeat the last.
    random_.seed(static_cast<std::uint32_t>(settings_.seed) + static_cast<std::uint32_t>(operations_));
    if (token_.empty()) {
        // A device token of our own, made once and kept with the topics.
        std::mt19937_64 token_random(std::random_device{}());
        // Two 64-bit numbers, zero-padded to 16 hexadecimal digits apiece, give 32 characters.
        // They come from their own generator, so the configured seed does not fix the token and
        // the rolls are not disturbed.
        token_ = fmt::format("{:016x}{:016x}", token_random(), token_random());
        Save();
    }
}

void LocalPushPlatform::After(std::function<void()> run) {
    pending_.push_back({now_ + settings_.delay, std::move(run)});
}

void LocalPushPlatform::AfterLateUpdate() {
    now_ += Time::unscaled_delta_time();
    if (pending_.empty()) return;
    due_.clear();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        if (pending_[i].due <= now_) {
            due_.push_back(std::move(pending_[i]));
        } else {
            if (kept != i) pending_[kept] = std::move(pending_[i]);
            ++kept;
        }
    }
    pending_.resize(kept);
    // No sorting is needed: the delay is the same for all entries, so queueing order is also due
    // order, and the compaction above keeps it.
    for (Pending& p : due_) p.run();
    due_.clear();
}

PushTask LocalPushPlatform::Roll(float failure_rate, const std::string& what) {
    // Cancelled and failed operations count too, because the constructor adds the saved count to
    // the seed: seed 11 with 3 operations starts the next launch from 14.
    ++operations_;
    std::uniform_real_distribution<float> chance(0, 1);
    // Cancellation is rolled first, and failure applies to what remains. With a cancel rate of 0.2
    // and a failure rate of 0.5, about 20% are cancelled, 40% fail and 40% complete. A rate of 0
    // draws no number.
    if (settings_.cancel_rate > 0 && chance(random_) < settings_.cancel_rate) return PushTask::Canceled();
    if (failure_rate > 0 && chance(random_) < failure_rate) {
        return PushTask::Faulted({{.messaging_error = true, .code = "Unavailable",
                                   .description = "the topic service did not answer " + what}});
    }
    return PushTask::Completed();
}

void LocalPushPlatform::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    // Settings built in code skip the check in Load, so an unknown name can still arrive here and
    // counts as UnavailableOther.
    const DependencyStatus status = StatusByName(settings_.dependency_status).value_or(DependencyStatus::UnavailableOther);
    After([done = std::move(done), status] {
        if (done) done(status);
    });
}

// Involves no roll and does not raise the operation count. The caller hears of the permission
// first, then the token is announced.
void LocalPushPlatform::RequestPermission(TaskDone done) {
    After([this, done = std::move(done)] {
        if (done) done(PushTask::Completed());
        if (token_received) token_received(token_);
    });
}

void LocalPushPlatform::Subscribe(const std::string& topic, TaskDone done) {
    After([this, topic, done = std::move(done)] {
        const PushTask task = Roll(settings_.subscribe_failure_rate, "(subscribe " + topic + ")");
        // Topics form a set, so subscribing twice leaves one entry.
        if (task.state == PushTask::State::Completed) topics_.insert(topic);
        // Saved whatever the outcome, since Roll has changed the count, and before done runs, so
        // the callback follows the write attempt.
        Save();
        if (done) done(task);
    });
}

void LocalPushPlatform::Unsubscribe(const std::string& topic, TaskDone done) {
    After([this, topic, done = std::move(done)] {
        const PushTask task = Roll(settings_.unsubscribe_failure_rate, "(unsubscribe " + topic + ")");
        if (task.state == PushTask::State::Completed) topics_.erase(topic);
        Save();
        if (done) done(task);
    });
}

void LocalPushPlatform::Save() {
    nlohmann::ordered_json json;
    json["token"] = token_;
    json["topics"] = topics_;
    json["operations"] = operations_;
    std::error_code ec;
    // An error here is not examined; if the folder is missing, opening the temporary file fails
    // and is logged below.
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    const std::filesystem::path temp = file_.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << json.dump(2) << '\n';
        out.flush();
        // Returning before the rename leaves the previous file in place.
        if (!out) {
            Log::Error("{}: the subscriptions could not be written", file_.string());
            return;
        }
    }
    // The block above has closed the stream by now, which matters on Windows, where an open file
    // generally cannot be renamed.
    std::filesystem::rename(temp, file_, ec);
    if (ec) Log::Error("{}: the subscriptions could not be written", file_.string());
}

}  // namespace engine
