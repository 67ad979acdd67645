#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/notifications/NotificationModule.h"

namespace bumpfall {

class EngineServices;

// The desktop stand-in for the phone's notifications. Nothing is shown on screen; the pending
// reminders and the push token are kept in a file of the data directory, so that they outlive the
// program as they would on a phone. The token is made on the first start and kept from then on.
class DesktopNotifications : public NotificationModule {
public:
    static constexpr const char* kFileName = "notifications.json";

    struct PendingNotification {
        std::int64_t due = 0;  // Unix seconds
        std::string title;
        std::string body;
    };

    static DesktopNotifications& GetInstance();

    // Reads the file of the data directory; reminders whose time passed meanwhile count as shown.
    void Initialize() override;
    bool IsInitialized() const override { return initialized; }
    void CancelAllScheduledNotifications() override;
    void ScheduleNotification(std::int64_t delaySeconds, const std::string& title,
                              const std::string& body) override;
    int AddHandlers(NotificationHandlers handlers) override;
    void RemoveHandlers(int id) override;

    // Soonest first.
    const std::vector<PendingNotification>& Pending() const { return pending; }
    const std::string& Token() const { return token; }
    int handlerCount() const { return static_cast<int>(listeners.size()); }

    // What the system does when the player taps a notification. Without a listener the opening is
    // held for the first one, as an app launched from a notification hears of it once it listens.
    void OpenLocal(const std::string& title, const std::string& body);
    void OpenRemote(const PushData& data);

    // Unix seconds; replaces the device clock while set.
    std::function<std::int64_t()> clock;

private:
    friend class EngineServices;  // makes the one of each engine
    DesktopNotifications() = default;

    std::int64_t Now() const;
    void Load();
    void Save() const;
    void Deliver(const std::function<void(const NotificationHandlers&)>& opening);

    bool initialized = false;
    std::filesystem::path file;
    std::string token;
    std::vector<PendingNotification> pending;
    std::map<int, NotificationHandlers> listeners;
    int nextId = 1;
    std::vector<std::function<void(const NotificationHandlers&)>> held;
    mutable bool writeFailing = false;  // the last save could not be written
};

}  // namespace bumpfall
