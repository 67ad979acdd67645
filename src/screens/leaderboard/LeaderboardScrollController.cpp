/*
 * Shows the board held by the leaderboard service and moves the screen between loading, shown and
 * not loaded. Show subscribes, draws what the service already holds and then asks for a refresh;
 * the answers arrive through the two event handlers until Hide removes them. State changes go
 * through ShowBoardState, which also runs the wait timer. The list reads its rows from listData,
 * which SetListData fills before reloading it.
 */
#include "leaderboard/LeaderboardScrollController.h"

#include <optional>
#include <string>

#include "leaderboard/LeaderboardCellView.h"
#include "online/LeaderboardController.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "progression/UserDataManager.h"
#include "util/ToolUtils.h"
#include "widgets/AnimatedButton.h"

namespace bumpfall {

void LeaderboardScrollController::Show() {
    LeaderboardController* board = LeaderboardController::Instance;
    // A handle of 0 means not subscribed, so a second Show without a Hide in between adds no
    // second pair of listeners.
    if (board != nullptr && boardListener == 0) {
        boardListener = board->eventListTopUserByTrophyUpdated.AddListener(
            [this](const std::vector<UserScore>& rows) { OnListTopUserByTrophyUpdated(rows); });
        noBoardListener = board->eventListTopUserByTrophyNotUpdated.AddListener(
            [this](bool isFaulted) { OnListTopUserByTrophyNotUpdated(isFaulted); });
    }
    // Must precede ShowBoardState, which looks at listData to decide on the no-players note.
    SetRankByTrophy();
    ShowBoardState(board == nullptr || !board->isFetchSuccess ? BoardState::Loading : BoardState::Shown);
    if (myScroller != nullptr) {
        myScroller->RefreshActiveCellViews();
    }
    if (board != nullptr) {
        // Asked for last, so that listeners and state are in place before an answer can come.
        board->RefreshUserScore();
    }
}

void LeaderboardScrollController::Hide() {
    // The service outlives the scene; a listener left behind would call into a destroyed screen.
    if (boardListener != 0 && LeaderboardController::Instance != nullptr) {
        LeaderboardController::Instance->eventListTopUserByTrophyUpdated.RemoveListener(boardListener);
        LeaderboardController::Instance->eventListTopUserByTrophyNotUpdated.RemoveListener(noBoardListener);
    }
    // Cleared even when the service is gone. This makes Hide repeatable, as it can run on disable
    // and again from OnDestroy.
    boardListener = 0;
    noBoardListener = 0;
}

void LeaderboardScrollController::OnDestroy() {
    Hide();
}

void LeaderboardScrollController::RetryLoad() {
    ShowBoardState(BoardState::Loading);
    // Asked for by a tap after a failure, which may have come within the refresh's 5 s throttle.
    if (LeaderboardController::Instance != nullptr) {
        LeaderboardController::Instance->GetTopUserScoreByTrophyAsync();
    }
}

void LeaderboardScrollController::OnListTopUserByTrophyNotUpdated(bool isFaulted) {
    // A board already shown stays as it is; only a screen still loading has something to say.
    if (boardState == BoardState::Loading) {
        // Without a fault the loading ends with the rows already in listData; if there are none,
        // the no-players note appears.
        ShowBoardState(isFaulted ? BoardState::NotLoaded : BoardState::Shown);
    }
}

void LeaderboardScrollController::ShowBoardState(BoardState state) {
    boardState = state;
    // Ends the wait of an earlier loading state; left running, it would replace a board that has
    // since arrived with the failure message.
    if (boardWait.valid()) {
        StopRoutine(boardWait);
        boardWait = {};
    }
    if (state == BoardState::Loading) {
        boardWait = ToolUtils::DelayFunction(
            this,
            [this] {
                // The handle is dropped first so that ShowBoardState doesn't try to stop the
                // routine it is being called from.
                boardWait = {};
                ShowBoardState(BoardState::NotLoaded);
            },
            timeWaitBoard);
    }
    if (goLoading != nullptr) {
        goLoading->SetActive(state == BoardState::Loading);
    }
    if (goNoPlayers != nullptr) {
        goNoPlayers->SetActive(state == BoardState::Shown && listData.empty());
    }
    const bool failed = state == BoardState::NotLoaded;
    if (goLoadFailed != nullptr) {
        goLoadFailed->SetActive(failed);
    }
    if (btnRetry != nullptr) {
        btnRetry->gameObject().SetActive(failed);
    }
}

// The rows passed in are just logged; SetRankByTrophy reads the board from the service's own list.
// It runs before the state change so that the empty-board test sees the new rows.
void LeaderboardScrollController::OnListTopUserByTrophyUpdated(const std::vector<UserScore>& rows) {
    LeaderboardController::PrintListUserScore("OnListTopUserByTrophyUpdated", rows);
    SetRankByTrophy();
    ShowBoardState(BoardState::Shown);
}

void LeaderboardScrollController::SetRankByTrophy() {
    // An empty board to refer to when there is no service, so the list is cleared instead of
    // keeping old rows.
    static const std::vector<UserScore> kNoBoard;
    SetListData(LeaderboardController::Instance != nullptr
                    ? LeaderboardController::Instance->listTopUserScoreByTrophy
                    : kNoBoard);
    SetLocalUserCellView();
}

void LeaderboardScrollController::SetListData(const std::vector<UserScore>& rows) {
    LeaderboardController::PrintListUserScore("SetListData", rows);
    listData.clear();
    listData.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        // The rank is the position plus one, so rows must arrive in ranking order, and players
        // with equal trophies still get different ranks.
        listData.push_back({static_cast<int>(i) + 1, rows[i]});
    }
    if (myScroller != nullptr) {
        // On the first showing the list has never been laid out, and a list of no height makes no cells.
        myScroller->GetComponent<RectTransform>()->ForceLayout();
        myScroller->ReloadData(0);
    }
}

void LeaderboardScrollController::SetLocalUserCellView() {
    LeaderboardScrollData local;
    if (UserDataManager::Instance != nullptr) {
        const UserData& profile = UserDataManager::Instance->userData;
        local.userScore = UserScore(profile.Username, profile.Trophy, profile.Level, profile.CountryCode);
    }
    std::optional<std::string> userID;
    // The ID lets the cell recognise the row as the player's own and tint it.
    local.userScore.UserID = LeaderboardController::GetUserId(userID) ? *userID : std::string();
    // Without a service the rank is -1, which the cell draws as "-".
    local.rank =
        LeaderboardController::Instance != nullptr ? LeaderboardController::Instance->GetLocalUserRank() : -1;
    if (localUserCell != nullptr) {
        localUserCell->SetData(local);
    }
}

int LeaderboardScrollController::GetNumberOfCells(RecyclingListView&) {
    return static_cast<int>(listData.size());
}

float LeaderboardScrollController::GetCellViewSize(RecyclingListView&, int) {
    return cellHeight;
}

ListCellView* LeaderboardScrollController::GetCellView(RecyclingListView& scroller, int dataIndex, int) {
    auto* cell = static_cast<LeaderboardCellView*>(scroller.GetCellView(leaderboardCellViewTemplate));
    // Overwrites whatever a reused cell showed before. The index must be within listData.
    cell->SetData(listData[static_cast<size_t>(dataIndex)]);
    return cell;
}

}  // namespace bumpfall
