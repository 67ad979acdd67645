/*
 * Builds the leaderboard popup in code: a card with a title ribbon, a recycled list of rows, the
 * messages that can stand in the list's place, the local player's pinned row and a close button.
 * BuildLeaderboardPanel makes the objects from the root down and hands them to
 * LeaderboardScrollController, the list's data source, and then to LeaderboardPanel, which gets
 * that controller and the close button. BuildCell makes the list's rows and the pinned one alike,
 * so both share one layout. Textures are painted on first use and kept in static pointers. The
 * root has to be inactive before LeaderboardPanel is added to it.
 */
#include "ui/LeaderboardScreen.h"

#include <array>
#include <memory>

#include "layout/FitToParent.h"
#include "leaderboard/LeaderboardCellView.h"
#include "leaderboard/LeaderboardPanel.h"
#include "leaderboard/LeaderboardScrollController.h"
#include "platform/core/GameObject.h"
#include "platform/render/PixelCanvas.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RecyclingListView.h"
#include "platform/ui/Text.h"
#include "ui/LobbyIcons.h"
#include "ui/UiKit.h"
#include "ui/UiMotion.h"
#include "widgets/AnimatedButton.h"

namespace bumpfall {
namespace {

constexpr Vector2 kCardSize{1000, 1700};
// BuildCell places the parts of a row by fixed distances from its left and right edges, so a
// narrower row pushes them together: at 900 the name box ends at 655 and the trophy icon starts at
// 669.
constexpr float kRowWidth = 900;  // canvas units
constexpr float kListHeight = 1000;
// Taken off the height of each list cell, and halved for the padding at the list's ends: 6 above
// the first row and 6 below the last.
constexpr float kRowGap = 12;
constexpr float kRibbonOverhang = 65;  // the title ribbon reaches above the card

// Colours of one medal, layer by layer. The array below is indexed by place counted from 0, so its
// order decides which medal a rank gets.
struct MedalLook {
    Color ribbon, rim, face, shine;
};
// Gold, silver, bronze.
constexpr std::array<MedalLook, 3> kMedals{{
    {Color::FromBytes(235, 80, 90), Color::FromBytes(214, 140, 16), Color::FromBytes(255, 200, 40),
     Color::FromBytes(255, 232, 130)},
    {Color::FromBytes(77, 140, 235), Color::FromBytes(130, 140, 160), Color::FromBytes(200, 208, 222),
     Color::FromBytes(238, 242, 250)},
    {Color::FromBytes(88, 190, 110), Color::FromBytes(150, 82, 36), Color::FromBytes(214, 130, 70),
     Color::FromBytes(240, 180, 130)},
}};
// Outline of the rank, flag and name by rank style: gold, silver, bronze, everyone else.
const std::vector<Color> kRankOutlines{Color::FromBytes(214, 140, 16), Color::FromBytes(120, 130, 150),
                                       Color::FromBytes(160, 90, 40), Color::FromBytes(61, 52, 96)};
constexpr Color kRowColor = Color::white;
constexpr Color kOwnRowColor = Color::FromBytes(255, 226, 178);
// NoBoardCloud repeats these numbers for the border of its slash, so a new tone here does not
// reach that picture by itself.
constexpr Color kListBack = Color::FromBytes(236, 230, 248);
constexpr Color kMuted = Color::FromBytes(140, 128, 170);

// A round medal hanging from a short ribbon, drawn at 128x128 pixels.
std::shared_ptr<Texture> Medal(int place) {
    // One slot for each place, filled the first time that place is asked for. The place must be 0
    // to 2, since it indexes both arrays unchecked. The static pointers hold a reference of their
    // own, so a texture outlives the rows that show it.
    static std::array<std::shared_ptr<Texture>, 3> textures;
    std::shared_ptr<Texture>& texture = textures[static_cast<size_t>(place)];
    if (!texture) {
        const MedalLook& look = kMedals[static_cast<size_t>(place)];
        PixelCanvas c(128, 128);
        // The two strands come first because the disc covers their lower ends: they run down to
        // 56, and the rim starts at 28.
        c.StrokeLine(40, 4, 58, 56, 22, look.ribbon);
        c.StrokeLine(88, 4, 70, 56, 22, look.ribbon);
        c.FillCircle(64, 76, 48, look.rim);
        // The face sits 2 pixels higher than the rim, which leaves 5 pixels of rim at the top and
        // 9 at the bottom and makes the lower edge look thicker.
        c.FillCircle(64, 74, 41, look.face);
        c.StrokeArc(64, 74, 32, 100, 170, 7, look.shine);
        texture = c.ToTexture();
    }
    return texture;
}

// Painted white so that the colour set on the picture decides the tint. The lambda runs once, at
// the first call, and later calls share its texture.
std::shared_ptr<Texture> Star() {
    static const auto texture = [] {
        PixelCanvas c(64, 64);
        c.FillStar(32, 32, 30, 9, 4, Color::white);
        return c.ToTexture();
    }();
    return texture;
}

std::shared_ptr<Texture> SpinnerRing() {
    static const auto texture = [] {
        PixelCanvas c(128, 128);
        // A faint full ring with a bright part painted over it. The bright part is what makes the
        // turning visible, as an even ring looks the same at every angle.
        c.StrokeArc(64, 64, 48, 0, 360, 14, Color(1, 1, 1, 0.25f));
        c.StrokeArc(64, 64, 48, 20, 120, 14, Color::white);
        return c.ToTexture();
    }();
    return texture;
}

// A cloud crossed out: no board came.
std::shared_ptr<Texture> NoBoardCloud() {
    static const auto texture = [] {
        PixelCanvas c(160, 128);
        const Color cloud = Color::white;
        c.FillCircle(58, 70, 30, cloud);
        c.FillCircle(92, 58, 38, cloud);
        c.FillCircle(124, 78, 24, cloud);
        // The bar fills the gaps between the three circles and gives the cloud a flat base.
        c.FillRoundedRect(30, 70, 112, 32, 16, cloud);
        // The wider stroke goes first, so that the narrower red one on top keeps a border of 3
        // pixels on each side.
        c.StrokeLine(44, 24, 116, 112, 12, Color::FromBytes(236, 230, 248));
        c.StrokeLine(44, 24, 116, 112, 6, Color::FromBytes(235, 80, 90));
        return c.ToTexture();
    }();
    return texture;
}

// Three stars twinkling around a medal.
GameObject* Sparkles(GameObject* parent) {
    GameObject* sparkles = UiKit::CreateElement(parent, "Sparkling", {0, 0.5f}, {120, 100}, {70, 0});
    // Offsets from the middle of the sparkle box, which is centred on the same point as the
    // medals, 70 units from the row's left edge.
    constexpr std::array<Vector2, 3> kAt{{{-42, 30}, {44, 22}, {36, -36}}};
    constexpr std::array<float, 3> kSize{40, 30, 24};
    for (size_t i = 0; i < kAt.size(); ++i) {
        Image* star =
            UiKit::CreatePicture(sparkles, "Star", Star(), {0.5f, 0.5f}, {kSize[i], kSize[i]}, kAt[i]);
        star->color = Color::FromBytes(255, 190, 30);
        auto* twinkle = star->gameObject().AddComponent<Twinkle>();
        // Phases of 0, 1/3 and 2/3 start the stars apart, and periods of 1.1, 1.35 and 1.6 keep
        // them from falling into step.
        twinkle->phase = static_cast<float>(i) / 3;
        twinkle->period = 1.1f + 0.25f * static_cast<float>(i);
    }
    return sparkles;
}

// One row: a rounded card with the rank (on a medal for the top three), flag, name and trophies.
LeaderboardCellView* BuildCell(GameObject& parent, const char* name, float height, Color background,
                               Color ownBackground) {
    Image* card = UiKit::CreatePanel(&parent, name, {0.5f, 0.5f}, {kRowWidth, height}, background, 30);
    card->shadowColor = Color(0.16f, 0.1f, 0.3f, 0.18f);
    card->shadowOffset = {0, -6};
    card->shadowSoftness = 12;
    // The row is for display, so it leaves pointer input to what lies around it.
    card->raycastTarget = false;
    GameObject* row = &card->gameObject();
    auto* cell = row->AddComponent<LeaderboardCellView>();
    cell->imgBackground = card;
    // Both colours are stored in the cell view, which can then change the background when a
    // recycled row gets another player.
    cell->colorBackground = background;
    cell->colorBackgroundLocalUser = ownBackground;
    cell->listColorOutline = kRankOutlines;

    // The three medals lie on one spot, and their order in the list is the place, 0 for gold. All
    // are left active here, so it falls to the cell view to show the right one or none.
    for (int place = 0; place < 3; ++place) {
        Image* medal = UiKit::CreatePicture(row, "Top", Medal(place), {0, 0.5f}, {86, 86}, {70, 0});
        cell->listImageTop.push_back(&medal->gameObject());
    }
    cell->goEffectSparkling = Sparkles(row);
    // Centred on the medal's disc and not on its picture: the face is 10 of 128 pixels below the
    // picture's middle, about 6.7 units at a size of 86, hence the 6 down.
    GameObject* rankBox = UiKit::CreateElement(row, "Rank", {0, 0.5f}, {120, height}, {70, -6});
    cell->txtRank = UiKit::CreateLabel(rankBox, "Text", "", 50, Color::white);
    cell->txtRank->wrap = false;
    cell->rankOutlineWidth = 5;
    // The outline is a property of the text itself here, so the rank and its outline are the same
    // object. The name below is set up likewise.
    cell->outlineTextRank = cell->txtRank;

    // Starts with the outline of the last style, the one for ranks without a medal. The flag
    // inside is 12 units narrower and 11 lower, so this panel shows around it as a border.
    cell->imgOutlineFlag = UiKit::CreatePanel(row, "FlagOutline", {0, 0.5f}, {88, 68}, kRankOutlines[3], 12);
    cell->imgOutlineFlag->shadowColor = Color::clear;
    cell->imgOutlineFlag->raycastTarget = false;
    cell->imgOutlineFlag->GetComponent<RectTransform>()->anchoredPosition = {186, 0};
    cell->imgFlag = UiKit::CreatePanel(&cell->imgOutlineFlag->gameObject(), "Flag", {0.5f, 0.5f}, {76, 57},
                                       Color::white, 8);
    cell->imgFlag->shadowColor = Color::clear;
    cell->imgFlag->raycastTarget = false;

    // From right of the flag to a little before the trophy icon.
    GameObject* nameBox = UiKit::CreateElement(row, "Name", {0, 0.5f}, {410, height}, {450, 0});
    cell->txtName = UiKit::CreateLabel(nameBox, "Text", "", 46, UiKit::kInk, TextAnchor::MiddleLeft);
    cell->txtName->wrap = false;
    cell->txtName->outlineWidth = 1.5f;
    cell->outlineTextName = cell->txtName;
    cell->nameFontSize = 46;
    cell->nameFontSizeMin = 20;  // small enough for the longest name of the widest letters

    UiKit::CreatePicture(row, "TrophyIcon", LobbyIcons::Trophy(), {1, 0.5f}, {62, 62}, {-200, 2});
    GameObject* trophyBox = UiKit::CreateElement(row, "Trophy", {1, 0.5f}, {150, height}, {-95, 0});
    cell->txtTrophy = UiKit::CreateLabel(trophyBox, "Text", "", 46, UiKit::kInk, TextAnchor::MiddleRight);
    cell->txtTrophy->wrap = false;
    return cell;
}

// Has the plain shape the list's cell template takes, a parent in and a cell out, so the row's
// height and colours are fixed here. The gap comes off the height because the list spaces its
// cells by the full cellHeight.
ListCellView* BuildListCell(GameObject& parent) {
    return BuildCell(parent, "LeaderboardCell", LeaderboardScrollController::cellHeight - kRowGap, kRowColor,
                     kOwnRowColor);
}

// The spinner and its caption in the middle of the list while no board has arrived.
GameObject* BuildLoading(GameObject* list) {
    // Left active, unlike the failed and empty messages, so the spinner is what shows until the
    // controller changes it.
    GameObject* loading = UiKit::CreateElement(list, "Loading", {0.5f, 0.5f}, {600, 320});
    Image* ring = UiKit::CreatePicture(loading, "Spinner", SpinnerRing(), {0.5f, 0.5f}, {150, 150}, {0, 60});
    ring->color = UiKit::kSecondary;
    ring->gameObject().AddComponent<SpinForever>();
    Text* caption = UiKit::CreateLabel(loading, "Text", "Loading...", 52, kMuted);
    caption->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {600, 80}, {0, -90});
    return loading;
}

// What shows in the list's place when no board came in time.
GameObject* BuildLoadFailed(GameObject* list) {
    GameObject* failed = UiKit::CreateElement(list, "LoadFailed", {0.5f, 0.5f}, {800, 400});
    Image* cloud = UiKit::CreatePicture(failed, "Cloud", NoBoardCloud(), {0.5f, 0.5f}, {200, 160}, {0, 110});
    cloud->color = kMuted;
    Text* title = UiKit::CreateLabel(failed, "Title", "Couldn't load the leaderboard", 50, UiKit::kInk);
    title->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {800, 80}, {0, -20});
    Text* hint = UiKit::CreateLabel(failed, "Hint", "Check your connection and try again.", 40, kMuted);
    hint->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {800, 70}, {0, -95});
    failed->SetActive(false);
    return failed;
}

}  // namespace

LeaderboardPanel* BuildLeaderboardPanel() {
    GameObject* canvas = UiKit::CreateCanvas("LeaderboardCanvas", 25);
    GameObject* root = UiKit::CreateElement(canvas, "LeaderboardPanel", {0.5f, 0.5f}, {0, 0});
    root->GetComponent<RectTransform>()->Stretch();
    root->AddComponent<Image>()->color = UiKit::kDim;
    Animator* animator = root->AddComponent<Animator>();
    animator->controller = UiKit::PopupController();
    // Lets the popup animation play even while game time is stopped.
    animator->ignoreTimeScale = true;
    // "Panel" is what the popup animation scales; the card inside it fits screens wider than portrait.
    GameObject* holder = UiKit::CreateElement(root, "Panel", {0.5f, 0.5f}, {0, 0});
    holder->GetComponent<RectTransform>()->Stretch();
    GameObject* card = &UiKit::CreatePanel(holder, "Card", {0.5f, 0.5f}, kCardSize)->gameObject();
    // The vertical margin includes the part of the ribbon above the card, 20 + 65 = 85, so that
    // fitting the card to a low screen does not cut the ribbon off.
    card->AddComponent<FitToParent>()->margin = {20, 20 + kRibbonOverhang};

    // Title ribbon with a trophy on each side.
    Image* ribbon = UiKit::CreatePanel(card, "Ribbon", {0.5f, 1}, {760, 150}, UiKit::kSecondary, 75);
    // Positions are measured to an element's middle. Half the ribbon's height is 75, so 65 - 75 =
    // -10 puts its top edge 65 above the card.
    ribbon->GetComponent<RectTransform>()->anchoredPosition = {0, kRibbonOverhang - 75};
    Text* title = UiKit::CreateLabel(&ribbon->gameObject(), "Title", "LEADERBOARD", 80, Color::white);
    title->outlineWidth = 6;
    title->outlineColor = Color::FromBytes(40, 90, 170);
    UiKit::CreatePicture(&ribbon->gameObject(), "TrophyLeft", LobbyIcons::Trophy(), {0, 0.5f}, {110, 110},
                         {20, 6});
    UiKit::CreatePicture(&ribbon->gameObject(), "TrophyRight", LobbyIcons::Trophy(), {1, 0.5f}, {110, 110},
                         {-20, 6});
    Text* subtitle = UiKit::CreateLabel(card, "Subtitle", "Top 100 players by trophies", 40, kMuted);
    subtitle->GetComponent<RectTransform>()->Place({0.5f, 1}, {900, 60}, {0, -140});

    // The scrolling top 100 on a tinted well.
    Image* well =
        UiKit::CreatePanel(card, "ListBack", {0.5f, 1}, {kRowWidth + 40, kListHeight + 30}, kListBack, 36);
    well->shadowColor = Color::clear;
    // The well's top edge stays 200 below the card's top whatever the list height: with 1000 the
    // middle is at -200 - 515 = -715.
    well->GetComponent<RectTransform>()->anchoredPosition = {0, -200 - (kListHeight + 30) / 2};
    GameObject* list =
        UiKit::CreateElement(&well->gameObject(), "List", {0.5f, 0.5f}, {kRowWidth + 40, kListHeight});
    auto* scroller = list->AddComponent<RecyclingListView>();
    scroller->paddingTop = kRowGap / 2;
    scroller->paddingBottom = kRowGap / 2;
    auto* controller = list->AddComponent<LeaderboardScrollController>();
    // The controller gets its list and its row maker before it becomes the data source, so the
    // list never holds a source that cannot make cells.
    controller->myScroller = scroller;
    controller->leaderboardCellViewTemplate = {"LeaderboardCell", BuildListCell};
    scroller->dataSource = controller;
    // The three messages hang on the well beside the list, not inside it, so they do not scroll or
    // mix with the recycled rows.
    controller->goLoading = BuildLoading(&well->gameObject());
    controller->goLoadFailed = BuildLoadFailed(&well->gameObject());
    Text* noPlayers =
        UiKit::CreateLabel(&well->gameObject(), "NoPlayers",
                           "No one on the board yet.\nWin trophies to be the first!", 46, kMuted);
    noPlayers->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {800, 200}, {0, 0});
    controller->goNoPlayers = &noPlayers->gameObject();
    controller->goNoPlayers->SetActive(false);

    // The local player's own row, pinned under the list.
    Text* yourRank = UiKit::CreateLabel(card, "YourRank", "YOUR RANK", 40, kMuted);
    yourRank->GetComponent<RectTransform>()->Place({0.5f, 0}, {900, 60}, {0, 415});
    Image* pinnedBack =
        UiKit::CreatePanel(card, "LocalUser", {0.5f, 0}, {kRowWidth + 24, 124}, UiKit::kPrimary, 40);
    pinnedBack->GetComponent<RectTransform>()->anchoredPosition = {0, 315};
    // Both backgrounds are the own-row colour, so the pinned row looks the same whichever of the
    // two the cell view picks. At 900 by 104 it leaves a frame of 12 at the sides and 10 above and
    // below.
    controller->localUserCell =
        BuildCell(pinnedBack->gameObject(), "LocalUserCell", 104, kOwnRowColor, kOwnRowColor);

    AnimatedButton* close = UiKit::CreateButton(card, "Close", "CLOSE", {0.5f, 0}, {440, 140});
    close->GetComponent<RectTransform>()->anchoredPosition = {0, 130};
    UiKit::AnswerBackKey(root, close);

    // Under the message when no board came, so that the close button keeps its place.
    AnimatedButton* retry = UiKit::CreateButton(controller->goLoadFailed, "Retry", "RETRY", {0.5f, 0.5f},
                                                {440, 140}, UiKit::kSecondary);
    retry->GetComponent<RectTransform>()->anchoredPosition = {0, -215};
    // Hidden apart from its parent, so showing the failed message alone does not bring the button;
    // the controller has to activate btnRetry as well.
    retry->gameObject().SetActive(false);
    // The plain pointer is enough, as the button and the controller both live under this root.
    retry->onClick.AddListener([controller] { controller->RetryLoad(); });
    controller->btnRetry = retry;

    // The widgets woke while built; the panel comes hidden, so that it wakes and shows at the first
    // opening, when the list below it is ready to make its cells.
    root->SetActive(false);
    // Added after the root is switched off, so that its waking waits for the first opening and
    // finds the fields below already set.
    auto* panel = root->AddComponent<LeaderboardPanel>();
    panel->leaderboardScrollController = controller;
    panel->btnClose = close;
    // The link runs both ways: the panel holds the controller, and the controller can reach the
    // panel.
    controller->leaderboardPanel = panel;
    return panel;
}

}  // namespace bumpfall
