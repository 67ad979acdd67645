#pragma once

#include <memory>

#include "platform/render/Texture.h"

namespace bumpfall {

// The 2×2 atlas of particle shapes, in the order of BillboardShape: glow, star, puff, confetti.
std::shared_ptr<Texture> BuildParticleAtlas();

}  // namespace bumpfall
