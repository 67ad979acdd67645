/*
 * Covers the test ad network without a window: how its settings text is parsed, and which reports
 * a show produces and in what order. A scene writes the settings file, starts the network and
 * records its callbacks as strings, so that a whole show can be compared with one expected list.
 * Time passes only through the frames the scene steps, 60 to the second.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/ads/TestAdNetwork.h"
#include "platform/ads/TestAdView.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/storage/DataDirectory.h"
#include "platform/ui/UiTestScene.h"
#include "support/TempDirectory.h"

namespace bumpfall {
namespace {

TEST(TestAdSettingsTest, ReadsEntriesAndSkipsBadOnes) {
    TestAdSettings settings;
    // Entries are split at line ends and semicolons, and spaces around the name and value don't
    // matter. A bad entry leaves the earlier value alone: the last word, "fill" without a value,
    // does not turn fill back on.
    settings.Apply(
        "fill=false\n# a comment\ncountdown = 2.5 ;reward_delay=3;auto_close=yes\nshow_fail=1\n"
        "fail_code=42;close_after_fail=true;revenue=0.5;network=offline;countdown=-1;bogus=1;fill");
    EXPECT_FALSE(settings.fill);
    EXPECT_FLOAT_EQ(settings.countdown, 2.5f) << "a negative countdown is refused";
    EXPECT_FLOAT_EQ(settings.rewardDelay, 3);
    EXPECT_TRUE(settings.autoClose);
    EXPECT_TRUE(settings.showFail);
    EXPECT_EQ(settings.failCode, 42);
    EXPECT_TRUE(settings.closeAfterFail);
    EXPECT_DOUBLE_EQ(settings.revenue, 0.5);
    // The setting has three states: "offline" holds false, while "device" below empties it, which
    // is not the same as false.
    EXPECT_EQ(settings.network, false);
    settings.Apply("network=device");
    EXPECT_FALSE(settings.network.has_value());
}

TEST(TestAdSettingsTest, GarbageInTheFileReachesTheLogEscaped) {
    Engine engine;
    std::vector<std::string> lines;
    Log::AddListener([&](LogKind, const std::string& text) { lines.push_back(text); });
    const test::TempDirectory directory;
    // The explicit length of 21 keeps the zero byte inside the text; without it the string would
    // end after 14 characters.
    std::ofstream(directory.Path() / TestAdSettings::kFileName, std::ios::binary)
        << std::string("fill=true\n\x1b[2J\x00\xfe\xff\x7f=1\n", 21);
    TestAdSettings::Load(directory.Path());
    EXPECT_EQ(lines, std::vector<std::string>{"TestAds: ignored setting \"\\x1b[2J\\x00\\xfe\\xff\\x7f=1\""});
}

// A started network whose reports are recorded in order.
struct NetworkScene : testing_ui::UiTestScene {
    // The file is written before Init and before any show, so the scripted behaviour is in place
    // by then. The handlers keep the scene's address, so the scene has to outlive the reports.
    explicit NetworkScene(const std::string& settingsFile) {
        DataDirectory::Set(dataDirectory.Path());
        std::ofstream(dataDirectory.Path() / TestAdSettings::kFileName) << settingsFile;
        TestAdNetwork& network = TestAdNetwork::GetInstance();
        network.Init("test-key");
        network.onRewardedVideoAdOpened = [this] { reports.push_back("opened"); };
        network.onRewardedVideoAdClicked = [this] { reports.push_back("clicked"); };
        network.onRewardedVideoAdRewarded = [this] { reports.push_back("rewarded"); };
        network.onRewardedVideoAdClosed = [this] { reports.push_back("closed"); };
        network.onRewardedVideoAdShowFailed = [this](const AdError& e) {
            reports.push_back("failed " + std::to_string(e.code));
        };
        network.onImpressionDataReady = [this](const ImpressionData* data) {
            // A missing revenue would show as -1.000000. std::to_string prints six decimals, hence
            // "impression 0.250000" for 0.25.
            reports.push_back("impression " + std::to_string(data->revenue.value_or(-1)));
        };
        Frames(1);
    }
    // A screen point at the centre of a child of the ad's screen.
    Vector2 PointOf(const char* name) {
        // Call this only while the ad's object and the named child exist, as the lookups are used
        // without a check.
        GameObject* screen = GameObject::Find("TestAdNetwork")->GetComponent<TestAdView>()->goScreen;
        Vector3 corners[4];
        screen->transform().Find(name)->gameObject().GetComponent<RectTransform>()->GetWorldCorners(corners);
        // Corners 0 and 2 are diagonal, so their mean is the centre: (100, 200) and (300, 600)
        // give (200, 400).
        return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    }

    test::TempDirectory dataDirectory;
    std::vector<std::string> reports;
};

TEST(TestAdNetworkTest, AWatchedAdReportsInOrderAndItsButtonsWork) {
    NetworkScene scene("countdown=1\nrevenue=0.25\n");
    TestAdNetwork& network = TestAdNetwork::GetInstance();
    ASSERT_TRUE(network.IsRewardedVideoAvailable());
    network.ShowRewardedVideo();
    EXPECT_TRUE(network.IsShowing());
    EXPECT_FALSE(network.IsRewardedVideoAvailable());
    EXPECT_EQ(network.SecondsLeft(), 1);
    scene.Frames(2);
    scene.Tap(scene.PointOf("Card"));  // the tail of the tap that asked for the ad: no click
    // Half a second later a tap on the card does count as a click.
    scene.Frames(30);
    scene.Tap(scene.PointOf("Card"));
    // By now at least 2 + 30 + 30 = 62 frames, about 1.03 s, have passed, so the countdown of 1
    // has run out and the reward comes before the close.
    scene.Frames(30);
    EXPECT_EQ(network.SecondsLeft(), 0);
    scene.Tap(scene.PointOf("Close"));
    scene.Frames(1);
    EXPECT_FALSE(network.IsShowing());
    EXPECT_EQ(scene.reports,
              (std::vector<std::string>{"opened", "impression 0.250000", "clicked", "rewarded", "closed"}));
}

TEST(TestAdNetworkTest, ScriptedFailuresAndEarlyCloses) {
    struct Case {
        const char* settings;
        float closeAt;  // seconds after the show; negative: not closed
        std::vector<std::string> reports;
    };
    // A missing fill fails with 509 and a scripted failure with 1038 unless a code is given.
    // Closing after 0.5 s of a 2 s countdown earns no reward. In the last case the ad closes
    // itself at 0.5 s and the reward follows a second later, so it comes after "closed".
    const Case cases[] = {
        {"fill=false", -1, {"failed 509"}},
        {"show_fail=true\nfail_code=7", -1, {"failed 7"}},
        {"show_fail=true\nclose_after_fail=true", -1, {"failed 1038", "closed"}},
        {"countdown=2", 0.5f, {"opened", "impression 0.012000", "closed"}},
        {"countdown=0.5\nauto_close=true\nreward_delay=1",
         -1,
         {"opened", "impression 0.012000", "closed", "rewarded"}},
    };
    for (const Case& c : cases) {
        NetworkScene scene(c.settings);
        TestAdNetwork::GetInstance().ShowRewardedVideo();
        if (c.closeAt >= 0) {
            scene.Frames(static_cast<int>(c.closeAt * 60));
            TestAdNetwork::GetInstance().CloseAd();
        }
        // Four more seconds outlast the longest script here, so a late or repeated report would
        // show up in the list.
        scene.Frames(240);
        EXPECT_EQ(scene.reports, c.reports) << c.settings;
    }
}

}  // namespace
}  // namespace bumpfall
