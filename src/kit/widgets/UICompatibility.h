#pragma once

#include "platform/core/Component.h"

namespace bumpfall {

// A switch for scene controls to bind: whether presses on interface elements start steering drags.
class UICompatibility : public Component {
public:
    // True: a press that lands on an interface element reports no drag.
    void SetCompatibility(bool value);
};

}  // namespace bumpfall
