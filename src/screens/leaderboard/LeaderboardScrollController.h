#pragma once

#include <vector>

#include "leaderboard/LeaderboardScrollData.h"
#include "online/UserScore.h"
#include "platform/core/Component.h"
#include "platform/ui/RecyclingListView.h"

namespace bumpfall {

class AnimatedButton;
class GameObject;
class LeaderboardCellView;
class LeaderboardPanel;

// Feeds the leaderboard's list from the last fetched board and keeps the pinned row of the local
// player, who always appears with the profile's current values. While no board has come it shows a
// loading indicator; a fetch that fails, or no board within timeWaitBoard, gives way to a
// could-not-load message and a retry button; an empty board says that nobody is on it yet.
class LeaderboardScrollController : public Component, public ListViewDataSource {
public:
    static constexpr float cellHeight = 100;    // canvas units
    static constexpr float timeWaitBoard = 10;  // seconds of loading before the board is given up

    LeaderboardPanel* leaderboardPanel = nullptr;
    LeaderboardCellView* localUserCell = nullptr;  // pinned outside the list
    GameObject* goLoading = nullptr;
    GameObject* goLoadFailed = nullptr;  // the could-not-load message, in place of the loading indicator
    GameObject* goNoPlayers = nullptr;   // shown over a board that has no rows
    AnimatedButton* btnRetry = nullptr;  // under the message while it shows
    RecyclingListView* myScroller = nullptr;
    ListCellTemplate leaderboardCellViewTemplate;  // builds a list row (a LeaderboardCellView)
    std::vector<LeaderboardScrollData> listData;

    // The screen became visible: loading indicator until the first board of the run, listen for new
    // boards, show the current one and ask for a refresh.
    void Show();
    // The screen was hidden: stop listening.
    void Hide();

    void SetRankByTrophy();
    // One entry per row, ranked by position; reloads the list at its top.
    void SetListData(const std::vector<UserScore>& rows);
    void SetLocalUserCellView();
    void OnListTopUserByTrophyUpdated(const std::vector<UserScore>& rows);
    void OnListTopUserByTrophyNotUpdated(bool isFaulted);
    // The retry button's action: loading again, with a fetch at once and a fresh wait.
    void RetryLoad();

    int GetNumberOfCells(RecyclingListView& scroller) override;
    float GetCellViewSize(RecyclingListView& scroller, int dataIndex) override;
    ListCellView* GetCellView(RecyclingListView& scroller, int dataIndex, int cellIndex) override;

    void OnDestroy() override;

private:
    enum class BoardState { Loading, Shown, NotLoaded };
    // Shows the indicator, the list (with its empty-board note) or the message with Retry; loading
    // also starts the bounded wait.
    void ShowBoardState(BoardState state);

    int boardListener = 0;
    int noBoardListener = 0;
    BoardState boardState = BoardState::Shown;
    RoutineHandle boardWait;  // while loading: the end of the wait
};

}  // namespace bumpfall
