#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/EngineLocal.h"
#include "platform/core/Routine.h"

namespace bumpfall {

class GameObject;
class RectTransform;
class Text;

// The one toast of the game: a short message shown for 2.5 seconds of real time. A new message replaces
// the one shown and gets the full time. Persistent; the first instance wins.
class ToastUIScript : public Component {
public:
    static inline EngineLocal<ToastUIScript*> Instance;

    GameObject* goHolder = nullptr;  // a child of the toast's object
    RectTransform* rectImageGlow = nullptr;
    Text* txtContent = nullptr;

    static constexpr float kShowSeconds = 2.5f;

    // Shows a message now through the live instance; nothing without one.
    static void ShowToast(const std::string& sToast);
    // Shows a message after timeDelay seconds of game time, if a live instance exists now.
    static void ShowToast(const std::string& sToast, float timeDelay);

    void Awake() override;
    void OnDestroy() override;

private:
    void Show(const std::string& sToast);
    Routine HideLater();

    RoutineHandle pendingHide;
};

}  // namespace bumpfall
