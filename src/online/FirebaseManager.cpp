#include "online/FirebaseManager.h"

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
    if (eventSender) {
        eventSender(nameEvent, event.parameters);
    }
    if (eventParams.empty()) {
        Log::Info("CvnLogEvent: " + nameEvent);
    } else {
        Log::Info("CvnLogEvent: " + nameEvent + " ::::: " + event.logText);
    }
}

}  // namespace bumpfall
