#pragma once

#include <string>

#include "platform/core/Component.h"

namespace bumpfall {

class CanvasGroup;
class GameObject;
class Text;

// "+1" over the player's cat when it is credited with a knock-out, with the size it grows to
// underneath; it pops in, rises and fades.
class KnockOutCallout : public Component {
public:
    static constexpr float kShowSeconds = 1.3f;  // real time

    GameObject* player = nullptr;  // the fighter it floats over
    GameObject* goCallout = nullptr;
    CanvasGroup* canvasGroup = nullptr;
    Text* txtPlus = nullptr;
    Text* txtSize = nullptr;

    // The size line for a fighter grown to `scale` times its start size: "SIZE ×1.5".
    static std::string SizeText(float scale);

    void Show(float scale);
    void Hide();
    bool IsShown() const;

    void LateUpdate() override;

private:
    float age = -1;  // seconds shown, negative when hidden
};

}  // namespace bumpfall
