#pragma once

#include <cstddef>
#include <deque>
#include <string>

#include "platform/json/JsonValue.h"

namespace bumpfall {

// Analytics intake of the game services. Events are queued and sent in batches: one request in
// flight at a time, and whatever was logged meanwhile goes in the next. A batch that cannot be
// delivered (no session yet, no network) waits for the next event, or is tried once more at once
// when events came in while it was out; beyond the cap the oldest events are dropped.
class CloudAnalytics {
public:
    static constexpr std::size_t kMaxBatch = 100;
    static constexpr std::size_t kMaxQueued = 1000;

    static CloudAnalytics& GetInstance();

    // `params`: an object of text or number values.
    void LogEvent(const std::string& name, JsonValue params);
    void SetUserProperty(const std::string& name, const std::string& value);
    // Sends what is queued unless a batch is already on its way.
    void Flush();

    std::size_t queuedCount() const { return queue.size(); }
    // Drops the queue and the properties (a new configuration of the services).
    void Reset();

private:
    CloudAnalytics() = default;

    std::deque<JsonValue> queue;
    JsonValue userProperties = JsonValue::MakeObject();
    bool inFlight = false;
    std::size_t loggedCount = 0;  // events logged in this run, for telling whether any came in meanwhile
};

}  // namespace bumpfall
