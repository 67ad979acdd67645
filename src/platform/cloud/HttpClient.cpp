/*
 * Runs HTTP requests through libcurl, either queued on a worker thread or blocking in Perform.
 * Send puts a job in the queue and wakes the worker; Run moves jobs into transfers as slots and
 * lanes allow, drives them, and hands each result to Complete, which posts the callback to the
 * dispatcher. The mutex guards the queue and the stop flag, while the transfers belong to the
 * worker alone. The shared block counts pending work and tells posted callbacks whether the client
 * still exists.
 */
#include "platform/cloud/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <vector>

#include "platform/core/MainThreadDispatcher.h"

namespace bumpfall {

namespace {

// The longest sleep between rounds; socket activity or curl_multi_wakeup ends it sooner.
constexpr int kIdlePollMilliseconds = 1000;

struct Received {
    std::string body;
    bool tooLarge = false;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* received = static_cast<Received*>(user);
    const size_t bytes = size * count;
    // A body of exactly kMaxBodyBytes (1048576) still passes; one byte more aborts. The flag lets
    // Finish tell this from other write errors.
    if (received->body.size() + bytes > HttpClient::kMaxBodyBytes) {
        received->tooLarge = true;
        return 0;  // aborts the transfer
    }
    received->body.append(data, bytes);
    return bytes;
}

// The static's initialiser runs once even when several threads get here together, so both the
// constructor and Perform may call this.
void InitCurlOnce() {
    static const bool initialised = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)initialised;
}

// One request's libcurl handle with everything it points into; not movable, as libcurl holds
// pointers to its members.
class Transfer {
public:
    explicit Transfer(HttpRequest requestIn) : request(std::move(requestIn)), easy(curl_easy_init()) {
        if (easy == nullptr) {
            return;
        }
        const std::string contentType = "Content-Type: " + request.contentType;
        // curl_slist_append copies the text, so the local strings may go out of scope.
        headers = curl_slist_append(headers, contentType.c_str());
        headers = curl_slist_append(headers, "Accept: application/json");
        if (!request.bearerToken.empty()) {
            const std::string authorization = "Authorization: Bearer " + request.bearerToken;
            headers = curl_slist_append(headers, authorization.c_str());
        }
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // Without this, libcurl may use signals for its timeouts, which does not work with several
        // threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT, request.timeoutSeconds);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, request.timeoutSeconds);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &received);
        if (request.method != "GET") {
            // libcurl keeps this pointer without copying, so the body must live in `request` as
            // long as the handle. The explicit size below lets it contain NUL bytes.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.c_str());
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
        }
    }
    ~Transfer() {
        curl_slist_free_all(headers);
        if (easy != nullptr) {
            curl_easy_cleanup(easy);
        }
    }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    CURL* Handle() const { return easy; }

    // Call it once, when the transfer is over, as it moves the body out. The size check comes
    // before the code check because OnBody's abort would otherwise show up as a plain write error.
    // An HTTP error such as 404 is still an answer: it fills `status` and leaves `error` empty.
    HttpResponse Finish(CURLcode code) {
        HttpResponse response;
        if (easy == nullptr) {
            response.error = "no HTTP handle";
        } else if (received.tooLarge) {
            response.error = "answer larger than " + std::to_string(HttpClient::kMaxBodyBytes) + " bytes";
        } else if (code != CURLE_OK) {
            response.error = curl_easy_strerror(code);
        } else {
            long status = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            curl_off_t retryAfter = 0;
            curl_easy_getinfo(easy, CURLINFO_RETRY_AFTER, &retryAfter);
            response.status = static_cast<int>(status);
            response.body = std::move(received.body);
            response.retryAfterSeconds = static_cast<long>(retryAfter);
        }
        return response;
    }

private:
    HttpRequest request;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    Received received;
};

struct Running {
    std::unique_ptr<Transfer> transfer;
    HttpClient::Completion done;
    std::string lane;
};

}  // namespace

HttpClient::HttpClient(std::shared_ptr<MainThreadDispatcher> dispatcherIn)
    : dispatcher(std::move(dispatcherIn)) {
    InitCurlOnce();
    multi = curl_multi_init();
    if (multi != nullptr) {
        worker = std::thread([this] { Run(); });
    }
}

HttpClient::~HttpClient() {
    // Closed first, so that completions already posted but not yet run skip their callback.
    shared->open = false;
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    if (multi == nullptr) {
        return;
    }
    curl_multi_wakeup(static_cast<CURLM*>(multi));
    // The worker uses the multi handle until it ends, so the cleanup has to follow the join.
    worker.join();
    curl_multi_cleanup(static_cast<CURLM*>(multi));
}

void HttpClient::Send(HttpRequest request, Completion done, std::string lane) {
    // Counted before the job is queued, so IsIdle cannot report idle between the two.
    ++shared->pending;
    if (multi == nullptr) {
        HttpResponse none;
        none.error = "no HTTP handle";
        Complete(std::move(done), std::move(none));
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        jobs.push_back({std::move(request), std::move(done), std::move(lane)});
    }
    curl_multi_wakeup(static_cast<CURLM*>(multi));
}

void HttpClient::Post(std::function<void()> work) {
    ++shared->pending;
    dispatcher->Post([shared = shared, work = std::move(work)] {
        if (shared->open) {
            work();
        }
        --shared->pending;
    });
}

void HttpClient::Complete(Completion done, HttpResponse response) {
    // With no callback there is nothing to run on the main thread, so the request counts as
    // completed right here, on the calling thread.
    if (!done) {
        --shared->pending;
        return;
    }
    dispatcher->Post([shared = shared, done = std::move(done), response = std::move(response)] {
        if (shared->open) {
            done(response);
        }
        --shared->pending;
    });
}

void HttpClient::Run() {
    auto* handle = static_cast<CURLM*>(multi);
    std::vector<Running> running;
    for (;;) {
        std::vector<Job> starting;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (stopping) {
                break;
            }
            // Lanes with a request on its way, or an earlier one still waiting, keep later ones queued.
            std::vector<std::string> busy;
            for (const Running& each : running) {
                busy.push_back(each.lane);
            }
            // Walks the queue from the oldest job. With A1, A2, B1 queued in lanes A and B and
            // nothing running, A1 starts and marks A busy, A2 is passed over, and B1 starts. Jobs
            // without a lane are never held back by it.
            for (auto job = jobs.begin();
                 job != jobs.end() && running.size() + starting.size() < kMaxInFlight;) {
                const std::string& lane = job->lane;
                if (!lane.empty() && std::find(busy.begin(), busy.end(), lane) != busy.end()) {
                    ++job;
                    continue;
                }
                busy.push_back(lane);
                starting.push_back(std::move(*job));
                job = jobs.erase(job);
            }
        }
        for (Job& job : starting) {
            auto transfer = std::make_unique<Transfer>(std::move(job.request));
            if (transfer->Handle() == nullptr ||
                curl_multi_add_handle(handle, transfer->Handle()) != CURLM_OK) {
                Complete(std::move(job.done), transfer->Finish(CURLE_FAILED_INIT));
                continue;
            }
            running.push_back({std::move(transfer), std::move(job.done), std::move(job.lane)});
        }
        int stillRunning = 0;
        curl_multi_perform(handle, &stillRunning);
        bool finished = false;
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(handle, &queued)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            const auto found = std::find_if(running.begin(), running.end(), [&](const Running& each) {
                return each.transfer->Handle() == message->easy_handle;
            });
            if (found == running.end()) {
                continue;
            }
            // Copied out first, because removing the handle from the multi invalidates `message`.
            const CURLcode code = message->data.result;
            curl_multi_remove_handle(handle, found->transfer->Handle());
            Complete(std::move(found->done), found->transfer->Finish(code));
            running.erase(found);
            finished = true;
        }
        // A finished transfer may have freed a slot or a lane, so the loop goes straight back to
        // the queue instead of sleeping.
        if (!finished) {
            curl_multi_poll(handle, nullptr, 0, kIdlePollMilliseconds, nullptr);
        }
    }
    // Stopping: what is on its way is aborted and, like what is still queued, dropped with the client.
    for (Running& each : running) {
        // Handles must leave the multi before their transfers are destroyed at the end of this
        // function.
        curl_multi_remove_handle(handle, each.transfer->Handle());
    }
}

HttpResponse HttpClient::Perform(const HttpRequest& request) {
    InitCurlOnce();
    Transfer transfer(request);
    const CURLcode code =
        transfer.Handle() != nullptr ? curl_easy_perform(transfer.Handle()) : CURLE_FAILED_INIT;
    return transfer.Finish(code);
}

}  // namespace bumpfall
