#pragma once

#include "platform/core/Component.h"

namespace bumpfall {

// Keeps its element's anchors on the screen's safe area, so what it holds stays clear of notches and
// rounded corners. Meant for a full-screen child of a canvas.
class SafeArea : public Component {
public:
    void Awake() override { Apply(); }
    void Update() override { Apply(); }

private:
    void Apply();
};

}  // namespace bumpfall
