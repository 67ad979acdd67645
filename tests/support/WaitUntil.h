#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace bumpfall::test {

// Asks `done` until it holds, pausing `pause` and then running `between` (a frame, a drain) before each
// new ask; false once `timeout` has passed without.
inline bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout,
                      const std::function<void()>& between = {},
                      std::chrono::milliseconds pause = std::chrono::milliseconds(2)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(pause);
        if (between) {
            between();
        }
    }
    return true;
}

}  // namespace bumpfall::test
