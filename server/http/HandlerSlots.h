#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace bumpfall::server {

// How many handlers run at once, and the requests waiting for one to finish. The thread that read a
// request runs its handler itself when a slot is free, so an answer needs no hand-over to another
// thread; the slots leave the other I/O threads free to serve the connections. A handler may leave
// its answer for later (a write waiting for its commit): such answers count against the waiting
// requests, so that neither grows without bound.
class HandlerSlots {
public:
    enum class Admission { RunNow, Waiting, Full };

    HandlerSlots(size_t slots, size_t maxWaiting);

    // RunNow: the caller holds a slot and runs the handler. Waiting: `start` is called when a slot
    // passes to it. Full: neither; the request is refused.
    Admission Enter(std::function<void()> start);
    // After a handler: the slot passes to the first waiting request, whose start is returned, or
    // is free again (an empty function).
    std::function<void()> Leave();
    // A handler left its answer for later; Answered() once it is sent.
    void Owe();
    void Answered();

private:
    size_t slots_;
    size_t maxWaiting_;
    std::mutex mutex_;
    size_t running_ = 0;
    size_t owed_ = 0;
    std::deque<std::function<void()>> waiting_;
};

}  // namespace bumpfall::server
