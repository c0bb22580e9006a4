#pragma once

#include <string>
#include <vector>

#include "engine/platform/analytics.h"

namespace engine {

/// Analytics that records every event in memory, in order, for tests to read.
class FakeAnalytics final : public Analytics {
public:
    std::vector<AnalyticsEvent> events;

    void LogEvent(const std::string& name, const std::vector<AnalyticsParam>& params) override {
        events.push_back({name, params});
    }
    /// Names of the recorded events, in order.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const AnalyticsEvent& e : events) names.push_back(e.name);
        return names;
    }
};

}  // namespace engine
