#pragma once

#include <vector>

#include "leaderboard/LeaderboardScrollData.h"
#include "platform/math/Color.h"
#include "platform/ui/RecyclingListView.h"

namespace bumpfall {

class GameObject;
class Image;
class Text;

// One row of the leaderboard: rank (a medal for the top three), flag, name and trophies. The name is
// always shown as plain text.
class LeaderboardCellView : public ListCellView {
public:
    static constexpr int kRankStyleCount = 4;  // 1, 2, 3, and 4 for every other rank and for none

    Text* txtRank = nullptr;
    Text* outlineTextRank = nullptr;  // the text whose outline takes the rank style's colour
    // The rank's outline; the bare "-" of no rank gets a hairline, as a thick one closes it into an "o".
    float rankOutlineWidth = 5;
    static constexpr float kNoRankOutlineWidth = 1.5f;
    Image* imgFlag = nullptr;
    Image* imgOutlineFlag = nullptr;
    Text* txtName = nullptr;
    Text* outlineTextName = nullptr;
    Text* txtTrophy = nullptr;
    GameObject* goEffectSparkling = nullptr;
    // Outline colours of rank styles 1 to 4; with fewer than four no colour is applied.
    std::vector<Color> listColorOutline;
    // Medals of ranks 1, 2 and 3.
    std::vector<GameObject*> listImageTop;
    // The row's card, tinted when the row is the signed-in player's own.
    Image* imgBackground = nullptr;
    Color colorBackground = Color::white;
    Color colorBackgroundLocalUser = Color::white;
    // Largest and smallest name size; a name wider than its box is drawn smaller, down to the minimum.
    int nameFontSize = 48;
    int nameFontSizeMin = 28;

    LeaderboardScrollData data;

    void SetData(const LeaderboardScrollData& rowData);
    void RefreshData();
    // Shows the medal, outline colour and sparkle of rank style 1 to 4.
    void SetActiveTop(int style);
    void RefreshCellView() override { RefreshData(); }
    // A row made before the list was laid out has no width yet: its name is fitted once it has.
    void LateUpdate() override;

private:
    void FitName();

    float fittedWidth = -1;  // the name box's width at the last fit
};

}  // namespace bumpfall
