#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace bumpfall {

class MainThreadDispatcher;

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::string body;
    std::string bearerToken;  // Authorization header when not empty; never logged
    long timeoutSeconds = 10;
    std::string contentType = "application/json";
};

struct HttpResponse {
    int status = 0;  // 0: no answer (unreachable, timed out, body too large)
    std::string body;
    std::string error;  // why there was no answer
    long retryAfterSeconds = 0;
};

// Requests sent one after another on a worker thread with libcurl; every completion is posted to
// the dispatcher and so runs on the main thread. Answers with bodies over the cap are cut off and
// reported as no answer.
class HttpClient {
public:
    static constexpr std::size_t kMaxBodyBytes = 1 << 20;

    using Completion = std::function<void(const HttpResponse&)>;

    explicit HttpClient(std::shared_ptr<MainThreadDispatcher> dispatcher);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void Send(HttpRequest request, Completion done);
    // No request queued or on its way, and every completion has run.
    bool IsIdle() const { return *pending == 0; }

    // Runs on the calling thread; for the worker and for callers that must block.
    static HttpResponse Perform(const HttpRequest& request);

private:
    struct Job {
        HttpRequest request;
        Completion done;
    };

    void Run();

    std::shared_ptr<MainThreadDispatcher> dispatcher;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> jobs;
    bool stopping = false;
    // Sent and not yet completed on the main thread; shared with completions that may outlive the client.
    std::shared_ptr<std::atomic<int>> pending = std::make_shared<std::atomic<int>>(0);
    std::thread worker;
};

}  // namespace bumpfall
