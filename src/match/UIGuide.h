#pragma once

#include "platform/core/Component.h"

namespace bumpfall {

// The first-play tutorial overlay; shown by the match flow when the tutorial is set up.
class UIGuide : public Component {};

}  // namespace bumpfall
