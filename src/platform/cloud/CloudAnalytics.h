#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <string>

#include "platform/json/JsonValue.h"

namespace bumpfall {

class EngineServices;

// Analytics intake of the game services. Events are checked against the intake's bounds (one out
// of bounds is dropped alone, with a log line), queued and sent in batches: one request in flight
// at a time, and whatever was logged meanwhile goes in the next. The queue and the user properties
// not yet delivered are kept in "analytics_queue.json" of the cloud data directory, so they survive
// a restart, a kill and an offline session. A batch that cannot be delivered (no session yet, no
// network) waits for the next event, or is tried once more at once when events came in while it
// was out; beyond the cap the oldest events are dropped.
class CloudAnalytics {
public:
    static constexpr std::size_t kMaxBatch = 100;
    static constexpr std::size_t kMaxQueued = 1000;

    static CloudAnalytics& GetInstance();

    // `params`: an object of text or number values.
    void LogEvent(const std::string& name, JsonValue params);
    // Kept until a batch has delivered it; the server keeps it for the account from then on.
    void SetUserProperty(const std::string& name, const std::string& value);
    // Sends what is queued unless a batch is already on its way.
    void Flush();

    std::size_t queuedCount();

private:
    friend class EngineServices;  // makes the one of each engine
    CloudAnalytics() = default;

    // Forgets the queue and the properties held in memory; the next use reads the stored ones of
    // the data directory then configured (a new configuration of the services).
    void Reset();

    // Reads the stored queue when the data directory is not the one read last.
    void Load();
    void Save() const;

    std::deque<std::string> queue;                       // each event's JSON text, oldest first
    JsonValue userProperties = JsonValue::MakeObject();  // not yet delivered
    bool inFlight = false;
    std::size_t loggedCount = 0;  // events logged in this run, for telling whether any came in meanwhile
    std::filesystem::path loadedFrom;
    bool loaded = false;
    int queueGeneration = 0;            // a batch's answer counts only for the queue it was taken from
    mutable bool storeFailing = false;  // the last store could not be written
};

}  // namespace bumpfall
