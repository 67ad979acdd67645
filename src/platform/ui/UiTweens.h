#pragma once

#include "platform/tween/TweenEngine.h"

namespace bumpfall {

class CanvasGroup;
class Graphic;

// Opacity tweens, targeted at the graphic or group and killed with its object.
Tween TweenFade(Graphic& graphic, float endAlpha, float duration);
Tween TweenFade(CanvasGroup& group, float endAlpha, float duration);

}  // namespace bumpfall
