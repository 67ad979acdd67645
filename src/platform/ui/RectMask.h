#pragma once

#include "platform/core/Component.h"

namespace bumpfall {

// Clips the drawing and the pointer hits of the element's descendants to its rectangle (scroll views).
class RectMask : public Component {};

}  // namespace bumpfall
