#pragma once
// Game events for the analytics service: a name and a few named fields.

#include <map>
#include <memory>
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

/// Keeps every event, in order, and hands each on to the backend it was given, if any.
class RecordingAnalytics final : public Analytics
{
public:
    RecordingAnalytics() = default;
    explicit RecordingAnalytics(std::unique_ptr<Analytics> next) : next_(std::move(next)) {}

    void Report(const AnalyticsEvent& event) override
    {
        events.push_back(event);
        if (next_) next_->Report(event);
    }
    std::vector<AnalyticsEvent> events;

private:
    std::unique_ptr<Analytics> next_;
};

} // namespace platform
