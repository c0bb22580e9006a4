#pragma once

#include <string>
#include <variant>
#include <vector>

#include "engine/core/engine_system.h"

namespace engine {

/// One parameter of an analytics event: a name and a text or a number.
struct AnalyticsParam {
    std::string name;
    std::variant<std::string, double> value;

    friend bool operator==(const AnalyticsParam&, const AnalyticsParam&) = default;
};

/// A named event with its parameters in the order given.
struct AnalyticsEvent {
    std::string name;
    std::vector<AnalyticsParam> params;
};

/// The analytics service: named events with text and number parameters. An engine system so
/// that `Engine::GetSystem<Analytics>()` reaches the one in use.
/// Implementations: JsonlAnalytics (a JSON line per event in the data folder) and
/// FakeAnalytics (tests).
class Analytics : public EngineSystem {
public:
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParam>& params) = 0;
};

}  // namespace engine
