/*
 * Builds the inventory screen and connects it to its controller: a lower part with the tabs, the
 * item list, the buy buttons and the rarity marks, and an upper part where a 3D cat is shown. The
 * controller is created first and its fields are filled as the parts are made. The list gets
 * builder functions instead of finished rows, and these make blank cells that carry no item. The
 * cat's stage stands under the camera's transform, not under the screen's root, so the two are
 * hidden separately here and the controller holds a pointer to the stage. ScreenSplit is added
 * last, because it needs both parts.
 */
#include "ui/InventoryScreen.h"

#include <array>
#include <string>

#include "inventory/InventoryCellView.h"
#include "inventory/InventoryCellViewElement.h"
#include "inventory/InventoryController.h"
#include "inventory/InventoryScrollController.h"
#include "inventory/RotateShowCase.h"
#include "layout/ScreenSplit.h"
#include "looks/ArenaLook.h"
#include "looks/FighterModel.h"
#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RecyclingListView.h"
#include "platform/ui/Text.h"
#include "ui/InventoryIcons.h"
#include "ui/LobbyIcons.h"
#include "ui/ShowcaseFit.h"
#include "ui/UiKit.h"
#include "widgets/AnimatedButton.h"

namespace bumpfall {
namespace {

constexpr float kListWidth = 960;  // canvas units, at the reference width; the list takes the screen's width
constexpr float kElementWidth = 230;
constexpr float kCardSize = 204;
constexpr Color kLockedShade{0.16f, 0.1f, 0.3f, 0.35f};
constexpr Color kGoldText = Color::FromBytes(255, 214, 64);
constexpr Color kSheet = Color::FromBytes(250, 246, 255);
// At the reference height of 1920 this gives a share of 840 / 1920 = 0.4375.
constexpr float kSheetHeight = 840;  // the tabs and the list, from the bottom, at the reference height
// The sheet keeps its share of the screen's height, so that a short screen leaves the cat room to show.
constexpr float kSheetShare = kSheetHeight / 1920;
constexpr float kSheetListTop = 204;  // the tabs, above the list
constexpr float kSheetListBottom = 16;
// Short, wide screens give the sheet more than its share: room for the header and two whole rows.
constexpr float kSheetMinHeight = kSheetListTop + kSheetListBottom + InventoryScrollController::kHeaderSize +
                                  2 * InventoryScrollController::kRowSize;
// The offsets from here to kPreviewBottom build on one another: buttons at 85, marks at 213,
// preview from 243, measured from the sheet's top edge. Moving the buttons moves the other two
// with them.
constexpr float kButtonsY = 85;                // above the sheet
constexpr float kMarkY = kButtonsY + 128;      // above the sheet
constexpr float kPreviewBottom = kMarkY + 30;  // the preview's area ends above the rarity mark
constexpr float kPreviewTop = 300;             // and below the top bar and the pet bonus box

// Stretched across its parent's width less `margin`, `height` tall, anchored at the bottom (y 0) or top (1).
void StretchWide(RectTransform& rect, float y, float height, float margin, float offset) {
    // With the anchors on the parent's left and right edges, sizeDelta.x is added to the parent's
    // width, so -margin takes half the margin off each side. The pivot shares the anchor's y, so
    // the strip grows up from the bottom edge, down from the top edge, or both ways from the
    // middle when y is 0.5. The tabs pass 1, 190, 40 and -15: 20 units in from each side and 15
    // below the sheet's top.
    rect.anchorMin = {0, y};
    rect.anchorMax = {1, y};
    rect.pivot = {0.5f, y};
    rect.sizeDelta = {-margin, height};
    rect.anchoredPosition = {0, offset};
}

// The name and colour of one rarity mark. The marks are built in the order of kRarities, which
// therefore sets the indices of the controller's listMarkRarelity; keep it in step with the cards
// in InventoryIcons::RarityCard.
struct RarityLook {
    const char* name;
    Color color;
};
constexpr std::array<RarityLook, 4> kRarities = {{
    {"COMMON", Color::FromBytes(150, 164, 190)},
    {"RARE", Color::FromBytes(60, 140, 235)},
    {"EPIC", Color::FromBytes(140, 80, 230)},
    {"LEGENDARY", Color::FromBytes(245, 140, 20)},
}};
// Indexed by the number of the SkinType, as are the tab pictures and tabButtons below, so all of
// them must follow the enum's order. A type added without a caption would leave a null pointer
// here.
constexpr std::array<const char*, kSkinTypeCount> kTabCaptions = {"Skin", "Face",  "Nose",
                                                                  "Hat",  "Scarf", "Pet"};

// Wrapping is turned off so that a price or caption stays on one line however narrow its box is.
Text* OutlinedLabel(GameObject* parent, const char* name, const std::string& text, int size, Color color,
                    Color outline = UiKit::kInk) {
    Text* label = UiKit::CreateLabel(parent, name, text, size, color);
    label->outlineWidth = 4;
    label->outlineColor = outline;
    label->wrap = false;
    return label;
}

// Builds one blank cell: the picture is null and the price empty, because the cell belongs to a
// recycled row and is not tied to an item.
InventoryCellViewElement* BuildElement(GameObject* row, int column) {
    // Centres the cell in its equal share of the row. Being a fraction and not a distance, it
    // spreads the cells out when the row is wider than kListWidth.
    const float place =
        (static_cast<float>(column) + 0.5f) / InventoryScrollController::numberOfCellsPerColumn;
    GameObject* element = UiKit::CreateElement(row, "Element", {place, 0.5f}, {kElementWidth, 230});
    auto* view = element->AddComponent<InventoryCellViewElement>();
    // Everything visible goes under this child, so hiding it leaves the object that carries the
    // view active.
    view->goContainer = UiKit::CreateElement(element, "Container", {0.5f, 0.5f}, {kElementWidth, 230});
    // Made before the card and so drawn behind it. It is 22 units larger, which shows as an 11
    // unit frame around the card, and at 226 it still fits the cell's 230.
    Image* outline = UiKit::CreatePanel(view->goContainer, "OutLine", {0.5f, 0.5f},
                                        {kCardSize + 22, kCardSize + 22}, UiKit::kPrimary, 36);
    outline->shadowColor = Color::clear;
    outline->raycastTarget = false;
    view->goOutLine = &outline->gameObject();
    view->imgBgRarelity = UiKit::CreatePanel(view->goContainer, "BgRarelity", {0.5f, 0.5f},
                                             {kCardSize, kCardSize}, Color::white, 28);
    view->imgBgRarelity->shadowOffset = {0, -8};
    view->imgBgRarelity->shadowSoftness = 18;
    // The list is indexed by rarity number. RarityCard returns shared textures, so more cells do
    // not mean more pictures.
    for (int rarity = 0; rarity < 4; ++rarity) {
        view->listSpRarelity.push_back(InventoryIcons::RarityCard(static_cast<SkinRarity>(rarity)));
    }
    // The button sits on the card itself. The shade and the price tag that cover it have
    // raycastTarget off, so that a press on a locked item still reaches the button.
    view->btnItem = view->imgBgRarelity->gameObject().AddComponent<Button>();
    GameObject* card = &view->imgBgRarelity->gameObject();
    view->imgItem = UiKit::CreatePicture(card, "Item", nullptr, {0.5f, 0.5f}, {170, 170});
    view->spEmpty = InventoryIcons::Empty();
    Image* locked =
        UiKit::CreatePanel(card, "MarkLocked", {0.5f, 0.5f}, {kCardSize, kCardSize}, kLockedShade, 28);
    locked->shadowColor = Color::clear;
    locked->raycastTarget = false;
    // The padlock and the price tag are children of this shade, so switching it shows or hides all
    // three together. The tick of the worn item hangs from the card and is switched on its own.
    view->goMarkLocked = &locked->gameObject();
    Image* lock = UiKit::CreatePicture(view->goMarkLocked, "Lock", InventoryIcons::Lock(), {1, 1}, {78, 78},
                                       {-36, -36});
    view->animLock = lock->gameObject().AddComponent<Animator>();
    view->animLock->controller = UiKit::ShakeController();
    Image* tag = UiKit::CreatePanel(view->goMarkLocked, "Price", {0.5f, 0}, {150, 50},
                                    Color(0.16f, 0.1f, 0.3f, 0.75f), 25);
    tag->GetComponent<RectTransform>()->anchoredPosition = {0, 34};
    tag->shadowColor = Color::clear;
    tag->raycastTarget = false;
    UiKit::CreatePicture(&tag->gameObject(), "Coin", LobbyIcons::Coin(), {0, 0.5f}, {40, 40}, {26, 0});
    GameObject* priceBox = UiKit::CreateElement(&tag->gameObject(), "Text", {0, 0.5f}, {100, 46}, {92, 0});
    view->txtPrice = OutlinedLabel(priceBox, "Value", "", 32, kGoldText);
    view->txtPrice->outlineWidth = 3;
    view->goMarkUsed =
        &UiKit::CreatePicture(card, "MarkUsed", InventoryIcons::Tick(), {1, 1}, {70, 70}, {-30, -30})
             ->gameObject();
    return view;
}

// Creates a row with a cell in every column, so no entry of cellViews is left unset whatever
// number of items the row has to show.
ListCellView* BuildRow(GameObject& parent) {
    GameObject* row = UiKit::CreateElement(&parent, "[RowCell]", {0.5f, 0.5f}, {kListWidth, 230});
    auto* view = row->AddComponent<InventoryCellViewRow>();
    for (int column = 0; column < InventoryScrollController::numberOfCellsPerColumn; ++column) {
        view->cellViews[static_cast<size_t>(column)] = BuildElement(row, column);
    }
    return view;
}

// A coloured pill on a thin line across the list. It stretches over its parent, so two titles in
// one header lie on top of each other.
GameObject* SectionTitle(GameObject* parent, const char* name, const char* caption, Color color) {
    GameObject* title = UiKit::CreateElement(parent, name, {0.5f, 0.5f}, {kListWidth, 90});
    title->GetComponent<RectTransform>()->Stretch();
    Image* line = UiKit::CreatePanel(title, "Line", {0.5f, 0.5f}, {kListWidth - 40, 6}, color, 3);
    // Replaces the fixed width given above with the header's real width less 40, so the line
    // follows wide screens. At the reference width both come to 920.
    StretchWide(*line->GetComponent<RectTransform>(), 0.5f, 6, 40, 0);
    line->shadowColor = Color::clear;
    // Fades the line alone; the pill is a separate image and keeps the full colour.
    line->color.a = 0.35f;
    Image* pill = UiKit::CreatePanel(title, "Pill", {0.5f, 0.5f}, {380, 70}, color, 35);
    pill->shadowOffset = {0, -6};
    pill->shadowSoftness = 14;
    OutlinedLabel(&pill->gameObject(), "Text", caption, 40, Color::white,
                  Color(color.r * 0.6f, color.g * 0.6f, color.b * 0.6f, 1));
    return title;
}

// One header holds both titles in the same place, so a single template serves both sections of the
// list and the view has a pointer to each title to choose between them.
ListCellView* BuildHeader(GameObject& parent) {
    GameObject* header = UiKit::CreateElement(&parent, "[Header]", {0.5f, 0.5f}, {kListWidth, 90});
    auto* view = header->AddComponent<InventoryCellViewHeader>();
    view->goOwned = SectionTitle(header, "Owned", "OWNED", UiKit::kPositive);
    view->goClaim = SectionTitle(header, "Claim", "TO CLAIM", UiKit::kPrimary);
    return view;
}

// Has no picture of its own; it is an empty block at the end of the list.
ListCellView* BuildFooter(GameObject& parent) {
    GameObject* footer = UiKit::CreateElement(&parent, "[Footer]", {0.5f, 0.5f}, {kListWidth, 50});
    return footer->AddComponent<InventoryCellViewFooter>();
}

// A pill button with an icon at its left and a caption; returns the button and its caption.
AnimatedButton* PriceButton(GameObject* parent, const char* name, std::shared_ptr<Texture> icon, Color color,
                            Vector2 position, Text*& caption) {
    // The button's own text stays empty because the caption needs a box of its own to the right of
    // the icon. The anchor is the parent's top edge, so a positive y in `position` puts the button
    // above the sheet.
    AnimatedButton* button = UiKit::CreateButton(parent, name, "", {0.5f, 1}, {360, 140}, color);
    button->GetComponent<RectTransform>()->anchoredPosition = position;
    UiKit::CreatePicture(&button->gameObject(), "Icon", std::move(icon), {0, 0.5f}, {96, 96}, {78, 0});
    GameObject* box = UiKit::CreateElement(&button->gameObject(), "Caption", {0, 0.5f}, {220, 110}, {232, 0});
    // Written through the reference straight into the caller's pointer, so the caller may use that
    // pointer only after this function returns.
    caption = OutlinedLabel(box, "Text", "", 60, Color::white,
                            Color(color.r * 0.55f, color.g * 0.55f, color.b * 0.55f, 1));
    return button;
}

// Builds the cat and its stand in front of the camera. `showcaseParent` must carry the Camera
// component, since both ShowcaseFit and RotateShowCase take theirs from it. `area` is kept as a
// pointer, so it has to live as long as the stage.
void BuildStage(Transform& showcaseParent, RectTransform& area, InventoryController& controller) {
    GameObject* stage = GameObject::Create("InventoryShowcase");
    stage->transform().SetParent(&showcaseParent, false);
    auto* fit = stage->AddComponent<ShowcaseFit>();
    fit->cam = showcaseParent.gameObject().GetComponent<Camera>();
    fit->area = &area;
    GameObject* disc = GameObject::Create("Stand");
    disc->transform().SetParent(&stage->transform(), false);
    // The stand lies one model radius below the stage's origin, where the cat is built, and the
    // scale flattens it to 0.12 of its height.
    disc->transform().SetLocalPosition({0, -FighterModel::kRadius, 0});
    disc->transform().SetLocalScale({1, 0.12f, 1});
    disc->AddComponent<MeshFilter>(ArenaLook::PlatformMesh(ArenaLook::Disc(0.85f)));
    disc->AddComponent<MeshRenderer>(ArenaLook::FloorMaterials()[1]);
    GameObject* preview = FighterModel::Build(&stage->transform());
    preview->name = "InventoryPreview";
    preview->AddComponent<RotateShowCase>()->cam = showcaseParent.gameObject().GetComponent<Camera>();
    // The screen faces the model to the camera; the stand turns it a little towards the light.
    stage->transform().SetLocalRotation(Quaternion::Euler(18, 160, 0));
    stage->SetActive(false);
    // Hiding the screen's root does not hide the stage, which has a different parent, so the
    // controller needs this pointer to switch it.
    controller.goShowcase = stage;
    controller.goPlayerPreview = preview;
}

}  // namespace

// The order matters in three places: the controller comes before the parts that are stored in it,
// the preview area before the stage that is fitted to it, and the split after both parts it
// divides.
InventoryController* BuildInventoryScreen(Transform& showcaseParent) {
    // Under the lobby canvas, whose coin counter stays in view over the screen.
    GameObject* canvas = UiKit::CreateCanvas("InventoryCanvas", 8);
    GameObject* root = UiKit::CreateElement(canvas, "InventoryController", {0.5f, 0.5f}, {0, 0});
    root->GetComponent<RectTransform>()->Stretch();
    auto* controller = root->AddComponent<InventoryController>();

    controller->btnBack =
        UiKit::CreateButton(root, "BtnBack", "\u25C0", {0, 1}, {130, 130}, UiKit::kSecondary);
    controller->btnBack->GetComponent<RectTransform>()->anchoredPosition = {110, -100};
    UiKit::AnswerBackKey(root, controller->btnBack);
    GameObject* titleBox = UiKit::CreateElement(root, "Title", {0, 1}, {360, 120}, {380, -100});
    OutlinedLabel(titleBox, "Text", "ITEMS", 76, Color::white)->alignment = TextAnchor::MiddleLeft;

    // The lower part of the screen: the sheet, and the marks and buttons just above it.
    GameObject* lower = UiKit::CreateElement(root, "Lower", {0.5f, 0}, {0, 0});
    // Covers the full width and the bottom 0.4375 of the height, with nothing added by sizeDelta.
    // The marks and buttons hang from its top edge, so they move along when ScreenSplit gives it
    // another height.
    RectTransform& lowerRect = *lower->GetComponent<RectTransform>();
    lowerRect.anchorMin = {0, 0};
    lowerRect.anchorMax = {1, kSheetShare};
    lowerRect.pivot = {0.5f, 0};
    lowerRect.sizeDelta = {0, 0};

    // Rarity marks under the stand.
    for (const RarityLook& rarity : kRarities) {
        // One mark for each rarity, all in the same place and all hidden, so that showing one is a
        // matter of picking its index in listMarkRarelity.
        Image* mark = UiKit::CreatePanel(lower, std::string("Mark") + rarity.name, {0.5f, 1}, {330, 76},
                                         rarity.color, 38);
        mark->GetComponent<RectTransform>()->Place({0.5f, 1}, {330, 76}, {0, kMarkY});
        mark->raycastTarget = false;
        OutlinedLabel(&mark->gameObject(), "Text", rarity.name, 42, Color::white,
                      Color(rarity.color.r * 0.55f, rarity.color.g * 0.55f, rarity.color.b * 0.55f, 1));
        mark->gameObject().SetActive(false);
        controller->listMarkRarelity.push_back(&mark->gameObject());
    }

    // The pet bonus box, above the preview.
    Image* infor =
        UiKit::CreatePanel(root, "Infor", {0.5f, 1}, {560, 190}, Color(0.16f, 0.1f, 0.3f, 0.72f), 32);
    infor->GetComponent<RectTransform>()->anchoredPosition = {0, -262};
    infor->raycastTarget = false;
    GameObject* inforText = UiKit::CreateElement(&infor->gameObject(), "Text", {0.5f, 0.5f}, {520, 170});
    controller->txtInfor =
        UiKit::CreateLabel(inforText, "Value", "", 34, Color::white, TextAnchor::MiddleCenter, true);
    controller->goInfor = &infor->gameObject();
    controller->goInfor->SetActive(false);

    // The two buttons stand 390 units apart and are 360 wide, which leaves a gap of 30 between
    // them.
    controller->btnBuyCoin = PriceButton(lower, "BtnBuyCoin", LobbyIcons::Coin(), UiKit::kPrimary,
                                         {-195, kButtonsY}, controller->txtCoin);
    controller->txtCoin->color = kGoldText;
    controller->btnBuyAds = PriceButton(lower, "BtnBuyAds", LobbyIcons::Video(), UiKit::kPositive,
                                        {195, kButtonsY}, controller->txtAds);
    // Starts with neither button offered. It has to follow the assignments above, which give the
    // controller the buttons.
    controller->SetActiveButtonBuy(false, false);

    // The sheet with the tabs and the list, over the lower part of the screen.
    Image* sheet = UiKit::CreatePanel(lower, "Sheet", {0.5f, 0}, {1060, kSheetHeight}, kSheet, 56);
    // Stretching replaces the size passed to CreatePanel; the -20 set after it leaves 10 units
    // free at each side.
    sheet->GetComponent<RectTransform>()->Stretch();
    sheet->GetComponent<RectTransform>()->sizeDelta = {-20, 0};
    GameObject* tabs = UiKit::CreateElement(&sheet->gameObject(), "Tabs", {0.5f, 1}, {1020, 190});
    StretchWide(*tabs->GetComponent<RectTransform>(), 1, 190, 40, -15);
    // Addresses of the controller's button fields by slot number, so that the loop below can fill
    // them. The order must be that of SkinType, or a tab would show one slot's symbol and be
    // stored as another's button.
    AnimatedButton** tabButtons[kSkinTypeCount] = {&controller->btnSkin,  &controller->btnFace,
                                                   &controller->btnNose,  &controller->btnHat,
                                                   &controller->btnScarf, &controller->btnPet};
    for (int slot = 0; slot < kSkinTypeCount; ++slot) {
        const auto type = static_cast<SkinType>(slot);
        // Both lists grow by one picture per slot, so the index in them is the number of the
        // SkinType.
        controller->listBtnSpActive.push_back(InventoryIcons::Tab(type, true));
        controller->listBtnSpInactive.push_back(InventoryIcons::Tab(type, false));
        // The middle of the slot's equal share of the width: 0.083 for the first of the six tabs
        // and 0.917 for the last.
        const float x = (static_cast<float>(slot) + 0.5f) / kSkinTypeCount;
        GameObject* tab =
            UiKit::CreateElement(tabs, kTabCaptions[static_cast<size_t>(slot)], {x, 1}, {156, 136}, {0, -70});
        Image* face = tab->AddComponent<Image>();
        // The picture just added for this slot, so every tab starts out unselected.
        face->sprite = controller->listBtnSpInactive.back();
        *tabButtons[slot] = tab->AddComponent<AnimatedButton>();
        // The caption is a sibling of the tab and not its child, so whatever moves or scales the
        // button leaves the text still.
        GameObject* caption =
            UiKit::CreateElement(tabs, std::string(kTabCaptions[static_cast<size_t>(slot)]) + "Caption",
                                 {x, 1}, {160, 44}, {0, -164});
        UiKit::CreateLabel(caption, "Text", kTabCaptions[static_cast<size_t>(slot)], 32, UiKit::kInk);
    }

    GameObject* list = UiKit::CreateElement(&sheet->gameObject(), "ScrollView", {0.5f, 0}, {kListWidth, 620});
    RectTransform& listRect = *list->GetComponent<RectTransform>();
    listRect.Stretch();
    // Keeps 204 units free above the list and 16 below. The unequal gaps shift its centre by (16 -
    // 204) / 2 = -94: in a sheet 840 high the list is 620 high and runs from 16 to 636.
    listRect.sizeDelta = {-60, -(kSheetListTop + kSheetListBottom)};
    listRect.anchoredPosition = {0, (kSheetListBottom - kSheetListTop) / 2};
    auto* scroller = list->AddComponent<RecyclingListView>();
    auto* scroll = list->AddComponent<InventoryScrollController>();
    // The scroll controller and the inventory controller point to each other, and the list view is
    // handed over as a third part; all of it is set while the screen is still being built.
    scroll->inventoryController = controller;
    scroll->myScroller = scroller;
    // Each template pairs a name with the function that builds such a cell, so the list can make
    // as many as it needs.
    scroll->headerTemplate = {"Header", BuildHeader};
    scroll->rowTemplate = {"Row", BuildRow};
    scroll->footerTemplate = {"Footer", BuildFooter};
    controller->inventoryScrollController = scroll;

    RectTransform* area =
        UiKit::CreateElement(root, "PreviewArea", {0.5f, 0.5f}, {0, 0})->GetComponent<RectTransform>();
    area->Stretch();
    // Set after Stretch, which would otherwise put the lower anchor back to the bottom of the
    // screen. From here the area begins where the lower part ends.
    area->anchorMin = {0, kSheetShare};
    // The same sum as for the list: at the reference height the upper part is 1080 high, so the
    // area is 1080 - 543 = 537 high and runs from 243 above the sheet to 300 below the top.
    area->sizeDelta = {0, -(kPreviewBottom + kPreviewTop)};
    area->anchoredPosition = {0, (kPreviewBottom - kPreviewTop) / 2};
    BuildStage(showcaseParent, *area, *controller);
    auto* split = root->AddComponent<ScreenSplit>();
    // The two rects meet at one border, so the split gets both, along with the share they were
    // built with and the least height of the lower part. A new share has to go through kSheetShare
    // to reach the anchors and the split alike.
    split->lower = &lowerRect;
    split->upper = area;
    split->share = kSheetShare;
    split->minLower = kSheetMinHeight;
    root->SetActive(false);
    return controller;
}

}  // namespace bumpfall
