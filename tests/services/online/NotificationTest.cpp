/*
 * Checks how the game's notification component registers, schedules its reminders and records
 * openings. The notification module is a single instance that outlives an engine, so the fixture
 * starts the engine first, then fixes the module's clock and only then adds the component. Tests
 * that need the cloud call StartOnline beforehand; without it the game starts with an empty server
 * address. Results are read from the module's pending list, the captured log and the events stored
 * on the server.
 */
#include "online/Notification.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/notifications/DesktopNotifications.h"
#include "platform/storage/DataDirectory.h"
#include "services/analytics/AnalyticsFixture.h"
#include "support/ReadOnlyAccess.h"

namespace bumpfall::test {
namespace {

constexpr std::int64_t kFirstStart = 1'800'000'000;  // Unix seconds
constexpr std::int64_t kHour = 3600;

// Each start is a new run of the program on the same device: the module forgets what it read.
class NotificationTest : public AnalyticsFixture {
protected:
    static DesktopNotifications& Module() { return DesktopNotifications::GetInstance(); }

    static void SetClock(std::int64_t now) {
        // The time stands still while frames are played, so due times can be compared exactly.
        Module().clock = [now] { return now; };
    }

    // The clock is set before the component is added, because the reminders are due relative to
    // it.
    Notification& StartGame(std::int64_t now) {
        StartEngine(server ? UrlOf(*server) : "");
        SetClock(now);
        return AddNotification();
    }

    static Notification& AddNotification() {
        return *GameObject::Create("Notification")->AddComponent<Notification>();
    }
};

// A start replaces the reminders of the one before: four are pending after two starts, not eight.
TEST_F(NotificationTest, TwoStartsAnHourApartLeaveTheFourRemindersOfTheSecond) {
    ASSERT_NO_FATAL_FAILURE(StartOnline());
    Notification* notification = &StartGame(kFirstStart);
    ASSERT_TRUE(PlayUntil([&] { return notification->isRegistered; }));
    const std::string token = Module().Token();
    EXPECT_TRUE(Logged("cvnlog notification registration token received : " + token));

    const std::int64_t second = kFirstStart + kHour;
    notification = &StartGame(second);
    ASSERT_TRUE(PlayUntil([&] { return notification->isRegistered; }));
    // The token belongs to the device and survives a restart.
    EXPECT_EQ(Module().Token(), token);

    const auto& pending = Module().Pending();
    ASSERT_EQ(pending.size(), 4u);
    for (std::size_t i = 0; i < pending.size(); ++i) {
        // Counted from the second start, so a reminder left over from the first would be an hour
        // early.
        EXPECT_EQ(pending[i].due, second + Notification::kRemindDelayHours[i] * kHour);
        EXPECT_EQ(pending[i].title, Notification::kRemindTitles[i]);
        // Either of the two texts may be chosen for a reminder, so both are accepted.
        EXPECT_TRUE(pending[i].body == Notification::kRemindBodies[0] ||
                    pending[i].body == Notification::kRemindBodies[1])
            << pending[i].body;
    }
    EXPECT_EQ(pending[0].title, "Hi. How are you today? ");
}

TEST_F(NotificationTest, OpeningsAreRecordedIncludingOneThatLaunchedTheApp) {
    ASSERT_NO_FATAL_FAILURE(StartOnline());
    ASSERT_NO_FATAL_FAILURE(SignIn());
    // The app is launched from a push message: the opening comes before anyone listens.
    SetClock(kFirstStart);
    Module().OpenRemote({{"offer", "coins"}, {"campaign", "winter"}});
    // An opening without data records no event, which is why three clicks are expected below and
    // not four.
    Module().OpenRemote({});
    Notification& notification = AddNotification();
    ASSERT_TRUE(PlayUntil([&] { return notification.isRegistered; }));
    Module().OpenLocal("Hey, Come Back!", "hooman");

    // Each key and value of the remote data becomes an event of its own, with the key as title and
    // the value as body. "offer" before "campaign" shows that the pairs keep the order they were
    // given in.
    const std::vector<std::string> clicks = ParamsOf(ServerEvents(), "notification_click");
    EXPECT_EQ(clicks, (std::vector<std::string>{
                          R"({"body":"coins","days":0,"title":"offer","type":"remote"})",
                          R"({"body":"winter","days":0,"title":"campaign","type":"remote"})",
                          R"({"body":"hooman","days":0,"title":"Hey, Come Back!","type":"local"})",
                      }));
    EXPECT_TRUE(Logged("cvnlog: notificationclick remote data: campaign - winter"));
    EXPECT_TRUE(Logged("cvnlog: notificationclick : Hey, Come Back!hooman"));

    // Deactivated, it no longer listens.
    notification.gameObject().SetActive(false);
    EXPECT_FALSE(notification.isRegistered);
    EXPECT_EQ(Module().handlerCount(), 0);
}

// Reminders are replaced only once the component has registered, so a start without the cloud
// leaves the old ones alone.
TEST_F(NotificationTest, WithoutTheCloudServicesEarlierRemindersStayPending) {
    DesktopNotifications& module = Module();
    module.clock = [] { return kFirstStart; };
    module.Initialize();
    module.ScheduleNotification(24 * kHour, "earlier", "run");

    Notification& notification = StartGame(kFirstStart + kHour);
    // There is no event to wait for when nothing should happen, so three seconds of game time are
    // played instead.
    for (int frame = 0; frame < 30; ++frame) {
        engine->StepFrame(0.1f);
    }
    EXPECT_FALSE(notification.isRegistered);
    // Reads the reminders again from the device, so the checks see what was stored.
    module.Initialize();
    ASSERT_EQ(module.Pending().size(), 1u);
    EXPECT_EQ(module.Pending()[0].title, "earlier");
    // Still 24 hours after the first start; the later start has not moved it.
    EXPECT_EQ(module.Pending()[0].due, kFirstStart + 24 * kHour);
}

TEST_F(NotificationTest, ADataDirectoryThatCannotBeWrittenKeepsTheRemindersWithOneWarning) {
    ASSERT_NO_FATAL_FAILURE(StartOnline());
    ReadOnlyAccess readOnly(dataDir.Path());
    Notification& notification = StartGame(kFirstStart);
    ASSERT_TRUE(PlayUntil([&] { return notification.isRegistered && Module().Pending().size() == 4; }));
    // Several reminders are scheduled, yet the failed writing is reported once.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                return line.find("Notifications: could not write") != std::string::npos;
                            }),
              1);
    // Ends the engine while readOnly is still in force, as locals are destroyed only after this
    // line.
    engine.reset();
}

}  // namespace
}  // namespace bumpfall::test
