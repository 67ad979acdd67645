/*
 * Keeps the count of running handlers, the queue of waiting starts and the count of owed answers
 * under one mutex. Start functions are handed back, not called here, so none runs under the lock.
 */
#include "HandlerSlots.h"

namespace bumpfall::server {

HandlerSlots::HandlerSlots(size_t slots, size_t maxWaiting) : slots_(slots), maxWaiting_(maxWaiting) {}

HandlerSlots::Admission HandlerSlots::Enter(std::function<void()> start) {
    std::lock_guard lock(mutex_);
    // Comes before the slot check: enough owed answers refuse a request even while slots are free.
    if (waiting_.size() + owed_ >= maxWaiting_) {
        return Admission::Full;
    }
    if (running_ < slots_) {
        ++running_;
        return Admission::RunNow;
    }
    waiting_.push_back(std::move(start));
    return Admission::Waiting;
}

std::function<void()> HandlerSlots::Leave() {
    std::lock_guard lock(mutex_);
    if (waiting_.empty()) {
        --running_;
        return {};
    }
    // running_ stays as it is, since the slot changes hands.
    std::function<void()> next = std::move(waiting_.front());
    waiting_.pop_front();
    return next;
}

void HandlerSlots::Owe() {
    std::lock_guard lock(mutex_);
    ++owed_;
}

void HandlerSlots::Answered() {
    std::lock_guard lock(mutex_);
    --owed_;
}

}  // namespace bumpfall::server
