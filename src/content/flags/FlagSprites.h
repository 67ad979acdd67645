#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Sprite.h"

namespace bumpfall {

// The country flags of the build's atlas, one sprite per code in atlas order, each named by its code.
// The atlas is read once per run, on the first call; without it the sprites have no texture (and the
// reason is logged), so flags show as plain panels.
const std::vector<std::shared_ptr<Sprite>>& FlagSprites();

}  // namespace bumpfall
