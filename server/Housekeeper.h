#pragma once

#include "ServerContext.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace bumpfall::server {

// Removes what the services no longer need (expired sessions and spent tokens, events past their
// retention, idle anonymous accounts) once at start, then every `housekeepingSeconds` until destroyed.
class Housekeeper {
public:
    explicit Housekeeper(ServerContext& ctx);
    ~Housekeeper();
    Housekeeper(const Housekeeper&) = delete;
    Housekeeper& operator=(const Housekeeper&) = delete;

private:
    void Pass();

    ServerContext& ctx_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace bumpfall::server
