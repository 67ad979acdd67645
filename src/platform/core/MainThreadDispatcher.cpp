/*
 * Threads append to one list under the lock, and Drain swaps it for an empty one to run the work
 * outside the lock.
 */
#include "platform/core/MainThreadDispatcher.h"

#include "platform/core/Engine.h"

namespace bumpfall {

void MainThreadDispatcher::Post(std::function<void()> work) {
    std::lock_guard<std::mutex> lock(mutex);
    queue.push_back(std::move(work));
}

void MainThreadDispatcher::Drain() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (queue.empty()) {
            return;
        }
        running.swap(queue);
    }
    // With the lock released, work may itself call Post without deadlock.
    for (auto& work : running) {
        work();
    }
    running.clear();
}

size_t MainThreadDispatcher::pendingCount() const {
    std::lock_guard<std::mutex> lock(mutex);
    return queue.size();
}

std::shared_ptr<MainThreadDispatcher> MainThreadDispatcher::Current() {
    return Engine::Current().dispatcherShared();
}

}  // namespace bumpfall
