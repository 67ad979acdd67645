#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace bumpfall::server {

// What the HTTP layer allows each connection and the process as a whole.
struct HttpLimits {
    std::string host = "127.0.0.1";
    int port = 8080;  // 0 picks a free port
    int ioThreads = 4;
    int workers = 64;  // handlers running at once; a connection holds none while it waits
    size_t maxHeadBytes = 16 * 1024;
    size_t maxBodyBytes = 64 * 1024;
    std::chrono::milliseconds headTimeout{10000};   // whole request line and headers
    std::chrono::milliseconds bodyTimeout{20000};   // whole body
    std::chrono::milliseconds idleTimeout{30000};   // a kept-alive connection between requests
    std::chrono::milliseconds writeTimeout{10000};  // whole answer
    size_t maxConnections = 15000;
    size_t maxConnectionsPerAddress = 64;  // 0 is no cap
    std::string uncappedAddress;           // the trusted proxy carries many clients
    size_t maxQueuedRequests = 1024;       // waiting for a handler slot before 503
    int retryAfterSeconds = 1;
};

}  // namespace bumpfall::server
