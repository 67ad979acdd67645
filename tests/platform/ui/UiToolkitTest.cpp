/*
 * Exercises the interface toolkit on a UiTestScene: canvas scaling, anchored layout, the safe
 * area, pointer events, buttons, event triggers and text. The pointer tests add panels, step a
 * frame so the new elements are in place, inject presses and releases, and then read what a
 * Recorder or a listener noted. Points are screen pixels with y up, while panel sizes are canvas
 * units of half a pixel, so {270, 480} is the centre of the screen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTestScene.h"

namespace bumpfall {
namespace {

using testing_ui::UiTestScene;

TEST(CanvasTest, ScalesFromTheReferenceByWidthHeightOrBoth) {
    struct Case {
        Vector2 screen;
        float match;
        float scale;
    };
    // Match 0 follows the width and 1 the height. On a 1080 by 1080 screen the ratios are 1 and
    // 0.5625, and halfway between them is the geometric mean, sqrt(1 * 0.5625) = 0.75, not the
    // average 0.78.
    for (const Case& c : {Case{{540, 960}, 0.5f, 0.5f}, Case{{1080, 1920}, 0, 1}, Case{{1080, 1080}, 0, 1},
                          Case{{1080, 1080}, 1, 0.5625f}, Case{{1080, 1080}, 0.5f, 0.75f}}) {
        EXPECT_NEAR(Canvas::ScaleFor(c.screen, {1080, 1920}, c.match), c.scale, 1e-4f);
    }
}

TEST(RectTransformTest, AnchorsPlaceElementsOnAnyScreen) {
    UiTestScene scene;
    GameObject* bar = scene.Panel("Bar", {0, 1}, {0, 200});
    auto* rt = bar->GetComponent<RectTransform>();
    // Anchors at both upper corners stretch the bar between them, so its own width of 0 adds
    // nothing to the screen's. The pivot on the top edge makes its 200 units hang downwards.
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 1};
    GameObject* corner = scene.Panel("Corner", {1, 0}, {100, 100}, bar);
    corner->GetComponent<RectTransform>()->pivot = {1, 0};
    // The second screen lies on its side and has another scale, so the factor is read again after
    // the frame that follows the change.
    for (Vector2 screen : {Vector2{540, 960}, Vector2{960, 540}}) {
        Screen::SetSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        scene.Frames(1);
        const float s = scene.canvas->scaleFactor();
        const Rect bounds = bar->GetComponent<Image>()->ScreenBounds();
        EXPECT_NEAR(bounds.width, screen.x, 0.01f);   // spans the width
        EXPECT_NEAR(bounds.yMax(), screen.y, 0.01f);  // hangs from the top
        EXPECT_NEAR(bounds.height, 200 * s, 0.01f);
        const Rect c = corner->GetComponent<Image>()->ScreenBounds();
        EXPECT_NEAR(c.xMax(), screen.x, 0.01f);  // lower right corner of the bar
        // With y up, the bar's lower edge is its height below the top: on the first screen 960 -
        // 200 * 0.5 = 860.
        EXPECT_NEAR(c.y, screen.y - 200 * s, 0.01f);
    }
}

TEST(SafeAreaTest, KeepsContentOutOfTheNotch) {
    UiTestScene scene;
    Screen::SetSafeArea({0, 40, 540, 880});  // 40 pixels of home bar, 40 of notch
    // The panel has no size of its own, so the bounds checked below can come only from the
    // SafeArea component.
    GameObject* safe = scene.Panel("Safe", {0.5f, 0.5f}, {0, 0});
    safe->AddComponent<SafeArea>();
    scene.Frames(1);
    const Rect bounds = safe->GetComponent<Image>()->ScreenBounds();
    EXPECT_NEAR(bounds.y, 40, 0.01f);
    EXPECT_NEAR(bounds.yMax(), 920, 0.01f);
    EXPECT_NEAR(bounds.width, 540, 0.01f);
    // The safe area is set through static calls and does not belong to the scene, so it is cleared
    // for whatever runs next.
    Screen::ClearSafeArea();
}

TEST(RectTransformTest, PositionsMovedThroughTheTransformStick) {
    UiTestScene scene;
    GameObject* coin = scene.Panel("Coin", {0.5f, 0.5f}, {50, 50});
    scene.Frames(1);
    coin->transform().SetPosition({100, 200, 0});  // screen pixels, as a tween would
    // Further frames give the layout a chance to pull the coin back to its anchor, which would
    // show if the move had not been kept.
    scene.Frames(2);
    EXPECT_NEAR(coin->transform().position().x, 100, 1e-3f);
    EXPECT_NEAR(coin->transform().position().y, 200, 1e-3f);
}

// Records the pointer events an element receives.
class Recorder : public Component,
                 public PointerDownHandler,
                 public PointerUpHandler,
                 public PointerClickHandler,
                 public PointerEnterHandler,
                 public PointerExitHandler {
public:
    std::vector<std::string> calls;
    void OnPointerDown(PointerEventData&) override { calls.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { calls.push_back("up"); }
    void OnPointerClick(PointerEventData& d) override {
        // Clicks of other buttons get their own name, so a search for "click" finds primary ones
        // only.
        calls.push_back(d.isPrimary() ? "click" : "click-right");
    }
    void OnPointerEnter(PointerEventData&) override { calls.push_back("enter"); }
    void OnPointerExit(PointerEventData&) override { calls.push_back("exit"); }
};

TEST(EventSystemTest, PressAndReleaseOverAnElementClicksIt) {
    UiTestScene scene;
    GameObject* panel = scene.Panel("Panel", {0.5f, 0.5f}, {400, 200});
    auto* rec = panel->AddComponent<Recorder>();
    scene.Frames(1);
    scene.Tap({270, 480});
    // The pointer has to enter before it can press, and the click follows the release.
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"enter", "down", "up", "click"}));

    // Released elsewhere: no click.
    rec->calls.clear();
    Input::Instance().InjectPointer({kMousePointerId, PointerButton::Left, PointerPhase::Down, {270, 480}});
    scene.Frames(1);
    Input::Instance().InjectPointer({kMousePointerId, PointerButton::Left, PointerPhase::Up, {10, 10}});
    scene.Frames(1);
    // The pointer was already over the panel, so there is no second "enter". The "up" still goes
    // to the element that took the press, though the release is at {10, 10}.
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"down", "up"}));
}

TEST(EventSystemTest, APressThatTravelsIsNoClickEvenBackOnTheElement) {
    UiTestScene scene;
    const float threshold = scene.engine.GetSystem<UiSystem>()->eventSystem().dragThreshold;
    GameObject* panel = scene.Panel("Panel", {0.5f, 0.5f}, {400, 200});
    auto* rec = panel->AddComponent<Recorder>();
    scene.Frames(30);
    Input& input = Input::Instance();
    // One travel stays below the drag threshold and one goes beyond it.
    for (const float travel : {threshold / 2, threshold * 1.5f}) {
        SCOPED_TRACE(travel);
        rec->calls.clear();
        input.InjectPointer({kMousePointerId, PointerButton::Left, PointerPhase::Down, {270, 480}});
        scene.Frames(1);
        input.InjectPointer({kMousePointerId, PointerButton::Left, PointerPhase::Move, {270 + travel, 480}});
        scene.Frames(1);
        // The release is back at the pressed point, so the distance between press and release is 0
        // in both rounds; only the travel in between can tell them apart.
        input.InjectPointer({kMousePointerId, PointerButton::Left, PointerPhase::Up, {270, 480}});
        scene.Frames(1);
        const bool clicked = std::find(rec->calls.begin(), rec->calls.end(), "click") != rec->calls.end();
        EXPECT_EQ(clicked, travel < threshold);
    }
}

TEST(EventSystemTest, APressClicksOnlyWhatHadSettledWhenItBegan) {
    UiTestScene scene;
    EventSystem& events = scene.engine.GetSystem<UiSystem>()->eventSystem();
    // The scene sets the settle time to 0, so this test needs a value of its own.
    events.settleTime = 0.25f;
    // 0.25 s at 60 frames a second is 15 frames; the extra one takes the panel safely past the
    // limit.
    const auto settle = [&] { scene.Frames(static_cast<int>(events.settleTime * 60) + 1); };
    const auto clicked = [](const Recorder& r) {
        return std::find(r.calls.begin(), r.calls.end(), "click") != r.calls.end();
    };
    GameObject* panel = scene.Panel("Panel", {0.5f, 0.5f}, {400, 200});
    auto* rec = panel->AddComponent<Recorder>();
    panel->SetActive(false);
    settle();

    // A press held from before the element appeared.
    Input::Instance().InjectPointer({kMousePointerId, PointerButton::Left, PointerPhase::Down, {270, 480}});
    scene.Frames(1);
    panel->SetActive(true);
    // The panel has settled by the time of the release, but what counts is the moment the press
    // began.
    settle();
    Input::Instance().InjectPointer({kMousePointerId, PointerButton::Left, PointerPhase::Up, {270, 480}});
    scene.Frames(1);
    EXPECT_FALSE(clicked(*rec));

    // Shown again: a tap as it appears is not taken, one after it has settled is.
    panel->SetActive(false);
    scene.Frames(1);
    panel->SetActive(true);
    rec->calls.clear();
    // A tap takes two frames, far fewer than the 16 that settle waits.
    scene.Tap({270, 480});
    EXPECT_FALSE(clicked(*rec));
    settle();
    scene.Tap({270, 480});
    EXPECT_TRUE(clicked(*rec));
}

TEST(EventSystemTest, FrontElementsAndCanvasGroupsDecideWhatIsHit) {
    UiTestScene scene;
    GameObject* back = scene.Panel("Back", {0.5f, 0.5f}, {400, 400});
    auto* backRec = back->AddComponent<Recorder>();
    // Added after the back panel under the same parent, so it lies in front of it.
    GameObject* front = scene.Panel("Front", {0.5f, 0.5f}, {200, 200});
    auto* frontRec = front->AddComponent<Recorder>();
    GameObject* clipped = scene.Panel("Clipped", {0.5f, 0.5f}, {100, 100}, front);
    // 300 units are 150 pixels, while the parent reaches only 50 pixels to each side of its
    // centre, so the mask hides the whole child.
    clipped->GetComponent<RectTransform>()->anchoredPosition = {300, 0};  // outside its masked parent
    auto* clippedRec = clipped->AddComponent<Recorder>();
    front->AddComponent<RectMask>();
    scene.Frames(1);

    scene.Tap({270, 480});
    EXPECT_FALSE(frontRec->calls.empty());
    // The front panel takes the tap alone; the one behind it does not even get an "enter".
    EXPECT_TRUE(backRec->calls.empty());

    front->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    frontRec->calls.clear();
    scene.Tap({270, 480});
    EXPECT_EQ(frontRec->calls, std::vector<std::string>{"exit"});  // the pointer now falls through it
    EXPECT_FALSE(backRec->calls.empty());

    scene.Tap({270 + 150, 480});  // where the clipped child would be
    EXPECT_TRUE(clippedRec->calls.empty());
}

TEST(EventSystemTest, AnElementTakesTapsOnlyWhereItIsDrawn) {
    UiTestScene scene;
    GameObject* back = scene.Panel("Back", {0.5f, 0.5f}, {400, 400});
    auto* backRec = back->AddComponent<Recorder>();
    GameObject* front = scene.Panel("Front", {0.5f, 0.5f}, {200, 200});
    // 300 units down put the centre at y = 480 - 150 = 330. At its own size the panel covers y
    // from 280 to 380 and misses the tap at 480.
    front->GetComponent<RectTransform>()->anchoredPosition = {0, -300};
    auto* frontRec = front->AddComponent<Recorder>();
    scene.Frames(1);
    struct Case {
        const char* name;
        Vector3 scale;
        float turn;  // degrees about z
        bool frontHit;
    };
    // At scale 4 the panel reaches 200 pixels from its centre, up to y = 530, and covers the tap.
    // Turned by 10 degrees it still does: in the panel's own axes the point is about 26 pixels
    // sideways and 148 up. A scale of 0 on an axis leaves no area to hit and no inverse to map the
    // point back with.
    const Case cases[] = {
        {"scaled to nothing, about to grow in", Vector3(0, 0, 0), 0, false},
        {"flattened", Vector3(1, 0, 1), 0, false},
        {"grown over the point", Vector3(4, 4, 1), 0, true},
        {"turned a little, reaching the point", Vector3(4, 4, 1), 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        front->transform().SetLocalScale(c.scale);
        front->transform().SetLocalEulerAngles({0, 0, c.turn});
        // Both lists are emptied for each case, as moving the front panel changes who gets "enter"
        // and "exit".
        frontRec->calls.clear();
        backRec->calls.clear();
        scene.Tap({270, 480});  // over the back panel, away from the front one at its own size
        EXPECT_EQ(!frontRec->calls.empty(), c.frontHit);
        if (!c.frontHit) {
            EXPECT_FALSE(backRec->calls.empty());  // the tap reaches what is drawn there
        }
    }
}

TEST(ButtonTest, OnlyPrimaryClicksOnAnInteractableButtonRunItsAction) {
    UiTestScene scene;
    GameObject* go = scene.Panel("Button", {0.5f, 0.5f}, {300, 120});
    auto* button = go->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    scene.Frames(1);
    scene.Tap({270, 480});
    scene.Tap({270, 480}, PointerButton::Right);
    // The left tap counts and the right one does not.
    EXPECT_EQ(clicks, 1);
    // A group on the button's own object is enough to switch it off, so the count stays at 1.
    go->AddComponent<CanvasGroup>()->interactable = false;
    scene.Tap({270, 480});
    EXPECT_EQ(clicks, 1);
}

TEST(EventTriggerTest, PointerDownEntryGetsTheEventData) {
    UiTestScene scene;
    GameObject* go = scene.Panel("Skill", {0.5f, 0.5f}, {200, 200});
    auto* trigger = go->AddComponent<EventTrigger>();
    EventTrigger::Entry entry;
    entry.eventID = EventTriggerType::PointerDown;
    std::vector<Vector2> downs;
    entry.callback.AddListener([&](PointerEventData& d) { downs.push_back(d.position); });
    // The entry is moved into the list, so its event type and listener have to be set before this.
    trigger->triggers.push_back(std::move(entry));
    scene.Frames(1);
    // No release is injected, so the one recorded call can come only from the press. The point is
    // off centre to show that the data carries the pointer's position and not the panel's.
    Input::Instance().InjectPointer({0, PointerButton::Left, PointerPhase::Down, {280, 470}});
    scene.Frames(1);
    ASSERT_EQ(downs.size(), 1u);  // on the press, not the release
    EXPECT_EQ(downs[0], Vector2(280, 470));
}

TEST(TextTest, MarkupOnlyWhenRichAndPreferredSizeFollowsTheText) {
    UiTestScene scene;
    // Built by hand because Panel would add an Image; this way the batches checked at the end come
    // from the text.
    GameObject* go = scene.engine.CreateGameObject("Label");
    go->transform().SetParent(&scene.root->transform(), false);
    go->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {1000, 200});
    auto* text = go->AddComponent<Text>();
    text->text = "<color=#00FF00>+10%</color> Attack Power";
    scene.Frames(1);
    // Markup is off by default, so this width includes the characters of the tags.
    const float plain = text->preferredWidth();
    text->richText = true;
    // Read with no frame in between, so the preferred width has to follow the switch at once.
    const float rich = text->preferredWidth();
    EXPECT_LT(rich, plain);
    EXPECT_GT(text->preferredHeight(), 0);
    scene.Frames(1);
    EXPECT_FALSE(scene.engine.GetSystem<UiSystem>()->canvas().Batches().empty());
}

}  // namespace
}  // namespace bumpfall
