/*
 * Builds the dialog in which the player picks a country, entirely in code, and connects it to the
 * saved profile. BuildCountryPanel lays out the title, search field, grid and close button, then
 * gives the grid's controller a row builder and callbacks that read and store the country code.
 * BuildRow is that row builder and fills a row with flag buttons from BuildElement. Typed text
 * goes from the search field to the controller, which scrolls the grid.
 */
#include "ui/CountryPicker.h"

#include "countries/CountryElementView.h"
#include "countries/CountryPanel.h"
#include "countries/CountryScrollController.h"
#include "countries/CountryScrollView.h"
#include "flags/CountryNames.h"
#include "online/CountryFlags.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RecyclingListView.h"
#include "platform/ui/Text.h"
#include "progression/UserDataManager.h"
#include "ui/UiKit.h"
#include "widgets/AnimatedButton.h"

namespace bumpfall {
namespace {

constexpr Vector2 kPanelSize{1000, 1500};
constexpr float kGridWidth = 920;                // canvas units
// The 5 has to agree with CountryScrollController::numberOfCellsPerRow, which BuildRow loops over;
// otherwise the buttons would not fill the row exactly. Each one is 184 wide.
constexpr float kElementWidth = kGridWidth / 5;  // one flag button
constexpr float kFlagWidth = 112;                // its height follows at 4:3
// In a row 200 high this puts the centre at 144, which leaves the lower 94 units under the outline
// for the code and the name.
constexpr float kFlagCentre = 0.72f;             // of the row's height
constexpr float kGridHeight = 960;
constexpr Color kNameInk = Color::FromBytes(120, 110, 150);
constexpr Color kOutline = Color::FromBytes(226, 220, 236);
constexpr Color kOutlineSelected = UiKit::kPrimary;

// One flag button: an outlined card holding the flag, the code below it, a tick badge when selected.
CountryElementView* BuildElement(GameObject* row, int column) {
    // Anchored to the row's left edge and centred in its column: column 0 sits at 92, column 4 at
    // 828.
    GameObject* element = UiKit::CreateElement(row, "Country", {0, 0.5f}, {kElementWidth, 200},
                                               {kElementWidth * (static_cast<float>(column) + 0.5f), 0});
    auto* view = element->AddComponent<CountryElementView>();
    view->goContainer = UiKit::CreateElement(element, "Container", {0.5f, 0.5f}, {kElementWidth, 200});
    // 16 units larger than the flag each way, which leaves a border of 8 on every side.
    view->imgOutLineFlag = UiKit::CreatePanel(view->goContainer, "Outline", {0.5f, kFlagCentre},
                                              {kFlagWidth + 16, kFlagWidth * 0.75f + 16}, kOutline, 16);
    view->imgOutLineFlag->shadowColor = Color::clear;
    // The button sits on the outline, so the images and labels built over it are no raycast
    // targets and let the press through.
    view->btnSelect = view->imgOutLineFlag->gameObject().AddComponent<Button>();
    view->imgFlag = UiKit::CreatePanel(&view->imgOutLineFlag->gameObject(), "Flag", {0.5f, 0.5f},
                                       {kFlagWidth, kFlagWidth * 0.75f}, Color::white, 8);
    view->imgFlag->shadowColor = Color::clear;
    view->imgFlag->raycastTarget = false;
    view->txtCountryCode = UiKit::CreateLabel(view->goContainer, "Code", "", 30);
    // Measured from the bottom of the row, the code spans 60 to 94 and the name 0 to 60, so both
    // fit under the outline without overlapping.
    view->txtCountryCode->GetComponent<RectTransform>()->Place({0.5f, 0}, {kElementWidth, 34}, {0, 77});
    view->txtCountryCode->raycastTarget = false;
    // Up to three lines; the longest names shrink to fit them whole.
    view->txtCountryName = UiKit::CreateLabel(view->goContainer, "Name", "", 22, kNameInk);
    view->txtCountryName->GetComponent<RectTransform>()->Place({0.5f, 0}, {kElementWidth - 6, 60}, {0, 30});
    view->txtCountryName->lineSpacing = 0.85f;
    view->txtCountryName->minFontSize = 12;
    view->txtCountryName->raycastTarget = false;
    // A corner radius of half the side makes the badge a circle, and likewise the dot in it.
    Image* badge = UiKit::CreatePanel(view->goContainer, "Selected", {0.5f, kFlagCentre}, {48, 48},
                                      kOutlineSelected, 24);
    // Moves the badge from the flag's centre to its upper right corner: 56 to the right and 46 up,
    // on a flag whose half size is 56 by 42.
    badge->GetComponent<RectTransform>()->anchoredPosition = {kFlagWidth / 2, kFlagWidth * 0.375f + 4};
    badge->raycastTarget = false;
    Image* dot = UiKit::CreatePanel(&badge->gameObject(), "Dot", {0.5f, 0.5f}, {20, 20}, Color::white, 10);
    dot->shadowColor = Color::clear;
    dot->raycastTarget = false;
    view->goSelected = &badge->gameObject();
    // The view gets both outline colours, as the selection changes while the row is in use.
    view->colorUnselect = kOutline;
    view->colorSelected = kOutlineSelected;
    return view;
}

// Used as the template's factory below, so it has to return a row that works for any countries:
// the labels stay empty here and no country is fixed.
ListCellView* BuildRow(GameObject& parent) {
    GameObject* row = UiKit::CreateElement(&parent, "CountryRow", {0.5f, 0.5f}, {kGridWidth, 200});
    auto* view = row->AddComponent<CountryScrollView>();
    for (int column = 0; column < CountryScrollController::numberOfCellsPerRow; ++column) {
        // The list keeps the columns in order from left to right.
        view->listCountryElementView.push_back(BuildElement(row, column));
    }
    return view;
}

}  // namespace

CountryPanel* BuildCountryPanel(GameObject* canvas) {
    UiKit::Dialog dialog = UiKit::CreateDialog(canvas, "CountryPanel", kPanelSize);
    auto* panel = dialog.root->AddComponent<CountryPanel>();

    Text* title = UiKit::CreateLabel(dialog.panel, "Title", "Choose your country", 64);
    title->GetComponent<RectTransform>()->Place({0.5f, 1}, {kGridWidth, 120}, {0, -90});

    // A search field under the title: typing scrolls the grid to the first country that matches.
    Image* searchFace = UiKit::CreatePanel(dialog.panel, "Search", {0.5f, 1}, {kGridWidth, 100},
                                           Color::FromBytes(255, 238, 200), 50);
    searchFace->shadowColor = Color::clear;
    searchFace->GetComponent<RectTransform>()->anchoredPosition = {0, -215};
    UiKit::CreateLabel(&searchFace->gameObject(), "Icon", "\U0001F50D", 44, kNameInk)
        ->GetComponent<RectTransform>()
        ->Place({0, 0.5f}, {80, 80}, {60, 0});
    // Starts 10 units right of the icon: the icon spans 20 to 100 of the field's width, the text
    // 110 to 830.
    GameObject* searchBox = UiKit::CreateElement(&searchFace->gameObject(), "Text", {0.5f, 0.5f},
                                                 {kGridWidth - 200, 90}, {10, 0});
    auto* search = searchFace->gameObject().AddComponent<InputField>();
    search->textComponent =
        UiKit::CreateLabel(searchBox, "Value", "", 44, UiKit::kInk, TextAnchor::MiddleLeft);
    // Keeps the entry on one line; a long one shrinks from 44 down to 28 instead of wrapping out
    // of the field.
    search->textComponent->wrap = false;
    search->textComponent->minFontSize = 28;
    search->placeholder = UiKit::CreateLabel(searchBox, "Placeholder", "Search a country", 44,
                                             Color(0.24f, 0.2f, 0.38f, 0.4f), TextAnchor::MiddleLeft);
    search->characterLimit = 40;
    UiKit::AddCaret(*search, 56);

    // Fits between the search field and the close button: measured from the panel's middle, the
    // grid spans 465 down to -495, the field ends at 485 and the button starts at -570.
    GameObject* grid =
        UiKit::CreateElement(dialog.panel, "Grid", {0.5f, 0.5f}, {kGridWidth, kGridHeight}, {0, -15});
    auto* scroller = grid->AddComponent<RecyclingListView>();
    auto* controller = grid->AddComponent<CountryScrollController>();
    // Panel and controller refer to each other; the other direction is set further down, once the
    // controller exists.
    controller->countryPanel = panel;
    controller->myScroller = scroller;
    controller->countryScrollViewTemplate = {"CountryRow", BuildRow};
    // Set after the template, so the controller can already build rows when the list gets it as
    // its data source.
    scroller->dataSource = controller;
    // Looks the manager up on every call instead of capturing it, so the dialog can be built
    // before there is one. Until then the default country code is used.
    controller->profileCountryCode = [] {
        return UserDataManager::Instance != nullptr ? UserDataManager::Instance->userData.CountryCode
                                                    : std::string(CountryFlags::countryCodeDefault);
    };
    controller->countryName = [](const std::string& code) { return CountryName(code); };
    controller->searchField = search;
    // The listener holds a plain pointer to the controller; both the field and the controller's
    // grid are children of the dialog's panel.
    search->onValueChanged.AddListener(
        [controller](const std::string& text) { controller->ScrollToFirstMatch(text); });
    // Passes only the country code, as the last argument, and leaves the others empty. Without a
    // manager the choice is not stored.
    controller->updateProfileCountryCode = [](const std::string& code) {
        if (UserDataManager::Instance != nullptr) {
            UserDataManager::Instance->UpdateUserData(std::nullopt, {}, {}, {}, code);
        }
    };

    panel->countryScrollController = controller;
    panel->btnClose = UiKit::CreateButton(dialog.panel, "Close", "CLOSE", {0.5f, 0}, {420, 140});
    panel->btnClose->GetComponent<RectTransform>()->anchoredPosition = {0, 110};
    // The back key is given the same button, so both ways out of the dialog go through btnClose.
    UiKit::AnswerBackKey(dialog.root, panel->btnClose);
    return panel;
}

}  // namespace bumpfall
