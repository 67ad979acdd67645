#include "platform/cloud/CloudAnalytics.h"

#include <chrono>

#include "platform/cloud/CloudAuth.h"

namespace bumpfall {

namespace {

std::int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

CloudAnalytics& CloudAnalytics::GetInstance() {
    static CloudAnalytics instance;
    return instance;
}

void CloudAnalytics::LogEvent(const std::string& name, JsonValue params) {
    JsonValue event = JsonValue::MakeObject();
    event.Set("name", name);
    event.Set("params", std::move(params));
    event.Set("time", NowSeconds());
    queue.push_back(std::move(event));
    ++loggedCount;
    while (queue.size() > kMaxQueued) {
        queue.pop_front();
    }
    Flush();
}

void CloudAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    userProperties.Set(name, value);
}

void CloudAnalytics::Reset() {
    queue.clear();
    userProperties = JsonValue::MakeObject();
    inFlight = false;
}

void CloudAnalytics::Flush() {
    if (inFlight || queue.empty() || !CloudAuth::GetInstance().CurrentUser()) {
        return;
    }
    const std::size_t count = std::min(queue.size(), kMaxBatch);
    JsonValue events = JsonValue::MakeArray();
    for (std::size_t i = 0; i < count; ++i) {
        events.Push(queue[i]);
    }
    JsonValue body = JsonValue::MakeObject();
    body.Set("events", std::move(events));
    body.Set("userProperties", userProperties);
    HttpRequest request;
    request.method = "POST";
    request.url = "/v1/analytics/events";
    request.body = body.Dump();
    inFlight = true;
    CloudAuth::GetInstance().SendAuthorized(
        std::move(request), [this, count, loggedAtSend = loggedCount](const HttpResponse& response) {
            inFlight = false;
            // A refused batch (400) would be refused again: it is dropped like a delivered one.
            const bool settled = response.status == 200 || response.status == 400;
            if (!settled) {
                // Events logged while this batch was out found it in flight and did not try; they try
                // once now, so the first event after the server returns is not held back.
                if (loggedCount != loggedAtSend) {
                    Flush();
                }
                return;
            }
            queue.erase(queue.begin(),
                        queue.begin() + static_cast<std::ptrdiff_t>(std::min(count, queue.size())));
            Flush();
        });
}

}  // namespace bumpfall
