/*
 * Keeps events and user properties until the intake has settled them, mirrored in a file as they
 * change. Logging an event checks it, queues its JSON text, saves and then flushes; a flush sends
 * one batch from the front of the queue, and a settled answer shortens the queue and flushes
 * again. Logging, setting, counting and flushing call Load first, which swaps the whole state when
 * the data directory has changed. inFlight holds back a second request, and queueGeneration lets
 * the answer to a dropped queue be ignored.
 */
#include "platform/cloud/CloudAnalytics.h"

#include <chrono>
#include <fstream>
#include <sstream>

#include "platform/cloud/AnalyticsBounds.h"
#include "platform/cloud/CloudApp.h"
#include "platform/cloud/CloudAuth.h"
#include "platform/cloud/PrivateFile.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace bumpfall {

namespace {

constexpr const char* kQueueFile = "analytics_queue.json";
// Well inside the intake's 64 KiB request bound; one event within bounds is far smaller.
constexpr std::size_t kMaxBatchBytes = 48 * 1024;

std::int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

CloudAnalytics& CloudAnalytics::GetInstance() {
    return Engine::Current().Service<CloudAnalytics>();
}

void CloudAnalytics::LogEvent(const std::string& name, JsonValue params) {
    // Comes before the push, since loading may replace the queue.
    Load();
    if (const std::string wrong = AnalyticsBounds::CheckEvent(name, params); !wrong.empty()) {
        Log::Warning("cloud: analytics event \"" + name + "\" dropped: " + wrong);
        return;
    }
    JsonValue event = JsonValue::MakeObject();
    event.Set("name", name);
    event.Set("params", std::move(params));
    event.Set("time", NowSeconds());
    // Kept as text, so sending and saving join the same strings without encoding them again.
    queue.push_back(event.Dump());
    ++loggedCount;
    while (queue.size() > kMaxQueued) {
        queue.pop_front();
    }
    // Saved before sending, so that the event is on disk if the run ends while the request is out.
    Save();
    Flush();
}

void CloudAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    Load();
    if (const std::string wrong = AnalyticsBounds::CheckUserProperty(name, value); !wrong.empty()) {
        Log::Warning("cloud: analytics user property \"" + name + "\" dropped: " + wrong);
        return;
    }
    // Only a new name counts against the limit of 25; a waiting property can still be given
    // another value.
    if (userProperties.Find(name) == nullptr &&
        userProperties.AsObject().size() >= AnalyticsBounds::kMaxProperties) {
        Log::Warning("cloud: analytics user property \"" + name + "\" dropped: too many waiting");
        return;
    }
    userProperties.Set(name, value);
    // No flush here: the property travels with the next batch.
    Save();
}

std::size_t CloudAnalytics::queuedCount() {
    Load();
    return queue.size();
}

void CloudAnalytics::Reset() {
    queue.clear();
    userProperties = JsonValue::MakeObject();
    inFlight = false;
    loaded = false;
    storeFailing = false;
    // An answer still on its way carries the old number and returns early, so it cannot touch the
    // new queue or clear inFlight for a newer batch.
    ++queueGeneration;
}

void CloudAnalytics::Flush() {
    Load();
    // Properties alone are worth a request, which then carries an empty events list.
    if (inFlight || (queue.empty() && userProperties.AsObject().empty()) ||
        !CloudAuth::GetInstance().CurrentUser()) {
        return;
    }
    // The body is put together from the events' stored texts.
    std::string events;
    std::size_t count = 0;
    for (; count < std::min(queue.size(), kMaxBatch); ++count) {
        // The first event goes in whatever its size, so it can never block the queue. With 49,000
        // bytes gathered, a 200-byte event would pass the 49,152 limit and waits.
        if (count > 0 && events.size() + queue[count].size() > kMaxBatchBytes) {
            break;
        }
        events += (count > 0 ? "," : "") + queue[count];
    }
    const std::string body = "{\"events\":[" + events + "],\"userProperties\":" + userProperties.Dump() + "}";
    HttpRequest request;
    request.method = "POST";
    request.url = "/v1/analytics/events";
    request.body = body;
    // Set before the send: if the completion ran inside that call, setting it afterwards would
    // leave it true for good.
    inFlight = true;
    CloudAuth::GetInstance().SendAuthorized(
        std::move(request), [this, count, sentProperties = userProperties, loggedAtSend = loggedCount,
                             generation = queueGeneration](const HttpResponse& response) {
            if (generation != queueGeneration) {
                return;  // the queue it was taken from is gone
            }
            inFlight = false;
            // A refused batch (400, 413) would be refused again: it is dropped like a delivered one.
            const bool refused = response.status == 400 || response.status == 413;
            // Any other status, such as 0 when no answer came, leaves the queue and the properties
            // waiting.
            const bool settled = response.status == 200 || refused;
            if (!settled) {
                // Events logged while this batch was out found it in flight and did not try; they try
                // once now, so the first event after the server returns is not held back.
                if (loggedCount != loggedAtSend) {
                    // This retry captures the new loggedCount, so a second failure ends the chain
                    // unless more events arrived.
                    Flush();
                }
                return;
            }
            if (refused) {
                Log::Warning("cloud: the analytics intake refused a batch of " + std::to_string(count) +
                             " events; they are dropped");
            }
            queue.erase(queue.begin(),
                        queue.begin() + static_cast<std::ptrdiff_t>(std::min(count, queue.size())));
            // Properties changed while the batch was out wait for the next one.
            JsonValue waiting = JsonValue::MakeObject();
            // Values are compared as JSON text. A property sent as "a" and set to "b" meanwhile
            // stays; an unchanged one goes, after a refusal too.
            for (const auto& [name, value] : userProperties.AsObject()) {
                const JsonValue* sent = sentProperties.Find(name);
                if (sent == nullptr || sent->Dump() != value.Dump()) {
                    waiting.Set(name, value);
                }
            }
            userProperties = std::move(waiting);
            // Saved first, so that a restart works from the shortened queue. The flush then goes
            // on: 250 small events leave as 100, 100 and 50.
            Save();
            Flush();
        });
}

void CloudAnalytics::Load() {
    const std::filesystem::path& directory = CloudApp::GetInstance().DataDirectory();
    // The flag is needed beside the path: with no data directory both paths are empty and would
    // match before the first load.
    if (loaded && loadedFrom == directory) {
        return;
    }
    // Must precede the next two assignments, as it clears the flag again.
    Reset();
    loaded = true;
    loadedFrom = directory;
    if (directory.empty()) {
        return;
    }
    std::ifstream file(directory / kQueueFile);
    if (!file) {
        return;
    }
    std::stringstream text;
    text << file.rdbuf();
    const auto stored = JsonValue::Parse(text.str());
    const JsonValue* events = stored ? stored->Find("events") : nullptr;
    const JsonValue* properties = stored ? stored->Find("userProperties") : nullptr;
    if (events == nullptr || !events->IsArray() || properties == nullptr || !properties->IsObject()) {
        Log::Warning("cloud: the stored analytics queue is unreadable; starting an empty one");
        return;
    }
    // Stored entries pass the same checks as new ones, since one out of bounds would get its whole
    // batch refused; such an entry is left out without a log line.
    for (const JsonValue& event : events->AsArray()) {
        const JsonValue* name = event.Find("name");
        const JsonValue* params = event.Find("params");
        if (name != nullptr && name->IsString() && params != nullptr &&
            AnalyticsBounds::CheckEvent(name->AsString(), *params).empty()) {
            queue.push_back(event.Dump());
        }
    }
    while (queue.size() > kMaxQueued) {
        queue.pop_front();
    }
    for (const auto& [name, value] : properties->AsObject()) {
        if (value.IsString() && AnalyticsBounds::CheckUserProperty(name, value.AsString()).empty()) {
            userProperties.Set(name, value);
        }
    }
}

void CloudAnalytics::Save() const {
    if (loadedFrom.empty()) {
        return;
    }
    std::string stored = "{\"events\":[";
    for (const std::string& event : queue) {
        // Comparing addresses finds the first event, the one that takes no comma.
        stored += (&event != &queue.front() ? "," : "") + event;
    }
    stored += "],\"userProperties\":" + userProperties.Dump() + "}";
    const bool written = WritePrivateFile(loadedFrom / kQueueFile, stored);
    // One warning while the stores keep failing: a data directory that cannot be written fails them all.
    if (!written && !storeFailing) {
        Log::Warning("cloud: the analytics queue could not be stored; it is kept in memory for this run");
    }
    // A store that works clears this, so a later failure is logged again.
    storeFailing = !written;
}

}  // namespace bumpfall
