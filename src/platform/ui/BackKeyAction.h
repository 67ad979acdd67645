#pragma once

#include "platform/core/Component.h"

namespace bumpfall {

class GameObject;

// Marks a screen that answers the back key (Escape; the back button on phones). While the screen is shown
// and no screen drawn above it answers first, the key clicks `button`, the screen's own close or back
// button, as a tap would; with no button, or with the button hidden, the key does nothing (and nothing
// under the screen answers it either).
class BackKeyAction : public Component {
public:
    GameObject* button = nullptr;

    // Clicks the button if it is shown.
    void Press();
};

}  // namespace bumpfall
