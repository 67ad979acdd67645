/*
 * Holds analytics and waiting components back until the cloud dependency check has passed.
 * CheckAndFixDependenciesAsync opens the gate, WaitUntilInitialized polls it for components, and
 * LogEvent tests it before converting, sending and logging an event. All of them share the one
 * instance's flag.
 */
#include "online/FirebaseManager.h"

#include "platform/cloud/CloudApp.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"

namespace bumpfall {

namespace {

constexpr float kReadinessPoll = 0.1f;  // seconds

}  // namespace

FirebaseManager& FirebaseManager::GetInstance() {
    static FirebaseManager instance;
    return instance;
}

// onReady is taken by value so that the coroutine owns it across its waits. If the gate is already
// open, it runs without waiting.
Routine FirebaseManager::WaitUntilInitialized(std::function<void()> onReady) {
    while (!GetInstance().IsInitSuccessful()) {
        co_await WaitForSeconds(kReadinessPoll);
    }
    if (onReady) {
        onReady();
    }
}

bool FirebaseManager::IsAcceptingEvents() {
    return !Application::isEditor() && GetInstance().IsInitSuccessful();
}

void FirebaseManager::LogEvent(const std::string& nameEvent, const EventParams& eventParams) {
    if (!IsAcceptingEvents()) {
        return;
    }
    const AnalyticsEvent event = ConvertEventParams(eventParams);
    // With no sender set, an accepted event is still converted and logged.
    if (eventSender) {
        eventSender(nameEvent, event.parameters);
    }
    if (eventParams.empty()) {
        Log::Info("CvnLogEvent: " + nameEvent);
    } else {
        Log::Info("CvnLogEvent: " + nameEvent + " ::::: " + event.logText);
    }
}

void FirebaseManager::CheckAndFixDependenciesAsync(std::function<void()> OnSuccess,
                                                   std::function<void()> OnFail) {
    CloudApp::GetInstance().CheckDependencies(
        [this, OnSuccess = std::move(OnSuccess), OnFail = std::move(OnFail)](DependencyStatus status) {
            if (status == DependencyStatus::Available) {
                if (OnSuccess) {
                    OnSuccess();
                }
                // Set after OnSuccess, so events logged inside that callback are still dropped;
                // waiting routines notice the change at their next poll.
                isInitSuccessful = true;
                return;
            }
            Log::Error(std::string("Could not resolve all Firebase dependencies: ") +
                       DependencyStatusName(status));
            if (OnFail) {
                OnFail();
            }
        });
}

}  // namespace bumpfall
