#include "online/FirebaseManager.h"

namespace bumpfall {

namespace {

constexpr float kReadinessPoll = 0.1f;  // seconds

}  // namespace

FirebaseManager& FirebaseManager::GetInstance() {
    static FirebaseManager instance;
    return instance;
}

Routine FirebaseManager::WaitUntilInitialized(std::function<void()> onReady) {
    while (!GetInstance().IsInitSuccessful()) {
        co_await WaitForSeconds(kReadinessPoll);
    }
    if (onReady) {
        onReady();
    }
}

}  // namespace bumpfall
