#pragma once

#include <functional>

#include "platform/core/Component.h"
#include "platform/input/Input.h"

namespace bumpfall {

// Pointer id of the drags that the arrow keys and WASD make up.
inline constexpr int kKeyboardPointerId = -100;

// Hands the drag reports of the game's input to `onDrag` while the component is enabled on an active object:
// every movement of a dragging pointer, and, every frame that arrow keys or WASD are held, a drag from the
// origin towards the keys' heading (so steering by keys goes through the same code as steering by touch).
class DragReport : public Component {
public:
    std::function<void(const DragGesture&)> onDrag;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    int listener = -1;
};

}  // namespace bumpfall
