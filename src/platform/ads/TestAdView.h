#pragma once

#include <functional>
#include <vector>

#include "platform/core/Component.h"

namespace bumpfall {

class GameObject;
class Text;

// Plays the test ad network's rewarded ads: the full-screen ad (panel, "Test Ad" label, countdown, close
// button) on a child of its object, its real-time clock, and the network's queued reports.
class TestAdView : public Component {
public:
    // Seconds of real time after the ad opens in which taps on it are taken as the tail of the tap
    // that asked for it (a double tap), not as the player's choice.
    static constexpr float kStrayTapTime = 0.5f;

    GameObject* goScreen = nullptr;  // the ad's full-screen layer
    Text* txtCountdown = nullptr;

    // Builds the view on a new persistent object with its canvas above everything.
    static TestAdView* Create();

    void Show();
    // A tap on the ad ("Learn more").
    void Click();
    void Close();
    bool IsShowing() const { return isShowing; }
    // A tap now would come too soon after the ad opened to be meant for it.
    bool IsStrayTap() const;
    int SecondsLeft() const;

    void Update() override;
    void OnDestroy() override;

private:
    // Runs a report in the next frame's Update.
    void Post(std::function<void()> report);
    void Tick(float seconds);
    void RefreshCountdown();

    std::vector<std::function<void()>> pending;
    bool isShowing = false;
    bool isWatched = false;  // the countdown ran out while the ad was on screen
    bool isRewardDue = false;
    float elapsed = 0;  // seconds of real time since the ad opened
};

}  // namespace bumpfall
