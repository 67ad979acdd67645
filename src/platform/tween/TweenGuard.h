#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace bumpfall {

class GameObject;

// Kills the tweens of an object's parts when the object is destroyed, so no tween writes to freed memory.
// The tween helpers add it to the objects they animate.
class TweenGuard : public Component {
public:
    ~TweenGuard() override;

    // Registers `target` (a part of object, such as its Transform) as a tween target to kill with object.
    static void Protect(GameObject& object, const void* target);

private:
    std::vector<const void*> targets;
};

}  // namespace bumpfall
