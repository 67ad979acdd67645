#pragma once

#include <vector>

#include "online/LeaderboardScrollData.h"
#include "online/UserScore.h"
#include "platform/core/Component.h"
#include "platform/ui/RecyclingListView.h"

namespace bumpfall {

class GameObject;
class LeaderboardCellView;
class LeaderboardPanel;

// Feeds the leaderboard's list from the last fetched board and keeps the pinned row of the local
// player, who always appears with the profile's current values.
class LeaderboardScrollController : public Component, public ListViewDataSource {
public:
    static constexpr float cellHeight = 100;  // canvas units

    LeaderboardPanel* leaderboardPanel = nullptr;
    LeaderboardCellView* localUserCell = nullptr;  // pinned outside the list
    GameObject* goLoading = nullptr;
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

    int GetNumberOfCells(RecyclingListView& scroller) override;
    float GetCellViewSize(RecyclingListView& scroller, int dataIndex) override;
    ListCellView* GetCellView(RecyclingListView& scroller, int dataIndex, int cellIndex) override;

    void OnDestroy() override;

private:
    int boardListener = 0;
};

}  // namespace bumpfall
