#pragma once

#include "platform/core/Component.h"

namespace bumpfall {

// A fighter's pet and its bonuses in whole percent.
class Pet : public Component {
public:
    int attackFactor = 0;
    int weightFactor = 0;
    int manaFactor = 0;  // shortens the skill's reload time
};

}  // namespace bumpfall
