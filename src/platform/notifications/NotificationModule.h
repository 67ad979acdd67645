#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace bumpfall {

// A push message's data, key/value text pairs in the order the message carries them.
using PushData = std::vector<std::pair<std::string, std::string>>;

// What a listener hears from the notification module; any of the three may be empty.
struct NotificationHandlers {
    // The app was opened from a local notification.
    std::function<void(const std::string& title, const std::string& body)> onLocalOpened;
    // The app was opened from a push message.
    std::function<void(const PushData& data)> onRemoteOpened;
    // The device's push registration token.
    std::function<void(const std::string& token)> onTokenReceived;
};

// The device's local and push notifications. All calls and handlers run on the main thread.
class NotificationModule {
public:
    virtual ~NotificationModule() = default;

    // The module of this platform.
    static NotificationModule& Current();

    // Starts the module; further calls do nothing. It may report itself initialised only later.
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;

    // Drops every local notification of the app that has not been shown yet.
    virtual void CancelAllScheduledNotifications() = 0;
    // Shows `title` and `body` once, `delaySeconds` of real time from now.
    virtual void ScheduleNotification(std::int64_t delaySeconds, const std::string& title,
                                      const std::string& body) = 0;

    // Returns an id for RemoveHandlers. A listener added once the module is initialised hears the
    // token, and any opening that came before the first listener.
    virtual int AddHandlers(NotificationHandlers handlers) = 0;
    virtual void RemoveHandlers(int id) = 0;
};

}  // namespace bumpfall
