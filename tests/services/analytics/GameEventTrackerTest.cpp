/*
 * Calls the game's analytics methods against a running test server and checks what the server
 * stored and what the game logged. The first test works through a table: each entry is sent, the
 * stored events are fetched once, and every entry is then looked up by name, parameters and log
 * line. The other two follow the first open time, which is a user property and not an event,
 * across several starts. They read it from the last stored event, so an event has to be logged
 * after the property is set.
 */
#include "analytics/GameEventTracker.h"

#include <functional>

#include "platform/core/Application.h"
#include "platform/net/NetworkReachability.h"
#include "platform/prefs/PlayerPrefs.h"
#include "services/analytics/AnalyticsFixture.h"
#include "util/PlayerPrefX.h"

namespace bumpfall::test {
namespace {

class GameEventTrackerTest : public AnalyticsFixture {};

struct Sent {
    std::function<void()> send;
    const char* name;
    const char* params;   // as the server stores them
    const char* logLine;  // as the game writes it, parameters in the order sent
};

TEST_F(GameEventTrackerTest, EventsReachTheServerWithTheirParameters) {
    ASSERT_NO_FATAL_FAILURE(StartOnline());
    ASSERT_NO_FATAL_FAILURE(SignIn());
    // Simulates a device without a connection while the table is sent. The rewarded_show_fail
    // entry passes std::nullopt as its last argument and still expects the reason no_internet, so
    // the reason must come from this override.
    NetworkReachability::SetOverride(false);
    // Neither optional field is filled in, yet the ad_impression entry expects currency USD and
    // value 0.0: an impression without revenue is still reported, with a zero.
    const ImpressionData noRevenue{"TestAdNetwork", std::nullopt, "rewarded_video", std::nullopt};
    const std::vector<Sent> table = {
        {[] { GameEventTracker::LogGamePlay(std::nullopt, std::nullopt); }, "game_play", R"({"days":0})",
         "CvnLogEvent: game_play :::::  days:0  ||  "},
        {[] { GameEventTracker::LogLeaderboardShow(); }, "leaderboard_show", R"({"days":0})",
         "CvnLogEvent: leaderboard_show :::::  days:0  ||  "},
        {[] { GameEventTracker::LogGameGuide(GUIDE_STATUS::START); }, "game_guide", R"({"status":"START"})",
         "CvnLogEvent: game_guide :::::  status:START  ||  "},
        {[] { GameEventTracker::LogGameGuide(GUIDE_STATUS::MOVED); }, "game_guide", R"({"status":"MOVED"})",
         "CvnLogEvent: game_guide :::::  status:MOVED  ||  "},
        {[] { GameEventTracker::LogGameGuide(GUIDE_STATUS::POWER); }, "game_guide", R"({"status":"POWER"})",
         "CvnLogEvent: game_guide :::::  status:POWER  ||  "},
        {[] { GameEventTracker::LogGameGuide(GUIDE_STATUS::FINISH); }, "game_guide", R"({"status":"FINISH"})",
         "CvnLogEvent: game_guide :::::  status:FINISH  ||  "},
        {[] { GameEventTracker::LogGameOver(GameResult::Lose, 3, 250, 1, -4, 58); }, "game_over",
         R"({"days":0,"fps":58,"gold":250,"kill":1,"progress":3,"result":"Lose","trophy":-4})",
         "CvnLogEvent: game_over :::::  result:Lose  ||  progress:3  ||  gold:250  ||  kill:1  ||  trophy:-4 "
         " ||  "
         "fps:58  ||  days:0  ||  "},
        {[] { GameEventTracker::LogGameOver(GameResult::Win, 1, 690, 2, 20, std::nullopt); }, "game_over",
         R"({"days":0,"gold":690,"kill":2,"progress":1,"result":"Win","trophy":20})",
         "CvnLogEvent: game_over :::::  result:Win  ||  progress:1  ||  gold:690  ||  kill:2  ||  trophy:20  "
         "||  "
         "days:0  ||  "},
        {[&] { GameEventTracker::LogImpressionSuccessEvent(&noRevenue); }, "ad_impression",
         R"({"ad_format":"rewarded_video","ad_platform":"bumpfall_test_ads","ad_source":"TestAdNetwork","currency":"USD","value":0.0})",
         "CvnLogEvent: ad_impression :::::  ad_platform:bumpfall_test_ads  ||  ad_source:TestAdNetwork  ||  "
         "ad_format:rewarded_video  ||  currency:USD  ||  value:0.0  ||  "},
        {[] { GameEventTracker::LogRewardShowFail(AdsType::Revive, AdsSource::EndGame, std::nullopt); },
         "rewarded_show_fail", R"({"days":0,"reason":"no_internet","source":"EndGame","type":"Revive"})",
         "CvnLogEvent: rewarded_show_fail :::::  type:Revive  ||  source:EndGame  ||  reason:no_internet  || "
         " "
         "days:0  ||  "},
        {[] { GameEventTracker::LogNotificationRemoteClick("k", "v"); }, "notification_click",
         R"({"body":"v","days":0,"title":"k","type":"remote"})",
         "CvnLogEvent: notification_click :::::  type:remote  ||  title:k  ||  body:v  ||  days:0  ||  "},
    };
    // Everything is sent before anything is fetched, so a single read of the server covers the
    // whole table.
    for (const Sent& sent : table) {
        sent.send();
    }
    NetworkReachability::SetOverride(std::nullopt);
    const std::vector<JsonValue> events = ServerEvents();
    // The lookup below would also pass if an event arrived twice. The exact count, one for each of
    // the four guide states, rules that out for game_guide.
    EXPECT_EQ(ParamsOf(events, "game_guide").size(), 4u);
    for (const Sent& sent : table) {
        const std::vector<std::string> stored = ParamsOf(events, sent.name);
        EXPECT_NE(std::find(stored.begin(), stored.end(), sent.params), stored.end())
            << sent.name << " " << sent.params;
        EXPECT_TRUE(Logged(sent.logLine)) << sent.logLine;
    }

    // Nothing leaves the development environment.
    Application::SetEditor(true);
    GameEventTracker::LogGameGuide(GUIDE_STATUS::START);
    // An empty queue shows two things: the editor call added nothing, and the events of the table
    // have already left.
    EXPECT_EQ(CloudAnalytics::GetInstance().queuedCount(), 0u);
}

// The server keeps a user's properties, so each start signs in as a new user to see what that start sent.
TEST_F(GameEventTrackerTest, FirstOpenTimeIsSetOnTheFirstStartOnlyAndAgainAfterClearingTheStore) {
    ASSERT_NO_FATAL_FAILURE(StartOnline());
    // Plays one launch and tells whether it sent the property. The lambda returns a bool, so it
    // uses EXPECT where the tests use ASSERT, which needs a void function. No events at all counts
    // as not sent.
    const auto startSendsFirstOpenTime = [this] {
        StartEngine(UrlOf(*server));
        EXPECT_TRUE(PlayUntil([] { return FirebaseManager::GetInstance().IsInitSuccessful(); }));
        SignIn();
        GameEventTracker::LogFirstOpenTime();
        // Gives the user properties an event to travel with; the check below looks at the newest
        // one.
        GameEventTracker::LogRemoteConfigFetched();
        const std::vector<JsonValue> events = ServerEvents();
        const JsonValue* properties = events.empty() ? nullptr : events.back().Find("userProperties");
        return properties != nullptr && properties->Find("user_first_open_time") != nullptr;
    };
    EXPECT_TRUE(startSendsFirstOpenTime());
    EXPECT_FALSE(startSendsFirstOpenTime());
    // Also wipes the stored mark that the time was already set, so the next start counts as a
    // first one again.
    PlayerPrefs::DeleteAll();
    EXPECT_TRUE(startSendsFirstOpenTime());
}

TEST_F(GameEventTrackerTest, FirstOpenTimeOfAnOfflineFirstStartIsSentByTheNextStartOnline) {
    StartEngine("");  // no game services on the first start
    GameEventTracker::LogFirstOpenTime();
    // The mark is inverted: false means the time has been set. With true as the default, a missing
    // key would fail here, so the offline start must really have stored it.
    EXPECT_FALSE(PlayerPrefX::GetBool(GameEventTracker::kFirstOpenTimeKey, true));

    ASSERT_NO_FATAL_FAILURE(StartOnline());
    ASSERT_NO_FATAL_FAILURE(SignIn());
    GameEventTracker::LogFirstOpenTime();  // already done: sets nothing new
    GameEventTracker::LogRemoteConfigFetched();
    const std::vector<JsonValue> events = ServerEvents();
    ASSERT_FALSE(events.empty());
    const JsonValue* properties = events.back().Find("userProperties");
    ASSERT_NE(properties, nullptr);
    // The second call set nothing, so the property found here was kept from the offline start.
    EXPECT_NE(properties->Find("user_first_open_time"), nullptr) << properties->Dump();
}

}  // namespace
}  // namespace bumpfall::test
