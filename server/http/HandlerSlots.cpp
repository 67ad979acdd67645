#include "HandlerSlots.h"

namespace bumpfall::server {

HandlerSlots::HandlerSlots(size_t slots, size_t maxWaiting) : slots_(slots), maxWaiting_(maxWaiting) {}

HandlerSlots::Admission HandlerSlots::Enter(std::function<void()> start) {
    std::lock_guard lock(mutex_);
    if (running_ < slots_) {
        ++running_;
        return Admission::RunNow;
    }
    if (waiting_.size() >= maxWaiting_) {
        return Admission::Full;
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
    std::function<void()> next = std::move(waiting_.front());
    waiting_.pop_front();
    return next;
}

}  // namespace bumpfall::server
