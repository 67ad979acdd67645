/*
 * Turns the board held by LeaderboardController into rows for a recycling list, and switches the
 * screen between loading, failed and loaded. Show subscribes to the board's events and Hide
 * unsubscribes, with the listener ids as the record of a live subscription. While loading, a timed
 * wait runs beside the fetch, and the first of a board, a failure event or the timeout ends it.
 * Rows reach the screen through SetRankByTrophy, which copies the board into listData before the
 * list asks for cells by index.
 */
#include "online/LeaderboardScrollController.h"

#include <optional>
#include <string>

#include "app/ui/AnimatedButton.h"
#include "app/util/ToolUtils.h"
#include "online/LeaderboardCellView.h"
#include "online/LeaderboardController.h"
#include "online/LeaderboardPanel.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "progression/UserDataManager.h"

namespace bumpfall {

void LeaderboardScrollController::Show() {
    LeaderboardController* board = LeaderboardController::Instance;
    const bool loading = board == nullptr || !board->isFetchSuccess;
    if (goLoading != nullptr) {
        goLoading->SetActive(loading);
    }
    ShowLoadFailed(false);
    if (loading) {
        WaitForBoard();
    }
    // Zero means not subscribed, so a second Show without a Hide between adds no second pair of
    // listeners.
    if (board != nullptr && boardListener == 0) {
        boardListener = board->eventListTopUserByTrophyUpdated.AddListener(
            [this](const std::vector<UserScore>& rows) { OnListTopUserByTrophyUpdated(rows); });
        failureListener =
            board->eventListTopUserByTrophyFailed.AddListener([this] { OnListTopUserByTrophyFailed(); });
    }
    SetRankByTrophy();
    if (myScroller != nullptr) {
        myScroller->RefreshActiveCellViews();
    }
    // Asked for last, with the listeners already in place, so even a result reported during this
    // call is heard.
    if (board != nullptr) {
        board->RefreshUserScore();
    }
}

void LeaderboardScrollController::Hide() {
    // The service outlives the scene; a listener left behind would call into a destroyed screen.
    if (boardListener != 0 && LeaderboardController::Instance != nullptr) {
        LeaderboardController::Instance->eventListTopUserByTrophyUpdated.RemoveListener(boardListener);
        LeaderboardController::Instance->eventListTopUserByTrophyFailed.RemoveListener(failureListener);
    }
    // Cleared even when the service is gone, so the next Show subscribes again and a Hide repeated
    // from OnDestroy removes nothing.
    boardListener = 0;
    failureListener = 0;
}

void LeaderboardScrollController::OnDestroy() {
    Hide();
}

void LeaderboardScrollController::RetryLoad() {
    ShowLoadFailed(false);
    if (goLoading != nullptr) {
        goLoading->SetActive(true);
    }
    WaitForBoard();
    // Asked for by a tap after a failure, which may have come within the refresh's 5 s throttle.
    if (LeaderboardController::Instance != nullptr) {
        LeaderboardController::Instance->GetTopUserScoreByTrophyAsync();
    }
}

// Stops an earlier wait first, so a retry gets the full timeWaitBoard and the old timer cannot
// fail the new attempt.
void LeaderboardScrollController::WaitForBoard() {
    StopWaitingForBoard();
    boardWait = ToolUtils::DelayFunction(
        this,
        [this] {
            // The handle is dropped before the failure handler runs, or that handler would try to
            // stop the very routine that is calling it.
            boardWait = {};
            OnListTopUserByTrophyFailed();
        },
        timeWaitBoard);
}

void LeaderboardScrollController::StopWaitingForBoard() {
    if (boardWait.valid()) {
        StopRoutine(boardWait);
        boardWait = {};
    }
}

void LeaderboardScrollController::OnListTopUserByTrophyFailed() {
    // The loading indicator doubles as the state: a failure counts only while it is on. A failed
    // refresh thus leaves a board already on screen in place, and a failure event after the
    // timeout changes nothing.
    if (goLoading == nullptr || !goLoading->activeSelf()) {
        return;
    }
    StopWaitingForBoard();
    goLoading->SetActive(false);
    ShowLoadFailed(true);
}

void LeaderboardScrollController::ShowLoadFailed(bool failed) {
    if (goLoadFailed != nullptr) {
        goLoadFailed->SetActive(failed);
    }
    if (btnRetry == nullptr) {
        return;
    }
    btnRetry->gameObject().SetActive(failed);
    // The close button, in the middle, steps aside for the retry button: one to each side.
    AnimatedButton* close = leaderboardPanel != nullptr ? leaderboardPanel->btnClose : nullptr;
    if (close != nullptr) {
        const float retryX = btnRetry->GetComponent<RectTransform>()->anchoredPosition.x;
        // With the retry button at x = 200, a failure puts the close button at -200; any other
        // state returns it to 0.
        close->GetComponent<RectTransform>()->anchoredPosition.x = failed ? -retryX : 0;
    }
}

void LeaderboardScrollController::OnListTopUserByTrophyUpdated(const std::vector<UserScore>& rows) {
    StopWaitingForBoard();
    if (goLoading != nullptr) {
        goLoading->SetActive(false);
    }
    ShowLoadFailed(false);
    // The rows passed in are only logged; the list is filled from the service's own board.
    LeaderboardController::PrintListUserScore("OnListTopUserByTrophyUpdated", rows);
    SetRankByTrophy();
}

void LeaderboardScrollController::SetRankByTrophy() {
    // Without a service the list is given this empty board, which clears it instead of leaving old
    // rows.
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
        // Rank is the index plus one, so the rows must arrive already sorted, and players with
        // equal trophies still get different ranks.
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
    local.userScore.UserID = LeaderboardController::GetUserId(userID) ? *userID : std::string();
    // Without the service there is no board to look the player up in, and the rank is -1.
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
    // The cast is unchecked and holds only while the template builds LeaderboardCellView rows.
    auto* cell = static_cast<LeaderboardCellView*>(scroller.GetCellView(leaderboardCellViewTemplate));
    cell->SetData(listData[static_cast<size_t>(dataIndex)]);
    return cell;
}

}  // namespace bumpfall
