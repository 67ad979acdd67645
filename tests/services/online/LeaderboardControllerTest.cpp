/*
 * Plays the leaderboard against a server process and checks both when the controller asks for the
 * board and what the screen shows of the answer. A test starts the server, signs the game in
 * through StartSignedIn, puts rival rows straight into the database with PutRows and then steps
 * frames until the answer arrives. Fetches are counted from the captured log, which starts empty
 * in each run. The second test adds the UI systems and builds the panel itself, because a start
 * replaces the whole engine.
 */
#include <string>
#include <vector>

#include "flags/FlagSprites.h"
#include "leaderboard/LeaderboardCellView.h"
#include "leaderboard/LeaderboardPanel.h"
#include "leaderboard/LeaderboardScrollController.h"
#include "match/PlayerName.h"
#include "online/AuthenticationController.h"
#include "online/CountryFlags.h"
#include "online/LeaderboardController.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "progression/UserDataManager.h"
#include "scenes/PersistentObjects.h"
#include "services/online/OnlineFixture.h"
#include "ui/LeaderboardScreen.h"
#include "util/PlayerPrefX.h"
#include "util/ToolUtils.h"

namespace bumpfall::test {
namespace {

using server::test::Backend;
using server::test::ServerProcess;
using server::test::TestDatabase;

// Fetches compares whole lines, so this must match the logged text exactly, including the space at
// the end.
constexpr const char* kFetch = "cvnlog LeaderboardController: GetTopUserScoreByTrophyAsync ";

// The persistent components signed in to a real server, and the leaderboard screen.
class LeaderboardControllerTest : public OnlineFixture {
protected:
    // Hides the base version in order to return the controller. The reference is good until the
    // next start, which destroys the engine and its components.
    LeaderboardController& StartSignedIn(const ServerProcess& server,
                                         const std::filesystem::path& device = {}) {
        StartEngine(UrlOf(server), device);
        BuildPersistentObjects();
        // The controllers get ready over several frames. A timeout is recorded as a failure but
        // does not stop the test, since ASSERT macros need a function returning void.
        EXPECT_TRUE(PlayUntil([] {
            return LeaderboardController::Instance->isFirebaseInitialized &&
                   AuthenticationController::Instance->GetUserId().has_value();
        }));
        return *LeaderboardController::Instance;
    }

    // Counts the current run only, because StartEngine clears the captured lines.
    size_t Fetches() const { return static_cast<size_t>(std::count(lines.begin(), lines.end(), kFetch)); }

    // Rows of other players, `trophy` down to `trophy - count + 1`.
    static void PutRows(const ServerProcess& server, int count, int trophy) {
        for (int i = 0; i < count; ++i) {
            // Rows are keyed by account id, so every rival needs an account of its own; a shared
            // one would overwrite its earlier row.
            const auto account = server.SignInAnonymous();
            const auto reply = server.SendJson("PUT", "/v1/db/leaderboards/" + account.uid,
                                               {{"username", "rival" + std::to_string(i)},
                                                {"trophy", trophy - i},
                                                {"level", 0},
                                                {"countrycode", "de"},
                                                {"timestamp", 100}},
                                               account.accessToken);
            // A failure here leaves PutRows but not the test that called it.
            ASSERT_EQ(reply.status, 200) << reply.text;
        }
    }
};

TEST_F(LeaderboardControllerTest, RefreshFetchesOncePerFiveSecondsAndAlwaysFirstInARun) {
    TestDatabase db(Backend::Sqlite);
    ServerProcess server(db.Url());
    LeaderboardController* board = &StartSignedIn(server);

    // No rows yet: nothing is published, but the screen hears that the answer had no board.
    std::vector<bool> noBoard;
    // Keeps the flag of each event, so that the check below covers both the number of events and
    // their value.
    board->eventListTopUserByTrophyNotUpdated.AddListener(
        [&](bool isFaulted) { noBoard.push_back(isFaulted); });
    board->RefreshUserScore();
    ASSERT_TRUE(PlayUntil([&] { return !noBoard.empty(); }));
    EXPECT_TRUE(Logged("GetTopUserScoreByTrophyAsync no found user"));
    // Exactly one event, with false: an empty board is not reported as a fault.
    EXPECT_EQ(noBoard, std::vector<bool>{false});
    EXPECT_FALSE(board->isFetchSuccess);
    EXPECT_TRUE(board->listTopUserScoreByTrophy.empty());

    PutRows(server, 2, 40);
    board->RefreshUserScore();
    EXPECT_EQ(Fetches(), 1u) << "within 5 seconds of the last fetch";

    // Six seconds after the last fetch started.
    PlayerPrefX::SetLong(LeaderboardController::LAST_TIME_FETCH_LEADERBOARD_KEY,
                         ToolUtils::GetCurrentUnixTimestampSeconds() - 6);
    // The controller reads the last fetch time from the preference store, so moving that entry
    // back replaces a real wait. The log line is written within the call, which is why the count
    // can be checked without playing a frame.
    board->RefreshUserScore();
    EXPECT_EQ(Fetches(), 2u);
    ASSERT_TRUE(PlayUntil([&] { return board->isFetchSuccess; }));
    EXPECT_EQ(board->listTopUserScoreByTrophy.size(), 2u);

    // The next run on this device, right after: its first refresh fetches all the same.
    board = &StartSignedIn(server);
    // The stored time is only moments old, so only the first-in-run rule can cause this fetch. The
    // count is back to 1 because the new start cleared the log.
    board->RefreshUserScore();
    EXPECT_EQ(Fetches(), 1u);
    EXPECT_TRUE(Logged("Refresh User isEnoughTimeFetchLeaderboard False | isFirstTimeFetchLeaderboard True"));
}

TEST_F(LeaderboardControllerTest, PinnedRowShowsTheOwnRankInTheTopHundredAndADashBelowIt) {
    struct Case {
        int better;  // players with more trophies than ours
        const char* rank;
        // Expected list length, with the own row included when it fits: 2 rivals and the player
        // give 3, while 100 rivals fill the list alone.
        size_t rows;
    };
    for (const Case c : {Case{2, "3", 3}, Case{100, "-", 100}}) {
        SCOPED_TRACE(c.better);
        TempDirectory device;  // a new device for the new server, kept until the next start
        // Declared before the server so that it is destroyed after it.
        TestDatabase db(Backend::Sqlite);
        ServerProcess server(db.Url(), {"--address-per-minute", "0"});
        PutRows(server, c.better, 1000);
        StartSignedIn(server, device.Path());
        engine->AddSystem<UiSystem>();
        engine->AddSystem<TweenSystem>();
        CountryFlags::LoadFlags(FlagSprites());
        // Ten trophies put the player below every rival: with 100 of them the rows run from 1000
        // down to 901.
        UserDataManager::Instance->UpdateUserData(std::string("Me"), 10);
        const std::string own = *AuthenticationController::Instance->GetUserId();
        const std::string reader = server.SignInAnonymous().accessToken;
        // The own row reaches the server some frames after the update. Opening the panel earlier
        // could fetch a board without it. A separate account does the reading, and a missing row
        // does not come back as an object.
        ASSERT_TRUE(PlayUntil(
            [&] { return server.Send("GET", "/v1/db/leaderboards/" + own, "", reader).body.is_object(); }));

        LeaderboardPanel* panel = BuildLeaderboardPanel();
        LeaderboardScrollController& list = *panel->leaderboardScrollController;
        // Activation starts the load: the loading sign is up at once and goes away when the list
        // is filled.
        panel->gameObject().SetActive(true);
        EXPECT_TRUE(list.goLoading->activeSelf());
        ASSERT_TRUE(PlayUntil([&] { return !list.goLoading->activeSelf(); }));

        EXPECT_EQ(list.listData.size(), c.rows);
        EXPECT_EQ(list.localUserCell->txtRank->text, c.rank);
        EXPECT_EQ(list.localUserCell->txtName->text, "Me");
        EXPECT_EQ(list.localUserCell->txtTrophy->text, "10");
        EXPECT_TRUE(Logged("CvnLogEvent: leaderboard_show"));
        // True for 3 rows against 2 rivals, false for 100 against 100, where the own row is only
        // in the pinned cell.
        if (c.rows > static_cast<size_t>(c.better)) {
            EXPECT_EQ(list.listData.back().userScore.UserID, own);
            // The own row is the last one, so the list is scrolled to its end before its cell is
            // looked up among the active ones.
            list.myScroller->SetScrollPosition(list.myScroller->ScrollSize());
            const auto& cells = list.myScroller->ActiveCells();
            const auto last = std::find_if(cells.begin(), cells.end(), [&](const ListCellView* cell) {
                return cell->dataIndex == static_cast<int>(c.rows) - 1;
            });
            // Must stop the test here, as the iterator is dereferenced next.
            ASSERT_NE(last, cells.end());
            const auto& cell = *static_cast<const LeaderboardCellView*>(*last);
            EXPECT_EQ(cell.data.userScore.UserID, own);
            EXPECT_EQ(cell.imgBackground->color, cell.colorBackgroundLocalUser) << "the own row stands out";
        }
    }
}

}  // namespace
}  // namespace bumpfall::test
