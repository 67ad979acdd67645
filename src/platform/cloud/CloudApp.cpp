/*
 * Routes requests to the configured server and answers locally when there is none. Configure
 * decides which: it makes a client only for a server URL that is not empty, and Send and Post
 * branch on that client. Without one, the callback or the work runs at once, inside the call, so
 * callers must be ready for that.
 */
#include "platform/cloud/CloudApp.h"

#include "platform/core/Engine.h"
#include "platform/core/MainThreadDispatcher.h"
#include "platform/json/JsonValue.h"

namespace bumpfall {

namespace {

constexpr long kHealthTimeoutSeconds = 5;

// The service a path belongs to ("/v1/db/users/7" -> "/v1/db"). A service's requests keep their
// order: profile writes land as sent, and a sign-in's follow-ups never overtake it.
std::string ServiceOf(const std::string& path) {
    std::size_t end = 0;
    // Each pass moves to the next delimiter: in "/v1/db/users/7" end goes 0, 3, 6. With fewer, as
    // in "/healthz", it becomes npos and the whole path is returned.
    for (int segment = 0; segment < 2 && end != std::string::npos; ++segment) {
        end = path.find_first_of("/?", end + 1);
    }
    return path.substr(0, end);
}

}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableNotConfigured:
            return "UnavailableNotConfigured";
        case DependencyStatus::UnavailableUnreachable:
            return "UnavailableUnreachable";
        case DependencyStatus::UnavailableBadAnswer:
            return "UnavailableBadAnswer";
    }
    return "Unknown";
}

CloudApp& CloudApp::GetInstance() {
    return Engine::Current().Service<CloudApp>();
}

void CloudApp::Configure(std::string serverUrlIn, std::filesystem::path dataDirectoryIn,
                         std::shared_ptr<MainThreadDispatcher> dispatcher) {
    client.reset();
    // Request paths begin with a slash, so the base must not end in one.
    while (!serverUrlIn.empty() && serverUrlIn.back() == '/') {
        serverUrlIn.pop_back();
    }
    serverUrl = std::move(serverUrlIn);
    dataDirectory = std::move(dataDirectoryIn);
    if (!serverUrl.empty()) {
        client = std::make_unique<HttpClient>(dispatcher ? std::move(dispatcher)
                                                         : MainThreadDispatcher::Current());
    }
}

void CloudApp::CheckDependencies(std::function<void(DependencyStatus)> done) {
    // The callback must not be empty: it is invoked here without the test that Send makes.
    if (!IsConfigured()) {
        done(DependencyStatus::UnavailableNotConfigured);
        return;
    }
    HttpRequest request;
    request.url = "/healthz";
    request.timeoutSeconds = kHealthTimeoutSeconds;
    Send(std::move(request), [done = std::move(done)](const HttpResponse& response) {
        if (response.status == 0) {
            done(DependencyStatus::UnavailableUnreachable);
            return;
        }
        // A 200 with {"status":"ok"} gives Available; another code, unparsable text or a different
        // status counts as a bad answer.
        const auto body = JsonValue::Parse(response.body);
        const JsonValue* status = body ? body->Find("status") : nullptr;
        const bool ok =
            response.status == 200 && status != nullptr && status->IsString() && status->AsString() == "ok";
        done(ok ? DependencyStatus::Available : DependencyStatus::UnavailableBadAnswer);
    });
}

void CloudApp::Send(HttpRequest request, HttpClient::Completion done) {
    if (!client) {
        HttpResponse none;
        none.error = "no game services configured";
        if (done) {
            done(none);
        }
        return;
    }
    // Taken while the url is still a bare path; after the prefix, the first segments would come
    // from the server's address.
    std::string lane = ServiceOf(request.url);
    request.url = serverUrl + request.url;
    client->Send(std::move(request), std::move(done), std::move(lane));
}

void CloudApp::Post(std::function<void()> work) {
    if (!client) {
        work();
        return;
    }
    client->Post(std::move(work));
}

}  // namespace bumpfall
