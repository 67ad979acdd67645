#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/EngineLocal.h"
#include "platform/core/Random.h"
#include "platform/notifications/NotificationModule.h"

namespace bumpfall {

// Brings lapsed players back with four reminders, scheduled afresh at every start, and records the
// app being opened from a reminder or a push message. Persistent: the first instance lives for the
// whole run; a later one destroys itself.
class Notification : public Component {
public:
    // One reminder: when it fires after scheduling (seconds of real time) and what it says.
    struct Remind {
        std::int64_t delaySeconds = 0;
        std::string title;
        std::string body;
    };

    static constexpr int kRemindCount = 4;
    static constexpr std::array<std::int64_t, kRemindCount> kRemindDelayHours{24, 72, 168, 336};
    static constexpr std::array<const char*, kRemindCount> kRemindTitles{
        "Hi. How are you today? ", "Gorgeous. Where are you?", "Hey, It's been a long time",
        "Hey, Come Back!"};
    static constexpr std::array<const char*, 2> kRemindBodies{"The cats miss you and we miss you, too",
                                                              "We miss the time we play together, hooman."};

    // The live instance, or null.
    static EngineLocal<Notification*> Instance;

    // The three handlers are registered with the notification module.
    bool isRegistered = false;

    // Reminder `id` (0 to 3), its body drawn at random.
    Remind PrepareRemind(int id);
    // Cancels what is pending and schedules the four reminders from now.
    void SetUpNotification();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Routine WaitAndRegister();
    void OnLocalOpened(const std::string& title, const std::string& body);
    void OnRemoteOpened(const PushData& data);
    static void OnTokenReceived(const std::string& token);

    int handlersId = 0;
    // Apart from the game's source, so that a seeded match plays the same online and offline.
    RandomSource random;
};

}  // namespace bumpfall
