#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace bumpfall {

// Completions handed from worker threads to the main thread. Post from any thread; the engine
// drains the queue once per frame, at the start of the frame, in posting order. Workers hold a
// shared_ptr so that posting stays safe after the engine is gone (the work is then dropped).
class MainThreadDispatcher {
public:
    void Post(std::function<void()> work);
    // Runs what was posted before the call; work posted meanwhile waits for the next drain.
    void Drain();
    size_t pendingCount() const;

    // The current engine's dispatcher.
    static std::shared_ptr<MainThreadDispatcher> Current();

private:
    mutable std::mutex mutex;
    std::vector<std::function<void()>> queue;
    std::vector<std::function<void()>> running;
};

}  // namespace bumpfall
