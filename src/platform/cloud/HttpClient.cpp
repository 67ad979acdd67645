#include "platform/cloud/HttpClient.h"

#include <curl/curl.h>

#include <cstdlib>

#include "platform/core/MainThreadDispatcher.h"

namespace bumpfall {

namespace {

struct Received {
    std::string body;
    bool tooLarge = false;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* received = static_cast<Received*>(user);
    const size_t bytes = size * count;
    if (received->body.size() + bytes > HttpClient::kMaxBodyBytes) {
        received->tooLarge = true;
        return 0;  // aborts the transfer
    }
    received->body.append(data, bytes);
    return bytes;
}

void InitCurlOnce() {
    static const bool initialised = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)initialised;
}

}  // namespace

HttpClient::HttpClient(std::shared_ptr<MainThreadDispatcher> dispatcherIn)
    : dispatcher(std::move(dispatcherIn)) {
    InitCurlOnce();
    worker = std::thread([this] { Run(); });
}

HttpClient::~HttpClient() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    worker.join();
}

void HttpClient::Send(HttpRequest request, Completion done) {
    ++*pending;
    {
        std::lock_guard<std::mutex> lock(mutex);
        jobs.push_back({std::move(request), std::move(done)});
    }
    wake.notify_one();
}

void HttpClient::Run() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex);
            wake.wait(lock, [this] { return stopping || !jobs.empty(); });
            if (stopping) {
                return;  // what is left is dropped with the client
            }
            job = std::move(jobs.front());
            jobs.pop_front();
        }
        HttpResponse response = Perform(job.request);
        if (!job.done) {
            --*pending;
            continue;
        }
        dispatcher->Post([pending = pending, done = std::move(job.done), response = std::move(response)] {
            done(response);
            --*pending;
        });
    }
}

HttpResponse HttpClient::Perform(const HttpRequest& request) {
    InitCurlOnce();
    HttpResponse response;
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        response.error = "no HTTP handle";
        return response;
    }
    Received received;
    curl_slist* headers = nullptr;
    const std::string contentType = "Content-Type: " + request.contentType;
    headers = curl_slist_append(headers, contentType.c_str());
    headers = curl_slist_append(headers, "Accept: application/json");
    std::string authorization;
    if (!request.bearerToken.empty()) {
        authorization = "Authorization: Bearer " + request.bearerToken;
        headers = curl_slist_append(headers, authorization.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, request.timeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, request.timeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &received);
    if (request.method != "GET") {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
    }
    const CURLcode code = curl_easy_perform(curl);
    if (received.tooLarge) {
        response.error = "answer larger than " + std::to_string(kMaxBodyBytes) + " bytes";
    } else if (code != CURLE_OK) {
        response.error = curl_easy_strerror(code);
    } else {
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        curl_off_t retryAfter = 0;
        curl_easy_getinfo(curl, CURLINFO_RETRY_AFTER, &retryAfter);
        response.status = static_cast<int>(status);
        response.body = std::move(received.body);
        response.retryAfterSeconds = static_cast<long>(retryAfter);
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return response;
}

}  // namespace bumpfall
