#pragma once

#include <atomic>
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

// Requests run side by side (up to kMaxInFlight) on one libcurl worker thread; every completion
// is posted to the dispatcher and so runs on the main thread. Answers with bodies over the cap are
// cut off and reported as no answer. Destroying the client aborts the requests on their way at
// once and drops every completion not yet run, including those already posted.
class HttpClient {
public:
    static constexpr std::size_t kMaxBodyBytes = 1 << 20;
    static constexpr std::size_t kMaxInFlight = 4;

    using Completion = std::function<void(const HttpResponse&)>;

    explicit HttpClient(std::shared_ptr<MainThreadDispatcher> dispatcher);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Requests of one non-empty lane go out one at a time, in the order sent; requests of different
    // lanes (or of none) run side by side.
    void Send(HttpRequest request, Completion done, std::string lane = {});
    // Runs `work` on the main thread as a completion would: later, and not at all once the client is gone.
    void Post(std::function<void()> work);
    // No request queued or on its way, and every completion has run.
    bool IsIdle() const { return shared->pending == 0; }

    // Runs on the calling thread; for callers that must block.
    static HttpResponse Perform(const HttpRequest& request);

private:
    struct Job {
        HttpRequest request;
        Completion done;
        std::string lane;
    };
    // Outlives the client in completions posted to the dispatcher.
    struct Shared {
        std::atomic<int> pending{0};  // sent and not yet completed on the main thread
        std::atomic<bool> open{true};
    };

    void Run();
    void Complete(Completion done, HttpResponse response);

    std::shared_ptr<MainThreadDispatcher> dispatcher;
    std::shared_ptr<Shared> shared = std::make_shared<Shared>();
    void* multi = nullptr;  // the worker's CURLM; woken by Send and the destructor
    std::mutex mutex;
    std::deque<Job> jobs;
    bool stopping = false;
    std::thread worker;
};

}  // namespace bumpfall
