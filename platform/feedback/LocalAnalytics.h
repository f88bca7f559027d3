#pragma once
// Analytics events kept on this machine: one JSON line per event, appended to
// a file in the data folder ({"time": ..., "name": ..., "fields": {...}}).
// A damaged line is skipped when reading; it never stops new events.

#include <filesystem>
#include <fstream>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/feedback/Analytics.h"

namespace platform
{

class LocalAnalytics final : public Analytics
{
public:
    /// Appends to the store in `dataDir`, creating both if need be; `log` gets one
    /// line per problem and must outlive it.
    LocalAnalytics(const std::filesystem::path& dataDir, std::ostream& log);

    /// Appends the event, stamped with the current time, and flushes it to the file.
    void Report(const AnalyticsEvent& event) override;

private:
    std::filesystem::path file_;
    std::ofstream out_;
    std::ostream& log_;
    bool startOnNewLine_ = false;
    bool failed_ = false;
};

/// The store's file in a data folder.
std::filesystem::path AnalyticsFile(const std::filesystem::path& dataDir);

/// One stored event: when it was reported (UTC, "2025-01-31T12:00:00.000Z") and what.
struct StoredEvent
{
    std::string time;
    AnalyticsEvent event;
};

/// What a store holds, in the order it was written.
struct StoredEvents
{
    std::vector<StoredEvent> events;
    /// Lines that are not events (a damaged store), skipped.
    int unreadableLines = 0;
    /// Why the store could not be read at all; empty otherwise (also when there is no store yet).
    std::string error;
};

/// Reads the store of a data folder.
StoredEvents ReadAnalytics(const std::filesystem::path& dataDir);

/// Prints every stored event, one per line (time, name, fields as JSON), and a summary line.
void PrintAnalytics(const std::filesystem::path& dataDir, std::ostream& out);

} // namespace platform
