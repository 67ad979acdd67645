#pragma once

#include <memory>

#include "platform/math/Color.h"
#include "platform/render/Mesh.h"

namespace bumpfall {

// The meshes of the worn items, each in its anchor's space on the cat model (body radius 0.5,
// facing +Z): noses on the muzzle, hats on the crown of the head, scarves round the neck, pets on
// the ground beside the fighter.
namespace WearableMeshes {

enum class NoseStyle { Button, Clown, Heart, Triangle, Nugget, Dog, Snout };
std::shared_ptr<Mesh> Nose(NoseStyle style, const Color& color);

enum class HatStyle { Party, Crown, TopHat, Beanie, Cap, Flower, Halo, Viking, Wizard };
std::shared_ptr<Mesh> Hat(HatStyle style, const Color& main, const Color& accent);

enum class ScarfStyle { Knit, BowTie, Bandana };
std::shared_ptr<Mesh> Scarf(ScarfStyle style, const Color& main, const Color& accent);

enum class PetStyle { Chick, Bunny, Ghost, Slime, Star };
std::shared_ptr<Mesh> Pet(PetStyle style);

}  // namespace WearableMeshes
}  // namespace bumpfall
