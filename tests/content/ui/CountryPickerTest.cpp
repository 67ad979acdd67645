/*
 * Drives the country picker through its controller, list and buttons, and checks what it shows,
 * selects and stores. PickerScene builds the panel on a UI test scene and answers the controller's
 * profile callbacks from its own fields, so the tests built on it need no real profile. Showing
 * the panel does not fill the grid at once, so frames must run before entries or rows are read.
 * The last test uses the profile fixture instead, to follow a choice into the stored data and out
 * again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "countries/CountryElementView.h"
#include "countries/CountryPanel.h"
#include "countries/CountryScrollController.h"
#include "countries/CountryScrollView.h"
#include "flags/FlagSprites.h"
#include "online/CountryFlags.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RecyclingListView.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTestScene.h"
#include "services/progression/ProfileFixture.h"
#include "ui/CountryPicker.h"
#include "ui/UiKit.h"
#include "widgets/AnimatedButton.h"

namespace bumpfall {
namespace {

// The picker dialog on a 540x960 screen, bound to a stand-in profile country.
struct PickerScene : testing_ui::UiTestScene {
    PickerScene() {
        CountryFlags::LoadFlags(FlagSprites());
        panel = BuildCountryPanel(root);
        controller = panel->countryScrollController;
        // The two callbacks share profileCode, so a choice is what the controller reads the next
        // time it asks. They capture this, so the scene must outlive their use.
        controller->profileCountryCode = [this] { return profileCode; };
        controller->updateProfileCountryCode = [this](const std::string& code) {
            chosen.push_back(code);
            profileCode = code;
        };
    }
    void Show() {
        panel->gameObject().SetActive(true);
        Frames(12);  // past the 0.1 s rebuild delay
    }
    // Collects every selected code instead of stopping at the first, so that a second selected
    // flag or none at all shows up in a comparison.
    std::vector<std::string> Selected() const {
        std::vector<std::string> codes;
        for (const CountryScrollData& entry : controller->listCountryScrollData) {
            if (entry.isSelected) {
                codes.push_back(entry.countryCode);
            }
        }
        return codes;
    }
    // The list keeps cells only for the rows it currently shows and reuses them, so this returns
    // null for a row out of view. Scroll to a row before asking for it, and ask again after
    // scrolling. The cast relies on this grid's cells being CountryScrollView.
    CountryScrollView* Row(int dataIndex) const {
        for (ListCellView* cell : controller->myScroller->ActiveCells()) {
            if (cell->dataIndex == dataIndex) {
                return static_cast<CountryScrollView*>(cell);
            }
        }
        return nullptr;
    }

    std::string profileCode = "vn";
    // Every code the controller stores, in order, so that storing twice would be noticed.
    std::vector<std::string> chosen;
    CountryPanel* panel = nullptr;
    CountryScrollController* controller = nullptr;
};

TEST(CountryPickerTest, ShowsEveryFlagInRowsOfFiveWithTheProfilesCountrySelected) {
    PickerScene scene;
    scene.panel->gameObject().SetActive(true);
    // Stops after one frame to see the grid still empty, then runs the other eleven that Show
    // would run.
    scene.Frames(1);
    EXPECT_TRUE(scene.controller->listCountryScrollData.empty())
        << "the grid fills a tenth of a second later";
    scene.Frames(11);

    ASSERT_EQ(scene.controller->listCountryScrollData.size(), 237u);
    EXPECT_EQ(scene.controller->listCountryScrollData[0].countryCode,
              CountryFlags::listCountryCode.value()[0]);
    EXPECT_EQ(scene.Selected(), std::vector<std::string>{"vn"});
    // 237 flags in rows of five are 47 full rows and one row of two, so the last row has index 47
    // and shows only two flags.
    EXPECT_EQ(scene.controller->GetNumberOfCells(*scene.controller->myScroller), 48);

    CountryScrollView* first = scene.Row(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->listCountryElementView[1]->txtCountryCode->text, "AE");
    EXPECT_FLOAT_EQ(scene.controller->myScroller->ScrollPosition(), 0);

    // Row 47 has no cell until the grid is scrolled to its end.
    scene.controller->myScroller->SetScrollPosition(scene.controller->myScroller->ScrollSize());
    CountryScrollView* last = scene.Row(47);
    ASSERT_NE(last, nullptr);
    // The last row has all five elements as well; the ones without a flag hide their container.
    std::vector<bool> shown;
    for (CountryElementView* element : last->listCountryElementView) {
        shown.push_back(element->goContainer->activeSelf());
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, true, false, false, false}));
    EXPECT_EQ(last->listCountryElementView[1]->txtCountryCode->text, "XX");
}

TEST(CountryPickerTest, SelectionComparesCodesCaseSensitively) {
    PickerScene scene;
    // The entries use lower case codes, so US matches none of them, and no other country is
    // selected in its place.
    scene.profileCode = "US";
    scene.Show();
    EXPECT_TRUE(scene.Selected().empty());
}

TEST(CountryPickerTest, TappingAFlagSelectsOnlyItAndStoresIt) {
    PickerScene scene;
    scene.Show();
    CountryElementView* andorra = scene.Row(0)->listCountryElementView[0];
    // Calls the button's listeners directly, without a pointer event or a hit test.
    andorra->btnSelect->onClick.Invoke();

    EXPECT_EQ(scene.chosen, std::vector<std::string>{"ad"});
    EXPECT_EQ(scene.Selected(), std::vector<std::string>{"ad"});
    // The element was fetched before the tap, so the cell on show must itself have been updated,
    // not just the entries behind it.
    EXPECT_TRUE(andorra->goSelected->activeSelf());
    EXPECT_EQ(andorra->imgOutLineFlag->color, andorra->colorSelected);
    EXPECT_FALSE(scene.Row(0)->listCountryElementView[1]->goSelected->activeSelf());

    // Shown again, the grid follows the profile.
    scene.panel->gameObject().SetActive(false);
    // Changed while the panel is hidden, so the earlier choice of ad must give way when the grid
    // is filled again.
    scene.profileCode = "jp";
    scene.Show();
    EXPECT_EQ(scene.Selected(), std::vector<std::string>{"jp"});
}

TEST(CountryPickerTest, CloseButtonTellsTheSettingsAndHidesThePanel) {
    PickerScene scene;
    scene.Show();
    int closed = 0;
    scene.panel->onClose.AddListener([&] { ++closed; });
    scene.panel->btnClose->onClick.Invoke();
    // Gives the panel time to hide, as this need not happen in the frame of the click. The
    // listener must still have been called just once.
    scene.Frames(60);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(scene.panel->gameObject().activeSelf());
}

TEST(CountryPickerTest, EachFlagShowsItsCountrysNameUnderItsCode) {
    PickerScene scene;
    scene.Show();
    const std::vector<CountryElementView*>& row = scene.Row(0)->listCountryElementView;
    EXPECT_EQ(row[0]->txtCountryCode->text, "AD");
    EXPECT_EQ(row[0]->txtCountryName->text, "Andorra");
    EXPECT_EQ(row[1]->txtCountryName->text, "United Arab Emirates");
    const std::vector<CountryScrollData>& entries = scene.controller->listCountryScrollData;
    // The last entry, shown as XX, stands for no country and has a name of its own, so the check
    // for empty names holds for it too.
    EXPECT_EQ(entries.back().countryName, "No country");
    for (const CountryScrollData& entry : entries) {
        EXPECT_FALSE(entry.countryName.empty()) << entry.countryCode;
    }
}

TEST(CountryPickerTest, EveryCountrysNameFitsItsBoxWholeOnEveryShape) {
    PickerScene scene;
    scene.Show();
    const std::vector<CountryElementView*>& row = scene.Row(0)->listCountryElementView;
    const std::vector<CountryScrollData>& entries = scene.controller->listCountryScrollData;
    // Width over height runs from about 0.43 on the tallest screen to 0.89 on the squarest.
    const struct { int width, height; } shapes[] = {{450, 1000}, {540, 960}, {800, 900}, {1080, 2520}};
    for (const auto& shape : shapes) {
        Screen::SetSize(shape.width, shape.height);
        // Five names at a time in the first row's labels.
        for (std::size_t first = 0; first < entries.size(); first += row.size()) {
            for (std::size_t i = 0; i < row.size(); ++i) {
                // Writing the names into labels already in view avoids scrolling through the grid.
                // The last pass starts at entry 235, and the remainder wraps its last three labels
                // round to entries 0 to 2.
                row[i]->txtCountryName->text = entries[(first + i) % entries.size()].countryName;
            }
            // The new names and screen size must be laid out and drawn before the bounds are read.
            scene.Frames(1);
            for (const CountryElementView* element : row) {
                const Text& name = *element->txtCountryName;
                SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height) + " " +
                             name.text);
                const Rect box = name.ScreenBounds();
                const Rect ink = name.drawnBounds();
                // Text that was not drawn could pass the edge checks below, so the ink must have a
                // width first.
                ASSERT_GT(ink.width, 0);
                EXPECT_EQ(name.shownText(), name.text) << "never cut";
                // One unit of slack on each side allows for rounding at the glyph edges.
                EXPECT_GE(ink.x, box.x - 1);
                EXPECT_LE(ink.xMax(), box.xMax() + 1);
                EXPECT_GE(ink.y, box.y - 1);
                EXPECT_LE(ink.yMax(), box.yMax() + 1);
            }
        }
    }
}

TEST(CountryPickerTest, SearchScrollsToTheFirstMatchAndKeepsEveryFlag) {
    PickerScene scene;
    scene.Show();
    const auto indexOf = [&](const char* code) {
        const std::vector<CountryScrollData>& entries = scene.controller->listCountryScrollData;
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].countryCode == code) {
                return static_cast<int>(i);
            }
        }
        return -1;
    };
    const struct {
        const char* query;
        const char* found;  // null: none
    } cases[] = {
        {"germ", "de"},    // the start of a name
        {"JAPAN", "jp"},   // letters compared without case
        {"us", "us"},      // a code, when no name starts so
        {"korea", "kp"},   // a word inside a name, the first in picker order
        {"zzz", nullptr},  // nothing: the grid stays where it is
        {"", nullptr},
    };
    RecyclingListView& grid = *scene.controller->myScroller;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        // Each case starts away from the top, so that a search without a match can be told from
        // one that scrolls to the first row.
        grid.SetScrollPosition(200);
        InputField& field = *scene.controller->searchField;
        // Setting the text is enough to run the search: the position is read below without
        // stepping a frame.
        field.SetText(c.query);
        EXPECT_EQ(scene.controller->listCountryScrollData.size(), 237u) << "never filtered";
        if (c.found == nullptr) {
            EXPECT_EQ(scene.controller->FindFirstMatch(c.query), -1);
            EXPECT_FLOAT_EQ(grid.ScrollPosition(), 200);
            continue;
        }
        const int entry = indexOf(c.found);
        EXPECT_EQ(scene.controller->FindFirstMatch(c.query), entry);
        // Whole-number division gives the row: entry 57 is in row 57 / 5 = 11.
        const int rowIndex = entry / CountryScrollController::numberOfCellsPerRow;
        // A row near the end cannot be brought to the top of the view, so the expected position
        // stops at the end of the scroll range.
        EXPECT_FLOAT_EQ(grid.ScrollPosition(),
                        std::min(rowIndex * CountryScrollController::rowHeight, grid.ScrollSize()));
        EXPECT_NE(scene.Row(rowIndex), nullptr) << "its row is in view";
    }
    // Shown again, the search starts empty.
    scene.panel->gameObject().SetActive(false);
    scene.Show();
    EXPECT_TRUE(scene.controller->searchField->text().empty());
}

using CountryPickerProfileTest = ProfileFixture;

TEST_F(CountryPickerProfileTest, ThePickedCountryIsStoredInTheProfileAndKept) {
    Start();
    // This test does without PickerScene, so it adds the UI and tween systems and a canvas itself.
    engine->AddSystem<UiSystem>();
    engine->AddSystem<TweenSystem>();
    CountryFlags::LoadFlags(FlagSprites());
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    CountryPanel* panel = BuildCountryPanel(canvas);
    panel->gameObject().SetActive(true);
    // Twelve frames are 0.2 seconds, twice the delay before the grid fills.
    for (int i = 0; i < 12; ++i) {
        engine->StepFrame(1.0f / 60);
    }
    CountryScrollController& controller = *panel->countryScrollController;
    ASSERT_FALSE(controller.listCountryScrollData.empty());
    EXPECT_TRUE(std::any_of(controller.listCountryScrollData.begin(), controller.listCountryScrollData.end(),
                            [](const CountryScrollData& e) { return e.isSelected && e.countryCode == "us"; }))
        << "a new profile is in the us";

    // The controller's callbacks are not replaced here, so the choice goes to the user data that
    // the next check reads.
    controller.OnSelectCountry("jp");
    EXPECT_EQ(UserDataManager::Instance->userData.CountryCode, "jp");
    // Starts the profile a second time and reads the country from the result, so the choice must
    // have been saved and not just held in memory.
    EXPECT_EQ(Start().userData.CountryCode, "jp");
}

}  // namespace
}  // namespace bumpfall
