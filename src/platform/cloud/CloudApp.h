#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/cloud/HttpClient.h"

namespace bumpfall {

class EngineServices;
class MainThreadDispatcher;

enum class DependencyStatus {
    Available,
    UnavailableNotConfigured,
    UnavailableUnreachable,
    UnavailableBadAnswer
};

const char* DependencyStatusName(DependencyStatus status);

// The game services' connection: the server's address, the HTTP worker and the folder that holds
// the session and caches. One per engine; configured once at start, before any service is used.
class CloudApp {
public:
    static CloudApp& GetInstance();

    // An empty URL leaves the services unconfigured (offline). `dataDirectory` holds the session file
    // and the caches; `dispatcher` receives every completion (the engine's when null).
    void Configure(std::string serverUrl, std::filesystem::path dataDirectory,
                   std::shared_ptr<MainThreadDispatcher> dispatcher = nullptr);

    bool IsConfigured() const { return !serverUrl.empty(); }
    const std::string& ServerUrl() const { return serverUrl; }
    const std::filesystem::path& DataDirectory() const { return dataDirectory; }

    // Asks the server's /healthz; `done` runs on the main thread with the status.
    void CheckDependencies(std::function<void(DependencyStatus)> done);

    // Nothing sent that has not completed on the main thread (also true when not configured).
    bool IsIdle() const { return !client || client->IsIdle(); }

    // Sends to ServerUrl() + `path`; without a configuration `done` is called at once with no answer.
    void Send(HttpRequest request, HttpClient::Completion done);
    // Runs `work` on the main thread in a later frame, as an answer would arrive; at once when not
    // configured.
    void Post(std::function<void()> work);

private:
    friend class EngineServices;  // makes the one of each engine
    CloudApp() = default;

    std::string serverUrl;
    std::filesystem::path dataDirectory;
    std::unique_ptr<HttpClient> client;
};

}  // namespace bumpfall
