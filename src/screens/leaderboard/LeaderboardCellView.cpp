/*
 * Fills one leaderboard row from its data and fits the player's name into its box. SetData stores
 * a copy and RefreshData redraws from it, so a refresh needs no new data. The rank is reduced to a
 * style that drives medal, outline colours and sparkle, and LateUpdate fits the name again when
 * the box changes width.
 */
#include "leaderboard/LeaderboardCellView.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "online/CountryFlags.h"
#include "online/LeaderboardController.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace bumpfall {

void LeaderboardCellView::SetData(const LeaderboardScrollData& rowData) {
    data = rowData;
    RefreshData();
}

void LeaderboardCellView::RefreshData() {
    // Ranks 1 to 3 keep their own style and rank 17 becomes 4; a rank of 0 or below, meaning no
    // rank, also becomes 4.
    const int style = data.rank <= 0 ? kRankStyleCount : std::min(data.rank, kRankStyleCount);
    if (txtRank != nullptr) {
        txtRank->text = data.rank <= 0 ? "-" : std::to_string(data.rank);
        txtRank->outlineWidth = data.rank <= 0 ? kNoRankOutlineWidth : rankOutlineWidth;
    }
    SetActiveTop(style);
    if (txtName != nullptr) {
        txtName->richText = false;  // names are typed by players
        txtName->text = data.userScore.Username;
        FitName();
    }
    if (txtTrophy != nullptr) {
        txtTrophy->text = std::to_string(data.userScore.Trophy);
    }
    if (imgFlag != nullptr) {
        CountryFlags::ApplyFlagToImage(imgFlag, CountryFlags::GetFlag(data.userScore.CountryCode));
    }
    if (imgBackground != nullptr) {
        std::optional<std::string> userID;
        // GetUserId must come first: userID is dereferenced only when it reports success.
        const bool own = LeaderboardController::GetUserId(userID) && data.userScore.UserID == *userID;
        imgBackground->color = own ? colorBackgroundLocalUser : colorBackground;
    }
}

void LeaderboardCellView::SetActiveTop(int style) {
    for (size_t i = 0; i < listImageTop.size(); ++i) {
        if (listImageTop[i] != nullptr) {
            // Entry 0 is the medal of style 1. Inactive medals are switched off explicitly because
            // a reused row may still show another rank's.
            listImageTop[i]->SetActive(style == static_cast<int>(i) + 1);
        }
    }
    if (listColorOutline.size() >= static_cast<size_t>(kRankStyleCount) && style >= 1 &&
        style <= kRankStyleCount) {
        const Color outline = listColorOutline[static_cast<size_t>(style - 1)];
        if (outlineTextRank != nullptr) {
            outlineTextRank->outlineColor = outline;
        }
        if (imgOutlineFlag != nullptr) {
            imgOutlineFlag->color = outline;
        }
        if (outlineTextName != nullptr) {
            outlineTextName->outlineColor = outline;
        }
    }
    if (goEffectSparkling != nullptr) {
        goEffectSparkling->SetActive(style >= 1 && style <= 3);
    }
}

void LeaderboardCellView::LateUpdate() {
    // fittedWidth starts at -1, which no laid-out box has, so the first pass fits the name; after
    // that a steady width costs one comparison.
    if (txtName != nullptr && txtName->rectTransform().rect().width != fittedWidth) {
        FitName();
    }
}

void LeaderboardCellView::FitName() {
    // Back to full size before measuring, as the preferred width depends on the font size and the
    // row may still carry a shrunken one.
    txtName->fontSize = nameFontSize;
    const float room = txtName->rectTransform().rect().width;
    fittedWidth = room;
    const float needed = txtName->preferredWidth();
    if (room > 0 && needed > room) {
        // With size 48, a room of 300 and a needed width of 400 this gives 36; a needed width of
        // 600 gives 24, which is raised to the minimum of 28.
        const auto shrunk = static_cast<int>(std::floor(static_cast<float>(nameFontSize) * room / needed));
        txtName->fontSize = std::max(nameFontSizeMin, shrunk);
        // Widths do not scale exactly with the size (hinting, pixel rounding): step down until it fits.
        while (txtName->fontSize > nameFontSizeMin && txtName->preferredWidth() > room) {
            --txtName->fontSize;
        }
    }
}

}  // namespace bumpfall
