#pragma once

#include <cstdint>

#include "platform/core/Component.h"

namespace bumpfall {

class AnimatedButton;
class GameObject;
class Popup;

// Asks for a store rating after good matches: the first time through the platform's review prompt,
// later through the game's own dialog, never twice within ratePeriod, and never again once the
// player rated or said never. Persistent: the first instance lives for the whole run; a later one
// destroys itself at its creation.
class RateMeDialog : public Component {
public:
    static constexpr const char* IS_NEVER_SHOW_RATE = "RATE_ME_NEVER_SHOW";
    static constexpr const char* IS_SHOWED_NATIVE_RATE = "IS_SHOWED_NATIVE_RATE";
    static constexpr const char* LAST_TIME_SHOW_RATE = "LAST_TIME_SHOW_RATE";
    static constexpr std::int64_t ratePeriod = 259200;  // seconds (three days)

    // The live instance, or null.
    static RateMeDialog* Instance();

    GameObject* goContainer = nullptr;  // the dialog; hidden while not asking
    Popup* popup = nullptr;
    AnimatedButton* btnRate = nullptr;
    AnimatedButton* btnNotNow = nullptr;
    AnimatedButton* btnNever = nullptr;

    // A rating request: the review prompt or the dialog, when the rules allow one now.
    void ShowRateDialog();
    void CloseRateDialog();
    // Opens the game's store page.
    void RateMeInStore();

    void Awake() override;
    void OnDestroy() override;

private:
    void Rate();
    void Never();
};

}  // namespace bumpfall
