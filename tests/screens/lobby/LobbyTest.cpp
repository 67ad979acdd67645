/*
 * Exercises the lobby and its dialogs headless, on the game's real persistent objects and main
 * scene: skins, play buttons, coins, names, layout and the demo behind the menus. Restart builds
 * the engine and the scene on a temporary preference store, tests press buttons or call the
 * screens, and Step advances time in fixed frames. Tests that measure positions on the screen add
 * the UiSystem first, change the screen size and step a few frames before they read any rectangle.
 * The profile held by UserDataManager is the state the screens share. ChangeNameTest adds helpers
 * for opening and filling in the rename dialog.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "countries/CountryPanel.h"
#include "dialogs/ChangeNameDialog.h"
#include "dialogs/MoreCoinDialog.h"
#include "dialogs/SettingDialog.h"
#include "leaderboard/LeaderboardCellView.h"
#include "leaderboard/LeaderboardPanel.h"
#include "leaderboard/LeaderboardScrollController.h"
#include "lobby/CoinUI.h"
#include "lobby/UILobby.h"
#include "lobby/UIManager.h"
#include "lobby/UIVersionBuild.h"
#include "lobby/VersionCodeLocal.h"
#include "looks/FighterModel.h"
#include "match/CameraController.h"
#include "match/GameManager.h"
#include "match/PlayerName.h"
#include "match/SceneController.h"
#include "match/UIGamePlay.h"
#include "naming/PlayerNameRules.h"
#include "online/LeaderboardController.h"
#include "platform/ads/TestAdNetwork.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/system/ExternalUrl.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RecyclingListView.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "progression/InventoryDataManager.h"
#include "progression/KeyGame.h"
#include "progression/UserDataManager.h"
#include "scenes/MainScene.h"
#include "scenes/PersistentObjects.h"
#include "support/TempDirectory.h"
#include "ui/ShowcaseFit.h"
#include "util/PlayerPrefX.h"
#include "widgets/AnimatedButton.h"

namespace bumpfall {
namespace {

// Fifty frames to the second; StepSeconds turns its durations into frames with this value.
constexpr float kFrame = 0.02f;

// The persistent objects and the main scene, headless, on a preference store of their own.
// Restart plays a new launch of the program on the same store.
class LobbyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This first engine serves only to write the preference that marks the tutorial as done.
        // Restart then throws it away, so even the first launch reads its settings from the store.
        engine = std::make_unique<Engine>();
        PlayerPrefs::Open(directory.Path());
        PlayerPrefs::SetString(KeyGame::IS_GUIDED_KEY, "guided");
        Restart();
    }

    void TearDown() override { engine.reset(); }

    void Restart() {
        // The old engine must be gone before its successor is made. The store is opened next, then
        // the persistent objects are built, which the main scene relies on, and the scene is
        // loaded last. The single step lets the load take effect. References into the old scene
        // dangle after this call.
        engine.reset();
        engine = std::make_unique<Engine>();
        PlayerPrefs::Open(directory.Path());
        engine->AddSystem<TweenSystem>();
        BuildPersistentObjects();
        RegisterGameScenes();
        SceneManager::LoadScene(kMainSceneIndex);
        Step(1);
    }

    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine->StepFrame(kFrame);
        }
    }
    // Half a frame is added so that the cut to an integer rounds to nearest: a quotient of 34.9999
    // gives 35 frames and not 34.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }

    SceneController& Scene() const { return *FindSceneController(); }
    UILobby& Lobby() const { return *Scene().uiManager->uiLobby; }
    UserData& Profile() const { return UserDataManager::Instance->userData; }

    // Declared before the engine, so the directory outlives it on destruction and the store's
    // files are still there while the engine shuts down.
    test::TempDirectory directory;
    std::unique_ptr<Engine> engine;
};

InventoryDataItem Item(const char* id, SkinRarity rarity = SkinRarity::Common) {
    InventoryDataItem item;
    item.type = SkinType::Skin;
    item.id = id;
    item.skinRarity = rarity;
    // Only a legendary item carries a price here; anything else costs nothing.
    item.priceGold = rarity == SkinRarity::Legendary ? 900 : 0;
    return item;
}

TEST_F(LobbyTest, SkinArrowsStepThroughTheOwnedSkinsAndWrapAround) {
    // "20" is not owned, so the arrows pass it by.
    InventoryDataManager::Instance->listItemSkin = {Item("00"), Item("07"), Item("20", SkinRarity::Legendary),
                                                    Item("12")};
    const struct {
        const char* worn;
        bool next;
        const char* chosen;
    } cases[] = {
        {"07", true, "12"},  {"12", true, "00"}, {"00", false, "12"},
        {"12", false, "07"}, {"20", true, "20"},  // not owned: stays worn, saved again
    };
    for (const auto& c : cases) {
        Profile().UserGameData.skinIdUse = c.worn;
        // With "00", "07" and "12" owned, next from "12" wraps to "00" and previous from "00"
        // wraps to "12". From "20", which is not among them, there is no neighbour to go to and it
        // stays.
        c.next ? Lobby().NextSkin() : Lobby().PrevSkin();
        EXPECT_EQ(Profile().UserGameData.skinIdUse, c.chosen) << c.worn << (c.next ? " next" : " previous");
    }
    EXPECT_EQ(Lobby().listOwned.size(), 3u);
    // The one skin that is not owned lands in the other list, so the four items are split three to
    // one.
    EXPECT_EQ(Lobby().listClaim.size(), 1u);
    // The choice is stored: a new launch wears it.
    Lobby().NextSkin();
    Restart();
    // The last row of the table left "20" worn, and NextSkin keeps and stores it, so that is what
    // the new launch must find.
    EXPECT_EQ(Profile().UserGameData.skinIdUse, "20");
}

TEST_F(LobbyTest, ASingleOwnedSkinIsReselected) {
    InventoryDataManager::Instance->listItemSkin = {Item("00")};
    // With one entry both directions wrap round to the same skin.
    Lobby().NextSkin();
    Lobby().PrevSkin();
    EXPECT_EQ(Profile().UserGameData.skinIdUse, "00");
}

TEST_F(LobbyTest, PlayButtonsAskForTheirEnemyCounts) {
    Lobby().btnPlayMaxEnemy->onClick.Invoke();
    StepSeconds(0.1f);
    EXPECT_EQ(Scene().amountOfEnemy, SceneController::max_enemy);
    // The first press has started a match and left the lobby, so the second button needs a fresh
    // launch.
    Restart();
    Lobby().btnPlay->onClick.Invoke();
    StepSeconds(0.1f);
    EXPECT_EQ(Scene().amountOfEnemy, SceneController::min_enemy);
}

// Screen rectangle of an element and everything drawn under it: {min x, min y, max x, max y}.
std::array<float, 4> ScreenBounds(const GameObject& root) {
    // Starts as an inverted box, so the first corner replaces all four values. Corners (10, 20)
    // and (110, 60) give {10, 20, 110, 60}. An element without any rectangle would return the
    // inverted box unchanged.
    std::array<float, 4> b{1e9f, 1e9f, -1e9f, -1e9f};
    for (const RectTransform* rect : root.GetComponentsInChildren<RectTransform>()) {
        Vector3 corners[4];
        rect->GetWorldCorners(corners);
        for (const Vector3& c : corners) {
            b = {std::min(b[0], c.x), std::min(b[1], c.y), std::max(b[2], c.x), std::max(b[3], c.y)};
        }
    }
    return b;
}

TEST_F(LobbyTest, TheCoinCounterLeavesTheRenameButtonFreeOnEveryPortraitShape) {
    engine->AddSystem<UiSystem>();  // lays the canvases out on the screen
    const struct { int width, height; } shapes[] = {{450, 1000}, {540, 960}, {800, 900}, {1080, 2520}};
    for (const auto& shape : shapes) {
        Screen::SetSize(shape.width, shape.height);
        // The frames let the layout follow the new size; read at once, the rectangles would still
        // be those of the previous shape.
        Step(2);
        const auto rename = ScreenBounds(Lobby().btnChangeName->gameObject());
        const auto coins = ScreenBounds(Scene().uiManager->coinUI->gameObject());
        // Index 2 is a right edge and index 0 a left one: the button must end before the counter
        // begins, and both must stay within the screen's width.
        EXPECT_LT(rename[2], coins[0]) << shape.width << "x" << shape.height;
        EXPECT_GE(rename[0], 0) << shape.width << "x" << shape.height;
        EXPECT_LE(coins[2], static_cast<float>(shape.width)) << shape.width << "x" << shape.height;
    }
}

// The drawn text lies inside its box, and shows the whole name or its start and "…".
void ExpectFitted(const Text& label, const std::string& name, const char* where) {
    SCOPED_TRACE(where);
    // The box is the room given to the label and the ink is what is really drawn. One pixel of
    // slack on each side allows for rounding.
    const Rect box = label.ScreenBounds();
    const Rect ink = label.drawnBounds();
    ASSERT_GT(ink.width, 0) << "drawn";
    EXPECT_GE(ink.x, box.x - 1);
    EXPECT_LE(ink.xMax(), box.xMax() + 1);
    const std::string shown = label.shownText();
    const std::string ellipsis = "\u2026";
    if (shown != name) {
        // Guards the subtraction below, since sizes are unsigned. It also demands at least one
        // byte of the name before the ellipsis.
        ASSERT_GT(shown.size(), ellipsis.size());
        EXPECT_EQ(shown.substr(shown.size() - ellipsis.size()), ellipsis);
        // Sizes are in bytes, and the ellipsis takes three in UTF-8. For "Whis…" the part before
        // it is "Whis", and rfind from position 0 returns 0 exactly when the name begins with
        // that.
        EXPECT_EQ(name.rfind(shown.substr(0, shown.size() - ellipsis.size()), 0), 0u) << "cut from the start";
    }
}

TEST_F(LobbyTest, LongNamesFitTheirBoxesWhereverTheyAreDrawn) {
    engine->AddSystem<UiSystem>();  // lays the canvases out and draws them
    std::string wide;
    // The limit counts characters, not bytes: each of these takes three bytes, so the string is
    // three times as long as its count.
    for (int i = 0; i < kMaxPlayerNameLength; ++i) {
        wide += "\xEF\xBC\xB7";  // a full-width W
    }
    const std::string names[] = {std::string(kMaxPlayerNameLength, 'W'), wide,
                                 "\u732B\u3061\u3083\u3093\u041A\u043E\u0448\u043A\u0430\U0001F63A"};
    const struct { int width, height; } shapes[] = {{450, 1000}, {540, 960}, {800, 900}, {1080, 2520}};
    for (const auto& shape : shapes) {
        Screen::SetSize(shape.width, shape.height);
        for (const std::string& name : names) {
            SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height) + " " + name);
            // Only the name is given; the empty optionals stand for the fields this test does not
            // set.
            UserDataManager::Instance->UpdateUserData(name, std::nullopt, std::nullopt, std::nullopt,
                                                      std::nullopt);
            Lobby().UpdatePlayerInfor();
            ChangeNameDialog& rename = *Scene().uiManager->changeNameDialog;
            rename.gameObject().SetActive(true);
            // Time for the dialog to open fully, since its text is measured on the screen and a
            // growing card would give smaller boxes.
            StepSeconds(0.6f);
            ExpectFitted(*Lobby().txtName, name, "lobby");
            const auto nameBox = ScreenBounds(Lobby().txtName->gameObject());
            const auto pencil = ScreenBounds(Lobby().btnChangeName->gameObject());
            EXPECT_LT(nameBox[2], pencil[0]) << "the name box ends before the rename pencil";
            ExpectFitted(*rename.inputFieldName->textComponent, name, "rename field");
            EXPECT_EQ(rename.inputFieldName->textComponent->shownText(), name)
                << "a name being typed is never cut";
            // Closed again so that the next name opens the dialog anew and takes the new text into
            // the field.
            rename.gameObject().SetActive(false);
            Step(1);
        }
        // The leaderboard's rows, with medals and without, shrink a name but never cut it.
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height) + " leaderboard");
        LeaderboardController& board = *LeaderboardController::Instance;
        board.StopAllRoutines();  // offline: the board below stands for a fetch
        board.isFirebaseInitialized = false;
        board.listTopUserScoreByTrophy.clear();
        for (int i = 0; i < 6; ++i) {
            // Six rows cycle through the three names, so each name appears once among the first
            // three places and once below. The scores fall from 1000 to 995, which keeps the rows
            // in this order.
            board.listTopUserScoreByTrophy.emplace_back(names[i % 3], 1000 - i, 0, "jp");
        }
        board.isFetchSuccess = true;
        UserDataManager::Instance->UpdateUserData(names[0], std::nullopt, std::nullopt, std::nullopt,
                                                  std::nullopt);  // on the player's own row
        Scene().uiManager->OpenLeaderboard();
        StepSeconds(0.6f);
        const LeaderboardScrollController& list =
            *Scene().uiManager->leaderboardPanel->leaderboardScrollController;
        // The player's own row stands apart from the scrolling list, so it is added by hand; with
        // the six above that makes the seven asked for.
        std::vector<const LeaderboardCellView*> rows{list.localUserCell};
        for (const ListCellView* cell : list.myScroller->ActiveCells()) {
            rows.push_back(static_cast<const LeaderboardCellView*>(cell));
        }
        ASSERT_GE(rows.size(), 7u);
        for (const LeaderboardCellView* row : rows) {
            const Text& label = *row->txtName;
            // The label is compared with its own text, because the order of the cells in the list
            // is not relied on.
            ExpectFitted(label, label.text, "leaderboard row");
            EXPECT_EQ(label.shownText(), label.text);
            const auto trophy = ScreenBounds(row->transform().Find("TrophyIcon")->gameObject());
            EXPECT_LT(label.drawnBounds().xMax(), trophy[0]) << "the name ends before the trophy icon";
        }
        Scene().uiManager->CloseLeaderboard();
        Step(1);
    }
    // Over the player's cat in a match.
    Screen::SetSize(450, 1000);
    UserDataManager::Instance->UpdateUserData(names[2], std::nullopt, std::nullopt, std::nullopt,
                                              std::nullopt);
    // The last check uses the mixed-script name, which has letters of several widths and an emoji.
    Scene().PlayGame(SceneController::min_enemy);
    StepSeconds(0.5f);
    ExpectFitted(*Scene().uiManager->playerName->txtName, names[2], "name tag");
}

TEST_F(LobbyTest, MatchCountersKeepAMarginInsideTheSafeAreaOnEveryShape) {
    engine->AddSystem<UiSystem>();
    Scene().PlayGame(SceneController::min_enemy);
    const struct {
        int width, height, notch;
    } shapes[] = {{450, 1000, 0}, {540, 960, 0}, {800, 900, 0}, {1080, 2520, 0}, {1080, 2520, 90}};
    for (const auto& shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height) + " notch " +
                     std::to_string(shape.notch));
        Screen::SetSize(shape.width, shape.height);
        // The screen's y axis points up, so taking the notch off the height leaves it out at the
        // top: 2520 less 90 makes 2430 the highest usable line.
        const Rect safe{0, 0, static_cast<float>(shape.width),
                        static_cast<float>(shape.height - shape.notch)};
        Screen::SetSafeArea(safe);
        Step(2);
        const UIGamePlay& hud = *Scene().uiManager->uiGamePlay;
        ASSERT_TRUE(hud.goContainer->activeInHierarchy());
        const float margin = 10;  // pixels, at the least
        for (const Text* number : {hud.txtKill, hud.txtAlive}) {
            // The number's parent is measured, because the pill reaches further out than the
            // digits do.
            const auto box = ScreenBounds(number->transform().parent()->gameObject());  // its pill
            EXPECT_GE(box[0], safe.xMin() + margin);
            EXPECT_LE(box[2], safe.xMax() - margin);
            EXPECT_LE(box[3], safe.yMax() - margin);
        }
    }
}

// Lowest and highest screen y of a fighter of `scale` whose body is centred at `at`: a ball round its
// body, ears and tail.
std::pair<float, float> ScreenSpan(const Camera& camera, const Vector3& at, float scale) {
    const Vector3 centre = camera.WorldToScreenPoint(at);
    // Half the height of the view, in world units, at the depth of the fighter. A 60 degree lens
    // at depth 10 gives 10 x tan 30 = 5.77, so one unit on a screen 1000 pixels high covers 1 /
    // 5.77 x 500, or about 87 pixels.
    const float halfHeight = centre.z * std::tan(camera.fieldOfView * 0.5f * Mathf::Deg2Rad);
    const float radius =
        1.6f * FighterModel::kRadius * scale / halfHeight * 0.5f * static_cast<float>(camera.pixelHeight());
    return {centre.y - radius, centre.y + radius};
}

TEST_F(LobbyTest, TheAttractModesWatchedCatKeepsAboveThePreviewAtAnySizeAndOnEveryShape) {
    engine->AddSystem<UiSystem>();
    const Camera& camera = *Scene().cameraController->mainCamera;
    // The preview's parent carries the fitting component, whose top and bottom are heights in the
    // parent's own space. They are turned into world points before being projected.
    const Transform& stand = *Lobby().goPlayerPreview->transform().parent();
    const ShowcaseFit& fit = *stand.gameObject().GetComponent<ShowcaseFit>();
    const struct { int width, height; } shapes[] = {{450, 1000}, {540, 960}, {800, 900}, {1080, 2520}};
    for (const auto& shape : shapes) {
        // A cat that has grown to two and a half times its size must fit the same gap, so the
        // camera has to take the scale into account.
        for (const float grown : {1.0f, 2.5f}) {
            SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height) + " grown " +
                         std::to_string(grown));
            Screen::SetSize(shape.width, shape.height);
            Transform& watched = *Scene().cameraController->DemoTarget();
            watched.SetLocalScale({grown, grown, grown});
            Step(3);  // laid out, framed, and the camera placed by the new frame
            ASSERT_TRUE(Scene().isDemo);
            // If the demo had moved on to another cat during those frames, the grown cat would not
            // be the one framed and the measurements would mean nothing.
            ASSERT_EQ(Scene().cameraController->DemoTarget(), &watched);

            // The preview cat stands inside its area under the shifted lens.
            const Vector3 head = camera.WorldToScreenPoint(stand.TransformPoint({0, fit.top, 0}));
            const Vector3 feet = camera.WorldToScreenPoint(stand.TransformPoint({0, fit.bottom, 0}));
            const auto area = ScreenBounds(*GameObject::Find("PreviewArea"));
            EXPECT_GE(feet.y, area[1] - 2);
            EXPECT_LE(head.y, area[3] + 2);
            EXPECT_NEAR(head.x, (area[0] + area[2]) / 2, 2);

            // The watched cat, grown or not, is drawn above it, at a size that leaves the lobby in view.
            const auto [low, high] = ScreenSpan(camera, watched.position(), watched.localScale().x);
            EXPECT_GE(low, head.y - 2) << "clear of the preview cat";
            EXPECT_LE(high, area[3] + 2) << "under the player card";
            // On the 1000 pixel shape this caps the cat at 300 pixels.
            EXPECT_LT(high - low, 0.3f * static_cast<float>(shape.height));
        }
    }
    // A match is drawn through the plain lens again.
    Scene().PlayGame(SceneController::min_enemy);
    Step(2);
    // The shift serves the lobby's framing alone; left in place it would draw the match off
    // centre.
    EXPECT_EQ(camera.lensShift.x, 0);
    EXPECT_EQ(camera.lensShift.y, 0);
}

// A demo cat is drawn when its body's renderers are on.
bool IsDrawn(const Transform& cat) {
    const std::vector<MeshRenderer*> parts = cat.gameObject().GetComponentsInChildren<MeshRenderer>();
    // One enabled renderer is enough to count as drawn, and a cat without any active renderer
    // counts as hidden.
    return std::any_of(parts.begin(), parts.end(), [](const MeshRenderer* part) { return part->enabled(); });
}

TEST_F(LobbyTest, NoDemoCatIsDrawnOverTheLobbysWidgetsAndEveryCatIsDrawnInTheMatch) {
    engine->AddSystem<UiSystem>();
    const Camera& camera = *Scene().cameraController->mainCamera;
    const Transform& cats = Scene().gameManager->enemyParent->transform();
    const char* widgets[] = {"PlayerCard", "CoinUI",         "BtnSetting",  "BtnLeaderboard",
                             "BtnRate",    "BtnInventory",   "BtnPrevSkin", "BtnNextSkin",
                             "BtnPlay",    "BtnPlayMaxEnemy"};
    const struct { int width, height; } shapes[] = {{450, 1000}, {540, 960}, {800, 900}, {1080, 2520}};
    int hiddenSeen = 0;
    for (const auto& shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        Screen::SetSize(shape.width, shape.height);
        // 240 frames of 0.02 s are 4.8 seconds of demo for each shape. Each frame is simulated but
        // every tenth is examined, which gives 24 samples.
        for (int frame = 0; frame < 4 * 60; ++frame) {
            Step(1);
            if (frame % 10 != 0) {
                continue;
            }
            for (int i = 0; i < cats.childCount(); ++i) {
                const Transform& cat = *cats.GetChild(i);
                if (!cat.gameObject().activeInHierarchy()) {
                    continue;
                }
                if (!IsDrawn(cat)) {
                    // Hidden cats are counted and not tested further, since one that is not drawn
                    // cannot cover a widget.
                    ++hiddenSeen;
                    continue;
                }
                const Vector3 centre = camera.WorldToScreenPoint(cat.position());
                for (const char* name : widgets) {
                    const auto box = ScreenBounds(*GameObject::Find(name));
                    // A point behind the camera can still project into the rectangle, so the depth
                    // must be positive too. Only the centre of the cat is tested, not its outline.
                    EXPECT_FALSE(centre.z > 0 && centre.x > box[0] && centre.x < box[2] &&
                                 centre.y > box[1] && centre.y < box[3])
                        << "a drawn cat over " << name;
                }
            }
        }
    }
    // Without this the test would also pass if no cat ever came near a widget, and the hiding
    // would go untested.
    EXPECT_GT(hiddenSeen, 0) << "some cat walked behind a widget";
    Scene().PlayGame(SceneController::min_enemy);
    Step(2);
    // Starting the match must turn the renderers back on, also for a cat that was hidden behind a
    // widget at that very moment.
    for (int i = 0; i < cats.childCount(); ++i) {
        EXPECT_TRUE(IsDrawn(*cats.GetChild(i))) << "a match's rival is always drawn";
    }
}

TEST_F(LobbyTest, EveryDialogsCardStaysOnTheScreenWithAMarginOnEveryShape) {
    engine->AddSystem<UiSystem>();
    UIManager& screens = *Scene().uiManager;
    GameObject* const dialogs[] = {
        &screens.settingDialog->gameObject(), &screens.changeNameDialog->gameObject(),
        &screens.moreCoinDialog->gameObject(), &screens.countryPanel->gameObject()};
    const struct { int width, height; } shapes[] = {{450, 1000}, {540, 960}, {800, 900}, {1080, 2520}};
    for (const auto& shape : shapes) {
        Screen::SetSize(shape.width, shape.height);
        for (GameObject* dialog : dialogs) {
            SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height) + " " +
                         dialog->name);
            dialog->SetActive(true);
            StepSeconds(0.6f);  // grown in
            Vector3 corners[4];
            dialog->transform()
                .Find("Fit/Panel")
                ->gameObject()
                .GetComponent<RectTransform>()
                ->GetWorldCorners(corners);
            const float margin = 0.02f * static_cast<float>(shape.width);
            // Corner 0 is the lower left and corner 2 the upper right. The side margin is two
            // percent of the width, 9 pixels on the 450 pixel shape.
            EXPECT_GE(corners[0].x, margin);
            EXPECT_LE(corners[2].x, static_cast<float>(shape.width) - margin);
            EXPECT_GE(corners[0].y, 0);
            EXPECT_LE(corners[2].y, static_cast<float>(shape.height));
            // Closed before the next one opens, so each card is measured on its own.
            dialog->SetActive(false);
            Step(1);
        }
    }
}

TEST_F(LobbyTest, RateButtonOpensTheStorePage) {
    // The record is shared by the whole program, so it is emptied first; the comparison then also
    // proves that the press opened exactly one address.
    ExternalUrl::ResetRecord();
    Lobby().btnRate->onClick.Invoke();
    EXPECT_EQ(ExternalUrl::opened(), std::vector<std::string>{"market://details?id=com.corvane.bumpfall"});
}

TEST_F(LobbyTest, AProfileMergeRefreshesTheLobbyATenthOfASecondLaterAndOnlyThroughTheLiveScene) {
    UserDataManager& store = *UserDataManager::Instance;
    const int listeners = store.eventSyncUserData.listenerCount();
    // A reload of the main scene replaces the screen manager; its listener goes with it.
    SceneManager::LoadScene(kMainSceneIndex);
    Step(1);
    // A listener left behind by the old scene would raise the count, and the next merge would call
    // into a freed object.
    EXPECT_EQ(store.eventSyncUserData.listenerCount(), listeners);

    // A copy, so the edits below do not touch the live profile before the merge.
    UserData remote = Profile();
    remote.Username = "Merged";
    remote.Trophy = 321;
    remote.Coin = 77;
    store.MergeUserData(remote);
    // The merge changes the profile at once but the label only after the delay, so here the two
    // must still differ. The later checks compare with the profile and not with the remote values,
    // which leaves the rules of merging out of this test.
    EXPECT_NE(Lobby().txtName->text, Profile().Username);
    StepSeconds(0.2f);
    EXPECT_EQ(Lobby().txtName->text, Profile().Username);
    EXPECT_EQ(Lobby().txtTrophy->text, std::to_string(Profile().Trophy));
    EXPECT_EQ(Scene().uiManager->coinUI->txtTotalCoin->text, std::to_string(Profile().Coin));
}

TEST_F(LobbyTest, CountingShowsWholeNumbersAndEndsOnTheTotalAfterOneSecond) {
    CoinUI& coins = *Scene().uiManager->coinUI;
    UserDataManager::Instance->UpdateUserData(std::nullopt, std::nullopt, std::nullopt, 1000);
    // With true the total appears at once; with false the label counts up to it over time. The
    // first call only sets a known starting value.
    coins.UpdateCoinUI(true);
    EXPECT_EQ(coins.txtTotalCoin->text, "1000");
    UserDataManager::Instance->UpdateUserData(std::nullopt, std::nullopt, std::nullopt, 1500);
    coins.UpdateCoinUI(false);
    int last = 1000;
    // The loop stops five frames short of the end, after about 45 of 50, so the count is still
    // running when it is compared with the total.
    for (int i = 0; i < static_cast<int>(CoinUI::timeTweenCoinUI / kFrame) - 5; ++i) {
        Step(1);
        const int shown = std::stoi(coins.txtTotalCoin->text);
        // Parsing stops at the first character that is not a digit, so a text such as "1234.5"
        // would come back as "1234" and fail here.
        EXPECT_EQ(std::to_string(shown), coins.txtTotalCoin->text);
        EXPECT_GE(shown, last);
        last = shown;
    }
    EXPECT_LT(last, 1500);
    // A purchase while counting: the new count starts from the value shown.
    UserDataManager::Instance->UpdateUserData(std::nullopt, std::nullopt, std::nullopt, 1200);
    coins.UpdateCoinUI(false);
    Step(1);
    // One frame moves the number only a little. Had the new count jumped to its target or gone
    // back to 1000, the difference would be far more than 30: from 1450 to 1200 it would be 250.
    EXPECT_LE(std::abs(std::stoi(coins.txtTotalCoin->text) - last), 30);
    StepSeconds(CoinUI::timeTweenCoinUI + 0.1f);
    EXPECT_EQ(coins.txtTotalCoin->text, "1200");
}

TEST_F(LobbyTest, TwoQuickRewardsCountAtTheSecondStartAndAgainAtItsEnd) {
    CoinUI& coins = *Scene().uiManager->coinUI;
    coins.RewardCoinSuccess();
    EXPECT_EQ(Profile().Coin, 500);
    StepSeconds(0.5f);
    // The profile is paid at once, but the label waits for the coins to land, two seconds after
    // the start.
    EXPECT_EQ(coins.txtTotalCoin->text, "0");
    // The first run completes as the second starts: the count to the new total begins at once.
    coins.RewardCoinSuccess();
    EXPECT_EQ(Profile().Coin, 1000);
    // Half a second into a one-second count from 0 to 1000, so the label must be somewhere between
    // the two.
    StepSeconds(0.5f);
    const int midway = std::stoi(coins.txtTotalCoin->text);
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 1000);
    StepSeconds(0.6f);
    EXPECT_EQ(coins.txtTotalCoin->text, "1000");
    EXPECT_FALSE(coins.tweenUpdateCoin.IsActive());
    // This brings the time to 2.1 seconds after the second reward. Its coins have landed at 2.0,
    // so another count has just begun.
    StepSeconds(1.0f);  // the second run's completion counts again, to the same total
    EXPECT_TRUE(coins.tweenUpdateCoin.IsActive());
    StepSeconds(1.1f);
    EXPECT_EQ(coins.txtTotalCoin->text, "1000");
}

TEST_F(LobbyTest, TheSettingsDialogShowsTheVersionAndBuildNumber) {
    SettingDialog& settings = *Scene().uiManager->settingDialog;
    settings.gameObject().SetActive(true);
    Step(2);
    const UIVersionBuild* label = settings.gameObject().GetComponentInChildren<UIVersionBuild>();
    ASSERT_NE(label, nullptr);
    ASSERT_NE(label->txtVersionCode, nullptr);
    // The expected text is built from the same constants and function as the label, so a new
    // version number does not break the test.
    EXPECT_EQ(label->txtVersionCode->text,
              UIVersionBuild::VersionText(kApplicationVersion, kVersionCodeLocal));
    EXPECT_TRUE(label->gameObject().activeInHierarchy());
}

TEST_F(LobbyTest, ASceneReloadDuringACountEndsTheCount) {
    CoinUI& coins = *Scene().uiManager->coinUI;
    UserDataManager::Instance->UpdateUserData(std::nullopt, std::nullopt, std::nullopt, 900);
    coins.UpdateCoinUI(false);
    Step(5);
    // The handle is copied out of the counter, because the reference to the counter is no longer
    // valid once the scene has been replaced.
    const Tween count = coins.tweenUpdateCoin;
    ASSERT_TRUE(count.IsActive());
    SceneManager::LoadScene(kMainSceneIndex);  // the counter is freed with the old scene
    Step(3);
    // A count still running would go on writing to a label that no longer exists.
    EXPECT_FALSE(count.IsActive());
}

TEST_F(LobbyTest, TheAdRewardStopsAtTheLargestCoinTotal) {
    constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
    // The reward is 500, so the sum would pass the largest 32-bit value by 400. It must stop at
    // the limit and not wrap round to a negative total.
    UserDataManager::Instance->UpdateUserData(std::nullopt, std::nullopt, std::nullopt, kMost - 100);
    Scene().uiManager->coinUI->RewardCoinSuccess();
    EXPECT_EQ(Profile().Coin, kMost);
}

// A full disk: every write the lobby makes is refused, and none of them may stop a screen halfway.
TEST_F(LobbyTest, EveryLobbyActionGoesOnWhenTheStoreRefusesWrites) {
    UIManager& screens = *Scene().uiManager;
    if (LeaderboardController::Instance != nullptr) {
        // Set by hand so that opening the leaderboard takes the path that writes to the store.
        LeaderboardController::Instance->isFirebaseInitialized = true;  // the board's fetch time is stored
    }
    // With the store closed, each later write is refused, while the profile in memory goes on
    // working.
    PlayerPrefs::Close();
    // The order is part of the test: the actions run one after another in the same scene, screens
    // are closed before later ones are opened, and play comes last because it leaves the lobby.
    const std::vector<std::pair<const char*, std::function<void()>>> actions{
        {"next skin", [&] { Lobby().btnNextSkin->onClick.Invoke(); }},
        {"settings", [&] { Lobby().btnSetting->onClick.Invoke(); }},
        {"music", [&] { screens.settingDialog->btnMusic->onClick.Invoke(); }},
        {"effects", [&] { screens.settingDialog->btnSfx->onClick.Invoke(); }},
        {"rename",
         [&] {
             screens.changeNameDialog->gameObject().SetActive(true);
             screens.changeNameDialog->inputFieldName->SetText("Whiskers");
             screens.changeNameDialog->btnChangeName->onClick.Invoke();
         }},
        {"coin reward", [&] { screens.coinUI->RewardCoinSuccess(); }},
        {"rate", [&] { Lobby().btnRate->onClick.Invoke(); }},
        {"leaderboard", [&] { Lobby().btnLeaderboard->onClick.Invoke(); }},
        {"leaderboard close", [&] { screens.leaderboardPanel->btnClose->onClick.Invoke(); }},
        {"inventory", [&] { Lobby().btnInventory->onClick.Invoke(); }},
        {"inventory close", [&] { screens.CloseInventory(); }},
        {"play", [&] { Lobby().btnPlay->onClick.Invoke(); }},
    };
    for (const auto& [name, action] : actions) {
        SCOPED_TRACE(name);
        EXPECT_NO_THROW(action());
        // The frames after each action are checked too, since work put off to a later frame could
        // throw as well.
        EXPECT_NO_THROW(StepSeconds(0.3f));
    }
    // The rename holds in memory although it could not be stored, and the last action has really
    // reached the match.
    EXPECT_EQ(Profile().Username, "Whiskers");
    EXPECT_TRUE(screens.uiGamePlay->gameObject().activeInHierarchy());
}

class ChangeNameTest : public LobbyTest {
protected:
    // Can be called again after the dialog has closed; within one scene it returns the same
    // object. The frame lets the dialog set itself up before a test reads it.
    ChangeNameDialog& Open() {
        ChangeNameDialog& dialog = *Scene().uiManager->changeNameDialog;
        dialog.gameObject().SetActive(true);
        Step(1);
        return dialog;
    }
    void Type(ChangeNameDialog& dialog, const std::string& name) {
        // Sets the text and presses the confirm button at once, so the outcome of the press
        // depends on the state of the dialog at that moment.
        dialog.inputFieldName->SetText(name);
        dialog.btnChangeName->onClick.Invoke();
    }
};

TEST_F(ChangeNameTest, EmptyOrUnchangedNamesDoNothing) {
    ChangeNameDialog& dialog = Open();
    const std::string before = Profile().Username;
    for (const std::string& name : {std::string(), before}) {
        Type(dialog, name);
        // Longer than the close animation, so a dialog that is still open afterwards was never
        // told to close.
        StepSeconds(0.7f);
        EXPECT_EQ(Profile().Username, before);
        EXPECT_TRUE(dialog.gameObject().activeSelf());
        // A press that changes nothing must not use up the free rename.
        EXPECT_FALSE(PlayerPrefX::GetBool(KeyGame::IS_CHANGED_NAME, false));
    }
}

TEST_F(ChangeNameTest, TheFieldKeepsOutWhatTheCloudRefuses) {
    ChangeNameDialog& dialog = Open();
    // The filter gets the text so far and one character, and returns the character to keep it or 0
    // to drop it.
    const auto& filter = dialog.inputFieldName->onValidateInput;
    for (const char32_t c : {U'\u0007', U'\u202E', U'\u200B', U'\u00AD', U'\u2028', U'\u2029', U'\uFDD0',
                             U'\uFFFF', U'\U000E0041'}) {
        EXPECT_EQ(filter("", c), 0u) << static_cast<uint32_t>(c);
    }
    // A combining accent is let through, since it is needed after a letter. A name made of such
    // marks alone is turned down later, when the button is pressed.
    for (const char32_t c : {U'a', U' ', U'\u0301', U'\u732B', U'\U0001F63A'}) {
        EXPECT_EQ(filter("", c), c) << static_cast<uint32_t>(c);
    }
    // Names that would show as nobody are not taken.
    const std::string before = Profile().Username;
    // Spaces, bare combining marks and a filler letter that draws nothing: each passes as text but
    // leaves nothing to read.
    for (const std::string name : {"   ", "\u0301\u0308", "\u3164"}) {
        Type(dialog, name);
        StepSeconds(0.7f);
        EXPECT_EQ(Profile().Username, before) << name;
        EXPECT_FALSE(PlayerPrefX::GetBool(KeyGame::IS_CHANGED_NAME, false));
    }
}

TEST_F(ChangeNameTest, TheFirstRenameIsFreeAndTheNextCostsAnAd) {
    ChangeNameDialog& dialog = Open();
    EXPECT_TRUE(dialog.goNotifyFeeChangeName->activeSelf());
    EXPECT_FALSE(dialog.goImageVideo->activeSelf());
    Type(dialog, "Whiskers");
    EXPECT_EQ(Profile().Username, "Whiskers");
    EXPECT_EQ(Lobby().txtName->text, "Whiskers");
    // This stored flag is what decides the price: once it is set, the dialog shows the video icon
    // in place of the notice.
    EXPECT_TRUE(PlayerPrefX::GetBool(KeyGame::IS_CHANGED_NAME, false));
    StepSeconds(0.7f);
    EXPECT_FALSE(dialog.gameObject().activeSelf());

    Open();
    EXPECT_EQ(dialog.inputFieldName->text(), "Whiskers");
    EXPECT_TRUE(dialog.goImageVideo->activeSelf());
    EXPECT_FALSE(dialog.goNotifyFeeChangeName->activeSelf());
    // No rewarded ad to be had here: nothing is renamed.
    Type(dialog, "Mittens");
    StepSeconds(0.7f);
    EXPECT_EQ(Profile().Username, "Whiskers");
}

TEST_F(ChangeNameTest, ASecondPressWhileTheDialogClosesIsNotFree) {
    ChangeNameDialog& dialog = Open();
    Type(dialog, "Whiskers");
    // The flag was already set by the first press, so the second one asks for an ad even though
    // the dialog has not yet gone.
    StepSeconds(0.2f);  // the close animation is still playing
    ASSERT_TRUE(dialog.gameObject().activeSelf());
    Type(dialog, "Mittens");  // no rewarded ad to be had here
    StepSeconds(0.7f);
    EXPECT_EQ(Profile().Username, "Whiskers");
}

TEST_F(ChangeNameTest, APaidRenameTakesTheNameAsItWasWhenTheButtonWasPressed) {
    // With the flag set beforehand, the very first rename of this test has to be paid for.
    PlayerPrefX::SetBool(KeyGame::IS_CHANGED_NAME, true);
    TestAdNetwork& network = TestAdNetwork::GetInstance();
    network.settings.network = true;
    // The ad lasts half a second and closes by itself, so it ends well within the three seconds
    // stepped below.
    network.settings.Apply("countdown=0.5;auto_close=true");
    network.ApplySettings();
    ChangeNameDialog& dialog = Open();
    Type(dialog, "Mittens");
    // If the field were read when the ad ends and not when the button was pressed, the name would
    // come out as "Tom".
    dialog.inputFieldName->SetText("Tom");  // typed while the ad plays
    StepSeconds(3);
    EXPECT_EQ(Profile().Username, "Mittens");
    EXPECT_EQ(Lobby().txtName->text, "Mittens");
    EXPECT_FALSE(dialog.gameObject().activeSelf());
}

TEST_F(ChangeNameTest, AHostileNameIsKeptAndShownExactlyAsTyped) {
    // Quotes, braces, colour markup, an emoji and right-to-left text, within the field's limit.
    const std::string hostile = "{<color=red>\"\xF0\x9F\x98\xBA\xD7\xA9\xD7\x9C";
    ChangeNameDialog& dialog = Open();
    Type(dialog, hostile);
    ASSERT_EQ(Profile().Username, hostile);
    // The restart sends the name through the store and back, so quotes, braces and multi-byte
    // characters must survive being written and read.
    Restart();
    EXPECT_EQ(Profile().Username, hostile);
    EXPECT_EQ(Lobby().txtName->text, hostile);
    // With markup turned off the colour tag is drawn as plain characters and does not style the
    // label.
    EXPECT_FALSE(Lobby().txtName->richText);
    // Longer text is cut by the field; control characters never get in.
    ChangeNameDialog& again = Open();
    again.inputFieldName->SetText(std::string(40, 'x'));
    // Counted in code points, the unit of the limit; for this plain text that equals the bytes.
    EXPECT_EQ(InputField::CodePointCount(again.inputFieldName->text()), kMaxPlayerNameLength);
}

}  // namespace
}  // namespace bumpfall
