#pragma once
// Game events for the analytics service: a name and a few named fields.

#include <map>
#include <string>
#include <variant>
#include <vector>

namespace platform
{

using AnalyticsValue = std::variant<int, bool, std::string>;

struct AnalyticsEvent
{
    std::string name;
    std::map<std::string, AnalyticsValue> fields;
};

class Analytics
{
public:
    virtual ~Analytics() = default;
    /// Reports one event.
    virtual void Report(const AnalyticsEvent& event) = 0;
};

/// Keeps every event, in order; sends nothing anywhere.
class RecordingAnalytics final : public Analytics
{
public:
    void Report(const AnalyticsEvent& event) override { events.push_back(event); }
    std::vector<AnalyticsEvent> events;
};

} // namespace platform
