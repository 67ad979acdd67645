/*
 * Sets up the start-up scene and the loading screen shown during it. BuildStartupScene does not
 * build the persistent objects itself but gives SingletonLoaderScript an ordered list of functions
 * that do: the services and data stores, then audio, toasts and the loading screen. The loading
 * screen joins an Animator, which changes the canvas's opacity, to a LoadingScreen component that
 * holds the bar and the texts. Sounds are rendered a frame late by a small helper component beside
 * the AudioController.
 */
#include "scenes/StartupScene.h"

#include "analytics/FacebookSDKInit.h"
#include "audio/AudioController.h"
#include "looks/FighterModel.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/render/Camera.h"
#include "platform/ui/Animator.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "progression/DateTimePlayGame.h"
#include "scenes/PersistentObjects.h"
#include "sounds/GameSounds.h"
#include "startup/LoadingScreen.h"
#include "startup/SingletonLoaderScript.h"
#include "startup/StartupSceneManager.h"
#include "ui/LobbyIcons.h"
#include "ui/UiKit.h"

namespace bumpfall {
namespace {

constexpr float kFadeOutSeconds = 0.35f;
constexpr Color kSky = Color::FromBytes(120, 190, 255);
constexpr Color kTrack = Color(0.16f, 0.1f, 0.3f, 0.45f);

// States: "Idle" (entered when shown), "Show" (fully opaque) and "Hide" (fades out).
std::shared_ptr<const AnimatorController> LoadingController() {
    // Built on the first call and then shared by every loading screen. That works because the
    // states keep nothing of their own: each looks up the CanvasGroup of the object it is given,
    // which therefore has to have one.
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>();
        AnimatorLayer layer;
        layer.defaultState = "Idle";
        layer.states.push_back({"Idle", nullptr, ""});
        layer.states.push_back({"Show",
                                [](GameObject& g) {
                                    // Sets the opacity outright before the tween, so a screen that
                                    // "Hide" has faded to 0 is fully visible again at once.
                                    CanvasGroup& group = *g.GetComponent<CanvasGroup>();
                                    group.alpha = 1;
                                    return TweenFade(group, 1, 0.01f);
                                },
                                ""});
        layer.states.push_back(
            {"Hide",
             [](GameObject& g) { return TweenFade(*g.GetComponent<CanvasGroup>(), 0, kFadeOutSeconds); },
             ""});
        layer.transitions.push_back({"Show", "", "Show"});
        layer.transitions.push_back({"Hide", "", "Hide"});
        c->layers.push_back(std::move(layer));
        return c;
    }();
    return controller;
}

// Synthesizes the game's sounds in the frame after the first, behind the loading screen, so the
// first frame comes without waiting for them.
class LoadSoundsLater : public Component {
public:
    // Set by BuildAudio right after both components are added, before the delayed load reads it.
    AudioController* controller = nullptr;

    void Start() override { StartRoutine(Load()); }

private:
    Routine Load() {
        co_await WaitForNextFrame();
        // Only the AudioController that became the shared instance gets the sounds, so a duplicate
        // does not render them all again. The null test covers the case where both pointers are
        // null and would compare equal.
        if (AudioController::Instance == controller && controller != nullptr) {
            LoadGameSounds(*controller);
        }
    }
};

GameObject* BuildAudio() {
    GameObject* go = GameObject::Create("AudioController");
    // The right side of an assignment is evaluated first, so the AudioController is added before
    // LoadSoundsLater.
    go->AddComponent<LoadSoundsLater>()->controller = go->AddComponent<AudioController>();
    return go;
}

}  // namespace

GameObject* BuildLoadingScreen() {
    GameObject* canvas = UiKit::CreateCanvas("LoadingScreen", 90);
    // Both fading states of the animator work on this group, so it has to be on the same object as
    // the Animator added below.
    canvas->AddComponent<CanvasGroup>();
    Image* sky = UiKit::CreateElement(canvas, "Background", {0.5f, 0.5f}, {0, 0})->AddComponent<Image>();
    sky->GetComponent<RectTransform>()->Stretch();
    sky->color = kSky;
    // A corner radius of 380 is half the side of 760, which rounds the square into a full circle.
    Image* glow = UiKit::CreatePanel(canvas, "Glow", {0.5f, 0.62f}, {760, 760}, Color(1, 1, 1, 0.25f), 380);
    glow->shadowColor = Color::clear;
    Image* coin =
        UiKit::CreateElement(canvas, "Coin", {0.5f, 0.62f}, {220, 220}, {250, 230})->AddComponent<Image>();
    coin->sprite = LobbyIcons::Coin();

    GameObject* title = UiKit::CreateElement(canvas, "Title", {0.5f, 0.62f}, {1000, 260});
    Text* titleText = UiKit::CreateLabel(title, "Text", "BUMPFALL", 170, Color::white);
    titleText->outlineWidth = 12;
    titleText->outlineColor = UiKit::kInk;
    GameObject* tagline = UiKit::CreateElement(canvas, "Tagline", {0.5f, 0.62f}, {900, 90}, {0, -170});
    UiKit::CreateLabel(tagline, "Text", "Bump them off. Be the last cat standing!", 46, UiKit::kInk);

    // The progress bar: a rounded track with a filled bar inside.
    Image* track = UiKit::CreatePanel(canvas, "ProgressBar", {0.5f, 0.2f}, {760, 64}, kTrack, 32);
    track->shadowColor = Color::clear;
    // Lies centred in the track with an even rim of 10 units: (760 - 740) / 2 across and (64 - 44)
    // / 2 in height. Its radius of 22 is half its height, as the track's 32 is of 64, so both have
    // round ends.
    Image* fill =
        UiKit::CreateElement(&track->gameObject(), "Fill", {0.5f, 0.5f}, {740, 44})->AddComponent<Image>();
    fill->color = UiKit::kPrimary;
    fill->cornerRadius = 22;
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    GameObject* percent = UiKit::CreateElement(canvas, "Percent", {0.5f, 0.2f}, {400, 80}, {0, 80});
    Text* percentText = UiKit::CreateLabel(percent, "Text", "0%", 48, Color::white);
    percentText->outlineWidth = 4;
    percentText->outlineColor = UiKit::kInk;
    GameObject* version = UiKit::CreateElement(canvas, "Version", {0.5f, 0}, {600, 70}, {0, 70});
    Text* versionText = UiKit::CreateLabel(version, "Text", "", 36, Color(1, 1, 1, 0.85f));

    Animator* animator = canvas->AddComponent<Animator>();
    animator->controller = LoadingController();
    auto* screen = canvas->AddComponent<LoadingScreen>();
    // The component builds nothing itself here; it works on the parts it is handed, so these
    // fields have to be set before the screen is used.
    screen->barFillImage = fill;
    screen->barFillImageParent = &track->gameObject();
    screen->percentLoadedText = percentText;
    screen->txtVersion = versionText;
    // The fade-out ends the loading screen's showing.
    animator->OnClipEnd("Hide", [screen] { screen->Hide(); });
    return canvas;
}

void BuildStartupScene() {
    // First, so that the first start is on record before any event asks for the days since.
    GameObject::Create("DateTimePlayGame")->AddComponent<DateTimePlayGame>();
    GameObject* loader = GameObject::Create("SingletonLoader");
    auto* script = loader->AddComponent<SingletonLoaderScript>();
    // The order matters, as later entries rely on earlier ones. The entries are functions, so
    // nothing in the list is created by filling it in.
    script->listPersistentObject = {
        [] {
            BuildPersistentObjects();
            // BuildPersistentObjects makes many objects and returns none, so this entry reports
            // null. The cast gives the lambda the return type GameObject*, like the builders next
            // to it.
            return static_cast<GameObject*>(nullptr);
        },
        BuildAudio,
        UiKit::CreateToast,
        BuildLoadingScreen,
    };
    // The loading screen covers the whole view; the camera only stands for the scene's own.
    GameObject::Create("StartupCamera")->AddComponent<Camera>();
    GameObject::Create("FacebookSDKInit")->AddComponent<FacebookSDKInit>();
    GameObject::Create("StartupSceneManager")->AddComponent<StartupSceneManager>()->isEnableLog = true;
}

}  // namespace bumpfall
