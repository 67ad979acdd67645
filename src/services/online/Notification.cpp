/*
 * Schedules the reminders that call players back and reports opened notifications to analytics.
 * OnEnable starts a routine that waits for Firebase, then for the notification module, registers
 * the handlers and finally renews the reminders. handlersId and isRegistered carry the
 * registration over to OnDisable, which undoes it.
 */
#include "online/Notification.h"

#include <random>

#include "analytics/GeneralGameEventTracker.h"
#include "online/FirebaseManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace bumpfall {

EngineLocal<Notification*> Notification::Instance;

namespace {

constexpr float kPollSeconds = 0.1f;
constexpr std::int64_t kSecondsPerHour = 3600;

}  // namespace

void Notification::Awake() {
    if (Instance != nullptr && Instance != this) {
        Destroy(&gameObject());
        return;
    }
    Instance = this;
    DontDestroyOnLoad(&gameObject());
    // The generator gets its own seed at start, so the choice of bodies does not repeat the same
    // sequence in every run.
    random.InitState(std::random_device{}());
}

void Notification::OnDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

void Notification::OnEnable() {
    StartRoutine(WaitAndRegister());
}

void Notification::OnDisable() {
    // handlersId means something only after AddHandlers, so disabling during the wait must not try
    // to remove anything.
    if (!isRegistered) {
        return;
    }
    NotificationModule::Current().RemoveHandlers(handlersId);
    isRegistered = false;
}

Routine Notification::WaitAndRegister() {
    // There is no time limit: if Firebase never succeeds, the loop goes on polling, and neither
    // handlers nor reminders are set up.
    while (!FirebaseManager::GetInstance().IsInitSuccessful()) {
        co_await WaitForSeconds(kPollSeconds);
    }
    NotificationModule& module = NotificationModule::Current();
    module.Initialize();
    while (!module.IsInitialized()) {
        co_await WaitForSeconds(kPollSeconds);
    }
    // Two of the handlers capture this, so their id is kept for removal; the token handler is
    // static and needs no instance.
    handlersId = module.AddHandlers(
        {[this](const std::string& title, const std::string& body) { OnLocalOpened(title, body); },
         [this](const PushData& data) { OnRemoteOpened(data); }, &Notification::OnTokenReceived});
    isRegistered = true;
    SetUpNotification();
}

Notification::Remind Notification::PrepareRemind(int id) {
    // A bad id gives an empty reminder with delay 0, so the tables are never indexed out of range.
    if (id < 0 || id >= kRemindCount) {
        Log::Error("cvnlog: no reminder " + std::to_string(id));
        return {};
    }
    const auto index = static_cast<std::size_t>(id);
    const auto body = static_cast<std::size_t>(random.Range(0, static_cast<int>(kRemindBodies.size())));
    // Delay and title follow the id, while the body is drawn separately. Id 2 gives 168 * 3600 =
    // 604800 seconds, or seven days.
    return {kRemindDelayHours[index] * kSecondsPerHour, kRemindTitles[index], kRemindBodies[body]};
}

void Notification::SetUpNotification() {
    NotificationModule& module = NotificationModule::Current();
    // Without the cancel, each start would add four more reminders to those still pending. With
    // it, the delays count from the latest start.
    module.CancelAllScheduledNotifications();
    for (int id = 0; id < kRemindCount; ++id) {
        const Remind remind = PrepareRemind(id);
        module.ScheduleNotification(remind.delaySeconds, remind.title, remind.body);
    }
}

void Notification::OnLocalOpened(const std::string& title, const std::string& body) {
    CorvaneEventTracker::GeneralGameEventTracker::LogNotificationLocalClick(title, body);
    Log::Info("cvnlog: notificationclick : " + title + body);
}

void Notification::OnRemoteOpened(const PushData& data) {
    // One click is logged per entry, so a message with three pairs produces three analytics
    // events.
    for (const auto& [key, value] : data) {
        Log::Info("cvnlog: notificationclick remote data: " + key + " - " + value);
        CorvaneEventTracker::GeneralGameEventTracker::LogNotificationRemoteClick(key, value);
    }
}

void Notification::OnTokenReceived(const std::string& token) {
    Log::Info("cvnlog notification registration token received : " + token);
}

}  // namespace bumpfall
