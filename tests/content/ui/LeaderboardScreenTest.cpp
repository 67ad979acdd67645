/*
 * Tests the leaderboard screen from single cells up to opening it from the lobby. BoardScene
 * supplies a real service and panel but no network: tests write rows straight into the service,
 * and an open screen hears of them when the test invokes the service's events. A screen shown
 * after the rows are in place reads them by itself. Waits are counted in frames at 60 to the
 * second, and listener counts show whether a hidden or destroyed screen has let go of the
 * longer-lived service.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "flags/FlagSprites.h"
#include "leaderboard/LeaderboardCellView.h"
#include "leaderboard/LeaderboardPanel.h"
#include "leaderboard/LeaderboardScrollController.h"
#include "lobby/UILobby.h"
#include "lobby/UIManager.h"
#include "match/EnemyNameGenerator.h"
#include "match/PlayerName.h"
#include "match/SceneController.h"
#include "online/CountryFlags.h"
#include "online/LeaderboardController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTestScene.h"
#include "progression/KeyGame.h"
#include "scenes/MainScene.h"
#include "scenes/PersistentObjects.h"
#include "support/TempDirectory.h"
#include "ui/LeaderboardScreen.h"
#include "widgets/AnimatedButton.h"

namespace bumpfall {
namespace {

// Makes rows already in rank order: row i is named "p" plus i, has the id "uid" plus i and scores
// 1000 - i. Three rows give scores of 1000, 999 and 998; zero rows give an empty board.
std::vector<UserScore> Board(int rows) {
    std::vector<UserScore> board;
    for (int i = 0; i < rows; ++i) {
        const std::string number = std::to_string(i);
        board.emplace_back(std::string("p").append(number), 1000 - i, 0, "fr");
        board.back().UserID = std::string("uid").append(number);
    }
    return board;
}

// The leaderboard screen on a 540x960 screen with the leaderboard service, offline: the tests put
// boards into the service as a fetch would.
struct BoardScene : testing_ui::UiTestScene {
    BoardScene() {
        PlayerPrefs::Open(directory.Path());
        CountryFlags::LoadFlags(FlagSprites());
        board = engine.CreateGameObject("LeaderboardController")->AddComponent<LeaderboardController>();
        // Offline for good, also where an earlier test of the program left the services ready.
        board->StopAllRoutines();
        board->isFirebaseInitialized = false;
        panel = BuildLeaderboardPanel();
        controller = panel->leaderboardScrollController;
    }
    void Show() {
        // The frames after activation let the screen start and lay itself out, so widths and cells
        // can be read once Show returns.
        panel->gameObject().SetActive(true);
        Frames(2);
    }
    void Hide() {
        panel->gameObject().SetActive(false);
        Frames(1);
    }
    // Changes the service's stored state without raising an event. A screen that is already open
    // does not learn of it until the test invokes eventListTopUserByTrophyUpdated.
    void Fetched(int rows) {
        board->listTopUserScoreByTrophy = Board(rows);
        board->isFetchSuccess = true;
    }
    // Looks through the scroller's active cells, so a row that is scrolled out of reach gives null
    // even though its data exists.
    LeaderboardCellView* Cell(int dataIndex) const {
        for (ListCellView* cell : controller->myScroller->ActiveCells()) {
            if (cell->dataIndex == dataIndex) {
                return static_cast<LeaderboardCellView*>(cell);
            }
        }
        return nullptr;
    }
    bool Loading() const { return controller->goLoading->activeSelf(); }

    // The body runs before the members are destroyed, and the base scene goes last, so objects
    // torn down with the base find the store already closed.
    ~BoardScene() { PlayerPrefs::Close(); }

    test::TempDirectory directory;  // the preference store, closed before the directory goes
    LeaderboardController* board = nullptr;
    LeaderboardPanel* panel = nullptr;
    LeaderboardScrollController* controller = nullptr;
};

TEST(LeaderboardScreenTest, TheTopThreeGetTheirMedalColourAndSparkleAndEveryOtherRankTheFourthStyle) {
    struct Case {
        int rank;
        const char* text;
        int style;
    };
    BoardScene scene;
    scene.Show();
    // The local player's cell can be filled through SetData directly, so ranks are tested without
    // building a list around them.
    LeaderboardCellView& cell = *scene.controller->localUserCell;
    // Rank 4 is the first without a medal and 100 one far below it, while 0 and -1 stand for no
    // rank. Rank 5 comes last so that it follows the dashes and shows the outline width being
    // restored.
    for (const Case c : {Case{1, "1", 1}, Case{2, "2", 2}, Case{3, "3", 3}, Case{4, "4", 4},
                         Case{100, "100", 4}, Case{0, "-", 4}, Case{-1, "-", 4}, Case{5, "5", 4}}) {
        SCOPED_TRACE(c.rank);
        cell.SetData({c.rank, UserScore()});
        EXPECT_EQ(cell.txtRank->text, c.text);
        // A thick outline would close the bare dash into an "o"; a ranked row shown after it gets its own
        // back.
        EXPECT_EQ(cell.txtRank->outlineWidth,
                  c.rank <= 0 ? LeaderboardCellView::kNoRankOutlineWidth : cell.rankOutlineWidth);
        for (size_t medal = 0; medal < cell.listImageTop.size(); ++medal) {
            // Style 2 expects the image at index 1 to be on and the others off; with style 4 the
            // three medal images must be off.
            EXPECT_EQ(cell.listImageTop[medal]->activeSelf(), static_cast<int>(medal) + 1 == c.style);
        }
        // Styles count from 1 and the colours from 0, so the fourth style needs a fourth colour;
        // at() throws if the list is shorter.
        const Color outline = cell.listColorOutline.at(static_cast<size_t>(c.style - 1));
        EXPECT_EQ(cell.outlineTextRank->outlineColor, outline);
        EXPECT_EQ(cell.imgOutlineFlag->color, outline);
        EXPECT_EQ(cell.outlineTextName->outlineColor, outline);
        EXPECT_EQ(cell.goEffectSparkling->activeSelf(), c.style <= 3);
    }
}

TEST(LeaderboardScreenTest, ABoardOf37RowsGives37CellsRankedFromTheTop) {
    BoardScene scene;
    // The board is in the service before the screen opens, so the rows have to appear without any
    // event.
    scene.Fetched(37);
    scene.Show();

    EXPECT_FALSE(scene.Loading());
    ASSERT_EQ(scene.controller->GetNumberOfCells(*scene.controller->myScroller), 37);
    for (size_t i = 0; i < scene.controller->listData.size(); ++i) {
        EXPECT_EQ(scene.controller->listData[i].rank, static_cast<int>(i) + 1);
        EXPECT_EQ(scene.controller->listData[i].userScore.UserID,
                  std::string("uid").append(std::to_string(i)));
    }
    ASSERT_NE(scene.Cell(0), nullptr);
    EXPECT_EQ(scene.Cell(0)->txtRank->text, "1");
    EXPECT_EQ(scene.Cell(0)->txtTrophy->text, "1000");
    EXPECT_FLOAT_EQ(scene.controller->myScroller->ScrollPosition(), 0);

    // No frame is stepped after this, so the scroller has to bring in the last row's cell during
    // the call itself. Index 36 is the last of 37 rows.
    scene.controller->myScroller->SetScrollPosition(scene.controller->myScroller->ScrollSize());
    ASSERT_NE(scene.Cell(36), nullptr);
    EXPECT_EQ(scene.Cell(36)->txtRank->text, "37");
    EXPECT_EQ(scene.Cell(36)->txtName->text, "p36");
    EXPECT_EQ(scene.controller->localUserCell->txtRank->text, "-") << "not signed in";
}

TEST(LeaderboardScreenTest, NamesAreShownAsTypedAndShrunkToFitTheirBox) {
    BoardScene scene;
    scene.Show();
    LeaderboardCellView& cell = *scene.controller->localUserCell;
    // The names mix markup, control characters, format placeholders and sheer width. The second
    // literal is split because an "e" straight after \xAE would be read as one more hex digit of
    // that escape.
    for (const char* name :
         {"<color=#ff0000>Red", "<b>Bold</b>",
          "\xE2\x80\xAE"
          "evil",
          "{0} %s \\n",
          // The longest name a player can take, in the widest letters.
          "\xEF\xBC\xB7\xEF\xBC\xB7\xEF\xBC\xB7\xEF\xBC\xB7\xEF\xBC\xB7\xEF\xBC\xB7\xEF\xBC\xB7\xEF\xBC\xB7"
          "\xEF\xBC\xB7\xEF\xBC\xB7\xEF\xBC\xB7\xEF\xBC\xB7\xEF\xBC\xB7\xEF\xBC\xB7\xEF\xBC\xB7\xEF\xBC"
          "\xB7"}) {
        SCOPED_TRACE(name);
        UserScore row;
        row.Username = name;
        cell.SetData({5, row});
        EXPECT_EQ(cell.txtName->text, name);
        // With rich text off, tags in a player's name stay visible characters instead of changing
        // colour or weight.
        EXPECT_FALSE(cell.txtName->richText);
        const float room = cell.txtName->rectTransform().rect().width;
        EXPECT_LE(cell.txtName->preferredWidth(), room);
    }
}

TEST(LeaderboardScreenTest, ListRowsFitTheirNamesOnceTheListIsLaidOut) {
    BoardScene scene;
    scene.Fetched(3);
    std::string wide;
    for (int i = 0; i < 16; ++i) {
        wide += "\xEF\xBC\xB7";  // a full-width W
    }
    // The name is replaced before the screen opens, so the row has to fit it on its first layout;
    // no later refresh helps.
    scene.board->listTopUserScoreByTrophy[0].Username = wide;
    scene.Show();

    LeaderboardCellView* row = scene.Cell(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->txtName->text, wide);
    const float room = row->txtName->rectTransform().rect().width;
    // A positive width shows that the list has been laid out; without that, the comparison below
    // would say nothing about fitting.
    ASSERT_GT(room, 0);
    EXPECT_LE(row->txtName->preferredWidth(), room);
}

TEST(LeaderboardScreenTest, LoadingShowsUntilTheFirstBoardThenReopeningShowsTheCachedOneAtOnce) {
    BoardScene scene;
    scene.Show();
    EXPECT_TRUE(scene.Loading());
    EXPECT_TRUE(scene.controller->listData.empty());
    EXPECT_EQ(scene.board->eventListTopUserByTrophyUpdated.listenerCount(), 1);

    // A board arrives while the screen is open.
    scene.Fetched(3);
    // Stands in for the end of a fetch. The checks follow without a frame in between, so the
    // screen has to take the board inside the event.
    scene.board->eventListTopUserByTrophyUpdated.Invoke(scene.board->listTopUserScoreByTrophy);
    EXPECT_FALSE(scene.Loading());
    EXPECT_EQ(scene.controller->listData.size(), 3u);

    // Hidden, it stops listening; shown again, it reads the newest board without the spinner.
    scene.Hide();
    EXPECT_EQ(scene.board->eventListTopUserByTrophyUpdated.listenerCount(), 0);
    scene.Fetched(5);
    scene.Show();
    EXPECT_FALSE(scene.Loading());
    EXPECT_EQ(scene.controller->listData.size(), 5u);

    // The service outlives the screen: a screen destroyed while open leaves no listener behind.
    Object::Destroy(&scene.panel->gameObject());
    // The object's removal is given a frame to complete before the listeners are counted.
    scene.Frames(1);
    EXPECT_EQ(scene.board->eventListTopUserByTrophyUpdated.listenerCount(), 0);
    // Had the destroyed screen stayed registered, this call would run into it.
    scene.board->eventListTopUserByTrophyUpdated.Invoke(scene.board->listTopUserScoreByTrophy);
}

TEST(LeaderboardScreenTest, ABoardThatDoesNotComeGivesWayToAMessageAndARetryThatLeavesCloseInPlace) {
    BoardScene scene;
    // activeInHierarchy also turns false when a parent is hidden, so this tells whether the
    // message can be seen, whichever object was switched.
    const auto failed = [&] { return scene.controller->goLoadFailed->activeInHierarchy(); };
    AnimatedButton& retry = *scene.controller->btnRetry;
    scene.Show();
    const auto corners = [](AnimatedButton& button) {
        std::array<Vector3, 4> c;
        // Corner 0 is the bottom left and corner 2 the top right, so these two give both the
        // horizontal span and the lower and upper edges.
        button.GetComponent<RectTransform>()->GetWorldCorners(c.data());
        return c;
    };
    const auto bounds = [&](AnimatedButton& button) {
        const auto c = corners(button);
        return std::pair{c[0].x, c[2].x};
    };
    const auto middle = [](std::pair<float, float> span) { return (span.first + span.second) / 2; };
    const auto bottom = [&](AnimatedButton& button) { return corners(button)[0].y; };
    const auto top = [&](AnimatedButton& button) { return corners(button)[2].y; };
    const float centre = middle(bounds(*scene.panel->btnClose));  // the panel pops in about its centre
    // Stops about half a second short of the time limit, and the 60 frames further down pass it by
    // about as much. For a wait of 10 seconds that would be frame 570 and then frame 630 of a
    // limit at 600.
    scene.Frames(static_cast<int>((LeaderboardScrollController::timeWaitBoard - 0.5f) * 60));
    EXPECT_TRUE(scene.Loading());
    EXPECT_FALSE(failed());
    EXPECT_FALSE(retry.gameObject().activeInHierarchy());
    scene.Frames(60);
    EXPECT_FALSE(scene.Loading());
    EXPECT_TRUE(failed());
    ASSERT_TRUE(retry.gameObject().activeInHierarchy());
    EXPECT_NEAR(middle(bounds(*scene.panel->btnClose)), centre, 0.5f) << "the close button stays put";
    EXPECT_GT(bottom(retry), top(*scene.panel->btnClose)) << "the retry button clear of it, above";

    // Retry: a fetch at once and a fresh wait; a board that then comes replaces it all.
    int fetches = 0;
    Log::AddListener([&](LogKind, const std::string& line) {
        // Counts fetches by the log line they write. The match includes the trailing space, so a
        // change to that message changes the count.
        fetches += line.ends_with("GetTopUserScoreByTrophyAsync ") ? 1 : 0;
    });
    scene.board->isFirebaseInitialized = true;  // online for the tap only: the answer is not waited for
    retry.onClick.Invoke();
    scene.board->isFirebaseInitialized = false;
    EXPECT_EQ(fetches, 1);
    // 0.2 seconds after the tap, the spinner must be back and the message gone, well before the
    // new wait could run out.
    scene.Frames(12);
    EXPECT_TRUE(scene.Loading());
    EXPECT_FALSE(failed());
    EXPECT_FALSE(retry.gameObject().activeInHierarchy());
    scene.Fetched(3);
    scene.board->eventListTopUserByTrophyUpdated.Invoke(scene.board->listTopUserScoreByTrophy);
    // Runs half a second past a full wait, to show that the wait begun by Retry does not report a
    // failure once a board has arrived.
    scene.Frames(static_cast<int>(LeaderboardScrollController::timeWaitBoard * 60) + 30);
    EXPECT_FALSE(scene.Loading());
    EXPECT_FALSE(failed());
    EXPECT_EQ(scene.controller->listData.size(), 3u);
    EXPECT_NEAR(middle(bounds(*scene.panel->btnClose)), centre, 0.5f);
}

// A fetch that brings no board ends the loading at once: a failure with the message and Retry, an
// empty database with its note. A board already shown stays whatever a later fetch brings.
TEST(LeaderboardScreenTest, AFetchWithoutABoardEndsTheLoadingAtOnce) {
    BoardScene scene;
    const auto failed = [&] { return scene.controller->goLoadFailed->activeInHierarchy(); };
    const auto nobody = [&] { return scene.controller->goNoPlayers->activeInHierarchy(); };
    scene.Show();
    // The argument tells the two outcomes apart: true is a failed fetch, false one that worked but
    // found no rows.
    scene.board->eventListTopUserByTrophyNotUpdated.Invoke(true);
    EXPECT_FALSE(scene.Loading());
    EXPECT_TRUE(failed());
    EXPECT_TRUE(scene.controller->btnRetry->gameObject().activeInHierarchy());
    EXPECT_FALSE(nobody());

    // Retry puts the screen back into waiting, so the second outcome is tested from a fresh start
    // and not on top of the failure.
    scene.controller->btnRetry->onClick.Invoke();
    scene.board->eventListTopUserByTrophyNotUpdated.Invoke(false);  // no rows at all
    EXPECT_FALSE(scene.Loading());
    EXPECT_FALSE(failed());
    EXPECT_FALSE(scene.controller->btnRetry->gameObject().activeInHierarchy());
    EXPECT_TRUE(nobody());
    // Outlasts the full wait, so a timer left running after the empty answer would show up as a
    // failure message.
    scene.Frames(static_cast<int>(LeaderboardScrollController::timeWaitBoard * 60) + 30);
    EXPECT_FALSE(failed()) << "an empty board is a board, not a failure";

    scene.Hide();
    scene.Fetched(4);
    scene.Show();
    EXPECT_FALSE(nobody());
    // Both outcomes are sent to a screen that shows four rows; neither may bring up a message or
    // drop the rows.
    for (bool isFaulted : {true, false}) {
        scene.board->eventListTopUserByTrophyNotUpdated.Invoke(isFaulted);
        EXPECT_FALSE(failed());
        EXPECT_FALSE(nobody());
        EXPECT_EQ(scene.controller->listData.size(), 4u);
    }
}

TEST(LeaderboardScreenTest, AStoreThatRefusesWritesStillOpensTheScreenWhole) {
    BoardScene scene;
    scene.board->isFirebaseInitialized = true;  // the fetch, and the store of its time, happen
    // Closed before Show, so that writes made while the screen opens hit the closed store. The
    // scene's destructor closes it a second time, which Close has to accept.
    PlayerPrefs::Close();                       // every write is refused from here on, as on a full disk
    EXPECT_NO_THROW(scene.Show());
    // The listener shows that opening went on to the subscription and was not cut short by the
    // refused write.
    EXPECT_EQ(scene.board->eventListTopUserByTrophyUpdated.listenerCount(), 1);
    EXPECT_TRUE(scene.panel->btnClose->gameObject().activeInHierarchy());
}

TEST(LeaderboardScreenTest, TheLobbyOpensTheScreenOverItselfAndTheCloseButtonReturnsToIt) {
    // Declared outside the inner block so that the directory outlives the engine and whatever its
    // objects still do with the store.
    test::TempDirectory directory;
    {
        Engine engine;
        PlayerPrefs::Open(directory.Path());
        PlayerPrefs::SetString(KeyGame::IS_GUIDED_KEY, "guided");
        engine.AddSystem<TweenSystem>();
        BuildPersistentObjects();
        RegisterGameScenes();
        // The scenes are registered before one is loaded by its index, and a frame is stepped
        // before the scene's controller is looked up.
        SceneManager::LoadScene(kMainSceneIndex);
        engine.StepFrame(0.02f);
        UIManager& screens = *FindSceneController()->uiManager;
        GameObject& board = screens.leaderboardPanel->gameObject();
        // Reads the service through its static instance on each call, so it still works after the
        // reload, when references into the old scene no longer do.
        const auto listeners = [] {
            return LeaderboardController::Instance->eventListTopUserByTrophyUpdated.listenerCount();
        };

        // Two lobby buttons lead to the same screen. Going round twice also shows that closing
        // restores the lobby well enough to open again, with one listener each time and not a
        // growing number.
        for (AnimatedButton* button : {screens.uiLobby->btnLeaderboard, screens.uiLobby->btnTrophy}) {
            button->onClick.Invoke();
            EXPECT_TRUE(board.activeInHierarchy());
            EXPECT_FALSE(screens.uiLobby->goContainer->activeSelf());
            EXPECT_FALSE(screens.enemyNameGenerator->gameObject().activeSelf());
            EXPECT_EQ(listeners(), 1);
            screens.leaderboardPanel->btnClose->onClick.Invoke();
            EXPECT_FALSE(board.activeSelf());
            EXPECT_TRUE(screens.uiLobby->goContainer->activeSelf());
            EXPECT_TRUE(screens.enemyNameGenerator->gameObject().activeSelf());
            EXPECT_EQ(listeners(), 0);
        }

        // Open when the scene reloads after a match: the service keeps no listener of the old screen.
        screens.OpenLeaderboard();
        // The screen is still open here, so its listener has to be removed by the scene being torn
        // down, not by the close button. After this, screens and board refer to the old scene and
        // are not used again.
        SceneManager::LoadScene(kMainSceneIndex);
        engine.StepFrame(0.02f);
        EXPECT_EQ(listeners(), 0);
    }
}

}  // namespace
}  // namespace bumpfall
