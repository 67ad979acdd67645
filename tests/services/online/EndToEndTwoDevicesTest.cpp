#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "dialogs/SettingDialog.h"
#include "leaderboard/LeaderboardCellView.h"
#include "leaderboard/LeaderboardPanel.h"
#include "leaderboard/LeaderboardScrollController.h"
#include "lobby/CoinUI.h"
#include "lobby/UILobby.h"
#include "lobby/UIManager.h"
#include "match/PlayerName.h"
#include "match/SceneController.h"
#include "modes/OutsideServices.h"
#include "online/AuthenticationController.h"
#include "platform/cloud/CloudApp.h"
#include "platform/cloud/CloudAuth.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "progression/KeyGame.h"
#include "progression/UserDataManager.h"
#include "server/ServerHarness.h"
#include "startup/LoadingScreen.h"
#include "support/ChildProcess.h"
#include "support/GameWindow.h"
#include "support/TempDirectory.h"
#include "widgets/AnimatedButton.h"

namespace bumpfall::test {
namespace {

using server::test::Backend;
using server::test::RunServerCommand;
using server::test::ServerProcess;
using server::test::TestDatabase;

// A browser for the sign-in page: asks for the address it is given and follows the one redirect,
// which is the game's own loopback listener. Plain bash, so the test needs no other program.
constexpr const char* kBrowser = R"(#!/bin/bash
get() {
    local rest=${1#http://}
    local hostport=${rest%%/*}
    exec 3<>"/dev/tcp/${hostport%:*}/${hostport##*:}" || exit 1
    printf 'GET /%s HTTP/1.0\r\nHost: %s\r\n\r\n' "${rest#*/}" "$hostport" >&3
    cat <&3
    exec 3<&-
}
location=$(get "$1" | tr -d '\r' | sed -n 's/^[Ll]ocation: //p')
[ -n "$location" ] && get "$location" >/dev/null
)";

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The cloud user id of the session a device has stored.
std::string StoredUserId(const std::filesystem::path& device) {
    const nlohmann::json session =
        nlohmann::json::parse(ReadText(device / "cloud_session.json"), nullptr, false);
    return session.is_object() ? session.value("uid", "") : "";
}

struct Row {
    std::string name;
    std::string trophies;
    bool operator==(const Row&) const = default;
};

// Two devices (data directories) and one server. Each device first plays a bot match in its own run
// of the game program; then the game is started on each in a real window, where the player opens
// the leaderboard and signs in with Google through the settings dialog.
class EndToEndTwoDevicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "no display (./test.sh starts Xvfb)";
        }
        const std::filesystem::path browser = tools.Path() / "browser.sh";
        std::ofstream(browser) << kBrowser;
        ::chmod(browser.c_str(), 0755);
        for (const TempDirectory* device : {&deviceA, &deviceB}) {
            std::ofstream(device->Path() / "services.cfg") << "browser_command=" << browser.string() << "\n";
        }
    }
    void TearDown() override { window.Close(); }

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(server.Port()); }

    // Starts `bumpfall` playing one bot match on `device`; its output goes to `device`/run.log.
    pid_t StartMatch(const std::filesystem::path& device, int seed) const {
        const std::vector<std::string> args = {
            BUMPFALL_BINARY, "--headless",         "--bots",   "--matches", "1",          "--enemies",    "4",
            "--seed",        std::to_string(seed), "--server", Url(),       "--data-dir", device.string()};
        return SpawnProcess(args, {}, (device / "run.log").string());
    }

    static int Finish(pid_t pid) {
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The game started on `device` as `bumpfall --server URL --data-dir DIR` starts it, up to the lobby
    // with the player signed in.
    void Launch(const std::filesystem::path& device) {
        window.Close();
        window.engine = std::make_unique<Engine>();
        PlayerPrefs::Open(device);
        CloudAuth::GetInstance().Forget();
        CloudApp::GetInstance().Configure(Url(), device, window.engine->dispatcherShared());
        InstallOutsideServices(device, Url(), window.engine->dispatcherShared());
        WindowDef def;
        def.vsync = false;
        window.render = RenderSystem::Open(*window.engine, def);
        ASSERT_NE(window.render, nullptr);
        InstallInterface(*window.engine, window.render);
        RegisterGameScenes();
        SceneManager::LoadScene(kStartupSceneIndex);
        ASSERT_TRUE(window.FramesUntil(
            [] {
                return FindSceneController() != nullptr && LoadingScreen::Instance != nullptr &&
                       !LoadingScreen::Instance->gameObject().activeSelf() &&
                       AuthenticationController::Instance->GetUserId().has_value() &&
                       UserDataManager::Instance->isDatabaseReady();
            },
            20));
    }

    UIManager& Screens() { return *FindSceneController()->uiManager; }

    // The rows the leaderboard screen shows, opened from the lobby, best first.
    std::vector<Row> OpenLeaderboard(const std::string& screenshot) {
        window.Click(*Screens().uiLobby->btnLeaderboard);
        LeaderboardPanel& panel = *Screens().leaderboardPanel;
        LeaderboardScrollController& list = *panel.leaderboardScrollController;
        const auto shown = [&] {
            std::vector<std::pair<int, Row>> cells;
            for (LeaderboardCellView* cell :
                 panel.gameObject().GetComponentsInChildren<LeaderboardCellView>()) {
                if (cell != list.localUserCell && cell->data.rank > 0) {
                    cells.push_back({cell->data.rank, {cell->txtName->text, cell->txtTrophy->text}});
                }
            }
            std::sort(cells.begin(), cells.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
            std::vector<Row> rows;
            for (const auto& [rank, row] : cells) {
                rows.push_back(row);
            }
            return rows;
        };
        EXPECT_TRUE(window.FramesUntil([&] { return shown().size() == 2; }, 10));
        window.Frames(0.5f);
        window.Screenshot(tools.Path(), screenshot);
        const std::vector<Row> rows = shown();
        window.Click(*panel.btnClose);
        window.Frames(0.5f);
        return rows;
    }

    // Presses the Google button of the settings dialog and waits for the sign-in to have finished.
    void SignInWithGoogle() {
        window.Click(*Screens().uiLobby->btnSetting);
        ASSERT_TRUE(
            window.FramesUntil([&] { return Screens().settingDialog->gameObject().activeInHierarchy(); }, 3));
        window.Frames(0.5f);
        window.Click(*Screens().settingDialog->btnLogin);
        ASSERT_TRUE(
            window.FramesUntil([] { return AuthenticationController::Instance->IsSignedInGoogle(); }, 20));
    }

    // The two players' rows as the server orders them.
    std::vector<Row> ServerBoard() const {
        const auto account = server.SignInAnonymous();
        const auto reply =
            server.Send("GET", "/v1/db/leaderboards?orderBy=trophy&limitToLast=10", "", account.accessToken);
        std::vector<Row> rows;
        for (const auto& row : reply.body["rows"]) {
            if (row.value("username", "") != "" && row.contains("trophy")) {
                rows.push_back({row["username"], std::to_string(row["trophy"].get<int>())});
            }
        }
        return rows;
    }

    TempDirectory tools;
    TempDirectory deviceA;
    TempDirectory deviceB;
    TestDatabase db{Backend::Sqlite};
    ServerProcess server{db.Url(), {"--dev-issuer"}};
    GameWindow window;
};

TEST_F(EndToEndTwoDevicesTest, BothBoardsRankBothPlayersAndAGoogleAccountCarriesTheProfileOver) {
    // Seeds with which player A wins and player B comes second.
    const pid_t a = StartMatch(deviceA.Path(), 1);
    const pid_t b = StartMatch(deviceB.Path(), 12);
    ASSERT_EQ(Finish(a), 0) << ReadText(deviceA.Path() / "run.log");
    ASSERT_EQ(Finish(b), 0) << ReadText(deviceB.Path() / "run.log");
    const std::string uidA = StoredUserId(deviceA.Path());
    const std::string uidB = StoredUserId(deviceB.Path());
    ASSERT_FALSE(uidA.empty());
    ASSERT_FALSE(uidB.empty());
    ASSERT_NE(uidA, uidB);

    // The events of both matches reached the server.
    std::set<std::pair<std::string, std::string>> sent;
    std::istringstream lines(
        RunServerCommand({"events", "--since", "2000-01-01T00:00:00Z", "--db", db.Url()}));
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        if (event.is_object()) {
            sent.insert({event.value("uid", ""), event.value("name", "")});
        }
    }
    for (const std::string& uid : {uidA, uidB}) {
        for (const char* name : {"game_play", "game_over"}) {
            EXPECT_TRUE(sent.count({uid, name})) << uid << " " << name;
        }
    }

    // Each device's board lists both players in the server's order.
    const std::vector<Row> board = ServerBoard();
    ASSERT_EQ(board.size(), 2u);
    Launch(deviceA.Path());
    const UserData playerA = UserDataManager::Instance->userData;
    EXPECT_EQ(OpenLeaderboard("leaderboard-a"), board);
    SignInWithGoogle();
    EXPECT_EQ(AuthenticationController::Instance->GetUserId(), uidA);

    Launch(deviceB.Path());
    const UserData playerB = UserDataManager::Instance->userData;
    EXPECT_EQ(OpenLeaderboard("leaderboard-b"), board);
    int synced = 0;
    UserDataManager::Instance->eventSyncUserData.AddListener(
        [&](UserDataManager*, const UserDataArgs&) { ++synced; });
    SignInWithGoogle();
    ASSERT_TRUE(window.FramesUntil([&] { return synced == 1; }, 10));
    window.Frames(0.5f);
    window.Screenshot(tools.Path(), "merged-profile");

    // Device B is now player A's account, with the larger trophies and coins of the two. Neither
    // player chose a name, so none is in the cloud and device B keeps its own.
    EXPECT_EQ(AuthenticationController::Instance->GetUserId(), uidA);
    const UserData& merged = UserDataManager::Instance->userData;
    EXPECT_GT(playerA.Trophy, playerB.Trophy);
    EXPECT_GT(playerA.Coin, playerB.Coin);
    EXPECT_EQ(merged.Trophy, playerA.Trophy);
    EXPECT_EQ(merged.Coin, playerA.Coin);
    EXPECT_EQ(merged.Username, playerB.Username);
    EXPECT_EQ(Screens().uiLobby->txtName->text, playerB.Username);
    EXPECT_EQ(Screens().uiLobby->txtTrophy->text, std::to_string(playerA.Trophy));
    EXPECT_EQ(Screens().coinUI->txtTotalCoin->text, std::to_string(playerA.Coin));
    ASSERT_TRUE(window.FramesUntil([] { return CloudApp::GetInstance().IsIdle(); }, 10));
    const auto node = server.Send(
        "GET", "/v1/db/userdata/" + uidA, "",
        nlohmann::json::parse(ReadText(deviceB.Path() / "cloud_session.json")).value("accessToken", ""));
    EXPECT_EQ(node.body.value("coin", 0), playerA.Coin);
    EXPECT_EQ(node.body.value("username", ""), playerB.Username);
}

}  // namespace
}  // namespace bumpfall::test
