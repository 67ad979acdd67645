/*
 * Builds and runs a full-screen test ad as a small state machine driven by Update. Show opens the
 * ad or queues a failure, Tick advances the clock and earns the reward, and Close hides the
 * screen. Reports of opening, clicks, failures and closing wait in a queue that a later Update
 * drains, so a caller has returned from Show before it hears the outcome; the reward is reported
 * straight from Tick. The flags for showing, watched and reward due are separate because a reward
 * can still be owed after the screen has closed.
 */
#include "platform/ads/TestAdView.h"

#include <cmath>
#include <string>

#include "platform/ads/TestAdNetwork.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/BackKeyAction.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace bumpfall {

namespace {

constexpr int kSortingOrder = 1000;  // above every screen of the game, toasts included

GameObject* Element(GameObject* parent, const char* name, Vector2 anchor, Vector2 size,
                    Vector2 position = {}) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetParent(&parent->transform(), false);
    go->AddComponent<RectTransform>()->Place(anchor, size, position);
    return go;
}

Image* Box(GameObject* parent, const char* name, Vector2 anchor, Vector2 size, Color color, float radius,
           Vector2 position = {}) {
    Image* image = Element(parent, name, anchor, size, position)->AddComponent<Image>();
    image->color = color;
    image->cornerRadius = radius;
    return image;
}

// The zero size is a placeholder: Stretch makes the text fill its parent. Labels take no raycasts,
// so a press on one goes to the box behind it.
Text* Label(GameObject* parent, const char* name, const std::string& text, int fontSize, Color color) {
    GameObject* go = Element(parent, name, {0.5f, 0.5f}, {0, 0});
    go->GetComponent<RectTransform>()->Stretch();
    Text* label = go->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->raycastTarget = false;
    return label;
}

}  // namespace

TestAdView* TestAdView::Create() {
    GameObject* root = GameObject::Create("TestAdNetwork");
    // The network holds a plain pointer to this view, so the object has to outlive scene changes.
    DontDestroyOnLoad(root);
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>()->sortingOrder = kSortingOrder;
    TestAdView* view = root->AddComponent<TestAdView>();

    // The backdrop takes every press, so nothing of the game under the ad can be touched.
    Image* backdrop = Box(root, "Screen", {0.5f, 0.5f}, {0, 0}, Color(0.07f, 0.07f, 0.11f, 1), 0);
    backdrop->GetComponent<RectTransform>()->Stretch();
    view->goScreen = &backdrop->gameObject();

    Image* card = Box(view->goScreen, "Card", {0.5f, 0.52f}, {860, 1180}, Color(0.2f, 0.22f, 0.34f, 1), 56);
    card->shadowColor = Color(0, 0, 0, 0.45f);
    card->shadowOffset = {0, -18};
    card->shadowSoftness = 40;
    card->gameObject().AddComponent<Button>()->onClick.AddListener([view] {
        // Stray taps are filtered here and in the close button's listener, not in Click or Close,
        // so automatic closing and calls through the network are not held back.
        if (!view->IsStrayTap()) {
            view->Click();
        }
    });
    Image* art =
        Box(&card->gameObject(), "Art", {0.5f, 0.64f}, {700, 560}, Color(0.36f, 0.55f, 0.95f, 1), 40);
    // Lets presses on the artwork through to the card, whose button handles the click.
    art->raycastTarget = false;
    Text* title = Label(&art->gameObject(), "Title", "Test Ad", 150, Color::white);
    title->outlineWidth = 6;
    title->outlineColor = Color(0.15f, 0.25f, 0.55f, 1);
    GameObject* caption = Element(&card->gameObject(), "Caption", {0.5f, 0.3f}, {760, 120});
    Label(caption, "Text", std::string(TestAdNetwork::kNetworkName) + " \xC2\xB7 rewarded video", 46,
          Color(0.82f, 0.85f, 0.95f, 1));
    Image* install =
        Box(&card->gameObject(), "Install", {0.5f, 0.12f}, {520, 130}, Color(0.35f, 0.8f, 0.4f, 1), 65);
    install->raycastTarget = false;
    Label(&install->gameObject(), "Text", "Learn more", 60, Color::white);

    Image* badge = Box(view->goScreen, "Badge", {0.12f, 0.95f}, {150, 70}, Color(1, 0.8f, 0.2f, 1), 20);
    badge->raycastTarget = false;
    Label(&badge->gameObject(), "Text", "AD", 44, Color(0.2f, 0.15f, 0.05f, 1));
    GameObject* countdown = Element(view->goScreen, "Countdown", {0.5f, 0.95f}, {600, 90});
    view->txtCountdown = Label(countdown, "Text", "", 52, Color::white);

    Image* close = Box(view->goScreen, "Close", {0.9f, 0.95f}, {120, 120}, Color(1, 1, 1, 0.25f), 60);
    close->gameObject().AddComponent<Button>()->onClick.AddListener([view] {
        if (!view->IsStrayTap()) {
            view->Close();
        }
    });
    view->goScreen->AddComponent<BackKeyAction>()->button = &close->gameObject();
    Label(&close->gameObject(), "Text", "X", 64, Color::white);

    // Only the child layer is hidden. The root stays active so that Update goes on delivering
    // reports and late rewards after the ad closes.
    view->goScreen->SetActive(false);
    return view;
}

void TestAdView::Show() {
    TestAdNetwork& network = TestAdNetwork::GetInstance();
    const TestAdSettings& settings = network.settings;
    // A request made while an ad is on screen fails with the no-fill code and leaves that ad
    // running.
    if (isShowing || !settings.fill) {
        Post([] {
            // The callback is looked up when the report runs, so one replaced or cleared in the
            // meantime is respected.
            if (auto& failed = TestAdNetwork::GetInstance().onRewardedVideoAdShowFailed) {
                failed({TestAdNetwork::kNoFillCode, "No ads to show"});
            }
        });
        return;
    }
    if (settings.showFail) {
        // Copied now because the settings may change before the report runs.
        const int code = settings.failCode;
        Post([code] {
            if (auto& failed = TestAdNetwork::GetInstance().onRewardedVideoAdShowFailed) {
                failed({code, "Show failed"});
            }
        });
        if (settings.closeAfterFail) {
            // The queue keeps its order, so this report follows the failure.
            Post([] {
                if (auto& closed = TestAdNetwork::GetInstance().onRewardedVideoAdClosed) {
                    closed();
                }
            });
        }
        return;
    }
    isShowing = true;
    isWatched = false;
    isRewardDue = false;
    elapsed = 0;
    // Needs the clock already at zero, or the screen would open with the previous ad's text.
    RefreshCountdown();
    goScreen->SetActive(true);
    Log::Info("TestAds: rewarded ad shown");
    const double revenue = settings.revenue;
    Post([revenue] {
        TestAdNetwork& live = TestAdNetwork::GetInstance();
        if (live.onRewardedVideoAdOpened) {
            live.onRewardedVideoAdOpened();
        }
        if (live.onImpressionDataReady) {
            // Lives only for the duration of the call, so a handler has to copy what it wants to
            // keep.
            const ImpressionData impression{TestAdNetwork::kNetworkName, "TestAd", TestAdNetwork::kAdUnit,
                                            revenue};
            live.onImpressionDataReady(&impression);
        }
    });
}

void TestAdView::Click() {
    if (!isShowing) {
        return;
    }
    Post([] {
        if (auto& clicked = TestAdNetwork::GetInstance().onRewardedVideoAdClicked) {
            clicked();
        }
    });
}

void TestAdView::Close() {
    // Stops a repeated close, so one showing gives at most one closed report. A reward already due
    // is not cancelled below.
    if (!isShowing) {
        return;
    }
    // Closing before the countdown ran out forfeits the reward: it is due only once watched.
    isShowing = false;
    goScreen->SetActive(false);
    Log::Info("TestAds: rewarded ad closed");
    Post([] {
        if (auto& closed = TestAdNetwork::GetInstance().onRewardedVideoAdClosed) {
            closed();
        }
    });
}

bool TestAdView::IsStrayTap() const {
    // A tap at 0.3 s is dropped and one at 0.5 s counts.
    return elapsed < kStrayTapTime;
}

int TestAdView::SecondsLeft() const {
    const float left = TestAdNetwork::GetInstance().settings.countdown - elapsed;
    // Rounded up so that 0 appears only at the end: with a countdown of 5 and 4.2 s elapsed, 0.8 s
    // is left and shows as 1.
    return left > 0 ? static_cast<int>(std::ceil(left)) : 0;
}

void TestAdView::Update() {
    std::vector<std::function<void()>> due;
    // Emptied before the reports run, because a report may call Show or Close and post again. Such
    // new entries wait for the next frame instead of growing the vector being looped over.
    due.swap(pending);
    for (const std::function<void()>& report : due) {
        report();
    }
    // A pause stops only the clock; queued reports above are still delivered. It is read after
    // them, so a pause set by a report takes effect in this frame.
    if (!TestAdNetwork::GetInstance().IsPaused()) {
        // Unscaled time keeps the countdown running when the game's time scale is zero.
        Tick(Time::unscaledDeltaTime());
    }
}

void TestAdView::OnDestroy() {
    TestAdNetwork& network = TestAdNetwork::GetInstance();
    if (network.view == this) {
        network.view = nullptr;
    }
}

void TestAdView::Post(std::function<void()> report) {
    pending.push_back(std::move(report));
}

void TestAdView::Tick(float seconds) {
    // The clock runs on after a close for as long as a reward is owed.
    if (!isShowing && !isRewardDue) {
        return;
    }
    const TestAdSettings& settings = TestAdNetwork::GetInstance().settings;
    elapsed += seconds;
    // isWatched stays set for the rest of the showing, so the reward becomes due only once.
    if (isShowing && !isWatched && elapsed >= settings.countdown) {
        isWatched = true;
        isRewardDue = true;
    }
    // With a countdown of 5 and a delay of 2, the reward is due at 5 s and reported at 7 s, even
    // if the ad was closed at 6 s.
    if (isRewardDue && elapsed >= settings.countdown + settings.rewardDelay) {
        isRewardDue = false;
        if (auto& rewarded = TestAdNetwork::GetInstance().onRewardedVideoAdRewarded) {
            rewarded();
        }
    }
    // Tested again because the reward handler may have closed the ad.
    if (isShowing) {
        RefreshCountdown();
        if (isWatched && settings.autoClose) {
            // Comes after the reward check, so with no delay the reward is reported before the
            // close.
            Close();
        }
    }
}

void TestAdView::RefreshCountdown() {
    const int left = SecondsLeft();
    txtCountdown->text = left > 0 ? "Reward in " + std::to_string(left) + " s" : "Reward earned";
}

}  // namespace bumpfall
