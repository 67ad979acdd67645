/*
 * Drives the lobby widgets through real frames and checks their state just before and just after
 * the moment something should happen. Three scene structs extend UiTestScene: each builds its
 * objects, wires the component under test and runs some frames in its constructor, so a test
 * starts from a settled state. Times are counted in frames of a sixtieth of a second, so Frames(6)
 * means 0.1 s. Changing a widget's delay therefore means recounting the frames on both sides of
 * it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "lobby/UIVersionBuild.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTestScene.h"
#include "widgets/AnimatedButton.h"
#include "widgets/AutoTurnOffItSelf.h"
#include "widgets/Popup.h"
#include "widgets/ToastUIScript.h"

namespace bumpfall {
namespace {

using testing_ui::UiTestScene;

constexpr float kFrame = 1.0f / 60;
// Taps land here. The button panel is anchored at the middle of the screen, so this point has to
// stay inside its 300 by 120 area.
constexpr Vector2 kCentre{270, 480};

struct ButtonScene : UiTestScene {
    ButtonScene() {
        go = Panel("Button", {0.5f, 0.5f}, {300, 120});
        button = go->AddComponent<AnimatedButton>();
        // The handler captures this, so a ButtonScene must stay where it was built: a copy's
        // button would still count into the first object.
        button->onClick.AddListener([this] { ++clicks; });
        Frames(1);
    }
    GameObject* go;
    AnimatedButton* button;
    int clicks = 0;
};

TEST(AnimatedButtonTest, ClickArrivesATenthOfASecondLate) {
    ButtonScene scene;
    scene.Tap(kCentre);
    EXPECT_EQ(scene.clicks, 0);
    scene.Frames(6);  // 0.1 s after the release
    EXPECT_EQ(scene.clicks, 1);
}

TEST(AnimatedButtonTest, HidingTheButtonBeforeTheClickArrivesCancelsIt) {
    ButtonScene scene;
    scene.Tap(kCentre);
    // Two frames are about 0.03 s, so the click is still pending when the button is hidden. The 30
    // frames afterwards leave ample time for it to arrive if hiding had not cancelled it.
    scene.Frames(2);
    scene.go->SetActive(false);
    scene.go->SetActive(true);
    scene.Frames(30);
    EXPECT_EQ(scene.clicks, 0);
    EXPECT_FLOAT_EQ(scene.go->transform().localScale().x, 1);
}

TEST(AnimatedButtonTest, RightClickOnlyAnimatesAndSoDoesALockedButton) {
    // The first round presses an enabled button with the right mouse button, the second a disabled
    // one with the left. Both must move like a normal press and leave the click count at 0.
    for (bool rightButton : {true, false}) {
        ButtonScene scene;
        scene.button->interactable = rightButton;  // the left-button case is a locked button
        const PointerButton b = rightButton ? PointerButton::Right : PointerButton::Left;
        const int id = rightButton ? kMousePointerId - 1 : kMousePointerId;
        Input::Instance().InjectPointer({id, b, PointerPhase::Down, kCentre});
        // Seven frames, about 0.12 s, bring the scale down to 0.9. Four frames after the release
        // catch it above 1, and 30 more let it settle.
        scene.Frames(7);
        EXPECT_NEAR(scene.go->transform().localScale().x, 0.9f, 1e-4f);  // squashed while held
        Input::Instance().InjectPointer({id, b, PointerPhase::Up, kCentre});
        scene.Frames(4);
        EXPECT_GT(scene.go->transform().localScale().x, 1.0f);  // bouncing
        scene.Frames(30);
        EXPECT_NEAR(scene.go->transform().localScale().x, 1.0f, 1e-4f);
        EXPECT_EQ(scene.clicks, 0);
    }
}

struct ToastScene : UiTestScene {
    ToastScene() {
        GameObject* toastObject = engine.CreateGameObject("Toast");
        toastObject->transform().SetParent(&root->transform(), false);
        toastObject->AddComponent<RectTransform>()->Stretch();
        holder = Panel("Holder", {0.5f, 0.5f}, {100, 100}, toastObject);
        GameObject* glow = Panel("Glow", {0.5f, 0.5f}, {100, 100}, holder);
        GameObject* label = engine.CreateGameObject("Text");
        label->transform().SetParent(&holder->transform(), false);
        label->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {900, 100});
        // The component sits on the outer object, which stays active, while only the holder below
        // it is shown and hidden.
        toast = toastObject->AddComponent<ToastUIScript>();
        toast->goHolder = holder;
        toast->rectImageGlow = glow->GetComponent<RectTransform>();
        toast->txtContent = label->AddComponent<Text>();
        // The holder starts hidden, so a later activeSelf() of true can only come from a toast
        // being shown.
        holder->SetActive(false);
        Frames(1);
    }
    GameObject* holder;
    ToastUIScript* toast;
};

TEST(ToastUIScriptTest, ThreeToastsInASecondShowTheLastForTheFullTime) {
    ToastScene scene;
    std::vector<std::string> lines;
    Log::AddListener([&](LogKind, const std::string& text) { lines.push_back(text); });
    ToastUIScript::ShowToast("Not enough gold!");
    scene.Frames(30);
    ToastUIScript::ShowToast("Ad not available!!!");
    scene.Frames(30);
    ToastUIScript::ShowToast("Unlocked !!!");
    EXPECT_EQ(scene.toast->txtContent->text, "Unlocked !!!");
    // A toast lasts about 2.5 s. The first one's time would run out 1.5 s after the third call, or
    // 90 frames in, so a holder still visible at frame 148 proves that the older timers no longer
    // count. By frame 151 the third has ended too.
    scene.Frames(148);  // 2.47 s after the third
    EXPECT_TRUE(scene.holder->activeSelf());
    scene.Frames(3);
    EXPECT_FALSE(scene.holder->activeSelf());
    // The glow started 100 wide, so a width above 500 shows that it was resized for the message.
    EXPECT_GT(scene.toast->rectImageGlow->sizeDelta.x, 500);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "ToastUI: Unlocked !!!"), 1);
}

TEST(ToastUIScriptTest, WithoutALiveToastMessagesAreDropped) {
    Engine engine;  // the toast is one per engine, and this one has none
    ToastUIScript::ShowToast("nobody hears this");
    ToastUIScript::ShowToast("nor this", 0.5f);
    // There is no state to inspect here: the test passes if both calls return without crashing.
    SUCCEED();
}

// A dialog with a dimming background and an animator whose "Open" and "Close" states scale it.
struct DialogScene : UiTestScene {
    explicit DialogScene(bool closeAnimation) {
        dialog = Panel("Dialog", {0.5f, 0.5f}, {600, 600});
        background = dialog->GetComponent<Image>();
        // Set before the Popup is added, because the popup takes its target opacity, alphaMax,
        // from the image.
        background->color.a = 0.6f;
        auto controller = std::make_shared<AnimatorController>();
        AnimatorLayer layer;
        layer.defaultState = "Open";
        layer.states.push_back(
            {"Open", [](GameObject& g) { return TweenScale(g.transform(), 1.0f, 0.3f); }, ""});
        layer.states.push_back(
            {"Close", [](GameObject& g) { return TweenScale(g.transform(), 0.5f, 0.3f); }, ""});
        controller->layers.push_back(layer);
        {
            ConstructionScope scope(engine);
            animator = dialog->AddComponent<Animator>();
            animator->controller = controller;
            animator->ignoreTimeScale = true;
            popup = dialog->AddComponent<Popup>();
            popup->objectWillDisable = dialog;
            popup->imgBg = background;
            popup->isHasCloseAnimation = closeAnimation;
        }
        // 40 frames are about 0.67 s, more than twice the 0.3 s of the opening tween, so tests
        // begin with the dialog fully open.
        Frames(40);
    }
    GameObject* dialog;
    Image* background;
    Animator* animator;
    Popup* popup;
};

TEST(PopupTest, BackgroundFadesInToItsSceneOpacity) {
    DialogScene scene(true);
    EXPECT_FLOAT_EQ(scene.popup->alphaMax, 0.6f);
    EXPECT_NEAR(scene.background->color.a, 0.6f, 1e-4f);
}

TEST(PopupTest, CloseWithoutAnimationHidesInTheSameFrame) {
    DialogScene scene(false);
    scene.popup->_Close();
    // No frame runs between the call and this check, so the hiding has to happen inside _Close()
    // itself.
    EXPECT_FALSE(scene.dialog->activeSelf());
}

TEST(PopupTest, CloseAnimationHidesHalfASecondOfRealTimeLaterEvenInSlowMotion) {
    DialogScene scene(true);
    // At a tenth of normal speed, 31 frames are 0.52 s of real time but only 0.05 s of game time.
    // A close delay counted in game time would leave the dialog open at the last check.
    Time::SetTimeScale(0.1f);
    scene.popup->_Close();
    EXPECT_TRUE(scene.animator->IsInState(0, "Close"));
    scene.Frames(29);
    EXPECT_TRUE(scene.dialog->activeSelf());
    EXPECT_LT(scene.background->color.a, 0.6f);
    scene.Frames(2);
    EXPECT_FALSE(scene.dialog->activeSelf());
    // The time scale is global, so it goes back to 1 for the tests that follow. The checks above
    // are EXPECTs, which let the test reach this line even when they fail.
    Time::SetTimeScale(1);
}

TEST(AutoTurnOffItSelfTest, ShowingAgainRestartsTheTimer) {
    UiTestScene scene;
    GameObject* effect = scene.engine.CreateGameObject("Effect");
    effect->AddComponent<AutoTurnOffItSelf>();
    scene.Frames(180, kFrame);  // 3 s
    effect->SetActive(false);
    effect->SetActive(true);
    // The effect hides itself after 5 s. Had the first timer kept running, it would have fired 2 s
    // into this stretch, so being active at its end shows that the timer restarted.
    scene.Frames(150, kFrame);  // 5.5 s after the first showing
    EXPECT_TRUE(effect->activeSelf());
    scene.Frames(152, kFrame);  // 5.03 s after the second
    EXPECT_FALSE(effect->activeSelf());
}

TEST(UIVersionBuildTest, VersionTextFallsBackToBuildZero) {
    // VersionText is called on the class itself, so this test needs no engine or scene.
    EXPECT_EQ(UIVersionBuild::VersionText("1.0.0", "42"), "v1.0.0.42");
    EXPECT_EQ(UIVersionBuild::VersionText("1.0.0", ""), "v1.0.0.0");
}

}  // namespace
}  // namespace bumpfall
