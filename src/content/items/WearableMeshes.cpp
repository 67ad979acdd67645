/*
 * Models the noses, hats, scarves and pets out of simple primitives. Each public function starts
 * an empty PartsMesh, lets a switch on the style add coloured parts, and returns the single merged
 * mesh. Positions are relative to the point the item is attached to, with +Y up and +Z to the
 * front, and mirrored pairs come from a loop over a side of -1 and 1. Every call builds a new
 * mesh, so sharing is up to the caller. A style without a case would give an empty mesh, not null.
 */
#include "items/WearableMeshes.h"

#include <cmath>

#include "items/PartsMesh.h"
#include "platform/render/MeshBuilder.h"

namespace bumpfall::WearableMeshes {

namespace {

using namespace MeshBuilder;

// Shared by the pets' eyes and the ghost's mouth, so their dark parts match.
const Color kInk{0.12f, 0.09f, 0.12f, 1};
const Color kShine{1, 1, 1, 1};
const Color kBlush{1.0f, 0.6f, 0.68f, 1};

// Two dark eyes with a highlight each, `apart` from the middle, on a surface facing +Z at `z`.
void Eyes(PartsMesh& parts, float apart, float y, float z, float size) {
    // Only the eye position is mirrored. The highlight is shifted to +X on both sides, as if one
    // light shone on both eyes.
    for (float side : {-1.0f, 1.0f}) {
        parts.Add(Sphere(size, 8, 6), kInk, Vector3(side * apart, y, z));
        // The highlight's centre lies about 0.76 of the eye's size from the eye's centre and its
        // radius is 0.4, so it reaches 1.16 and stands out of the surface instead of being buried.
        parts.Add(Sphere(size * 0.4f, 6, 4), kShine,
                  Vector3(side * apart + size * 0.3f, y + size * 0.35f, z + size * 0.6f));
    }
}

}  // namespace

// The anchor is on the face, so parts are pushed a little along +Z to stand out from it.
std::shared_ptr<Mesh> Nose(NoseStyle style, const Color& color) {
    PartsMesh parts;
    switch (style) {
        case NoseStyle::Button:
            parts.Add(Sphere(0.055f, 10, 6), color, Vector3(0, 0, 0.012f), Vector3::zero,
                      Vector3(1.1f, 0.8f, 0.8f));
            break;
        case NoseStyle::Clown:
            parts.Add(Sphere(0.09f, 14, 10), color, Vector3(0, 0, 0.05f));
            parts.Add(Sphere(0.025f, 6, 4), kShine, Vector3(0.03f, 0.04f, 0.12f));
            break;
        case NoseStyle::Heart:
            // Two balls side by side make the lobes, and a cone turned by 180 degrees gives the
            // point below them.
            parts.Add(Sphere(0.04f, 10, 6), color, Vector3(-0.03f, 0.01f, 0.02f));
            parts.Add(Sphere(0.04f, 10, 6), color, Vector3(0.03f, 0.01f, 0.02f));
            parts.Add(Cone(0.052f, 0.07f, 12), color, Vector3(0, 0.0f, 0.02f), Vector3(0, 0, 180),
                      Vector3(1, 1, 0.7f));
            break;
        case NoseStyle::Triangle:
            // With three sides the cone becomes a pyramid, which gives the triangular outline.
            parts.Add(Cone(0.05f, 0.08f, 3), color, Vector3(0, 0.0f, 0.0f), Vector3(90, 0, 180));
            break;
        case NoseStyle::Nugget:
            parts.Add(Ellipsoid(0.07f, 0.05f, 0.05f, 12, 8), color, Vector3(0, 0, 0.025f));
            parts.Add(Sphere(0.018f, 6, 4), kShine, Vector3(0.025f, 0.025f, 0.065f));
            break;
        case NoseStyle::Dog:
            parts.Add(Ellipsoid(0.085f, 0.055f, 0.05f, 14, 8), color, Vector3(0, 0, 0.02f));
            parts.Add(Sphere(0.02f, 6, 4), kShine, Vector3(0.03f, 0.03f, 0.06f));
            break;
        case NoseStyle::Snout:
            parts.Add(Cylinder(0.075f, 0.05f, 18), color, Vector3(0, 0, 0.02f), Vector3(90, 0, 0),
                      Vector3(1, 1, 0.8f));
            // The nostrils sit at the front of the disc, whose axis was turned from up to forward
            // by the 90 degrees above.
            for (float side : {-1.0f, 1.0f}) {
                parts.Add(Ellipsoid(0.015f, 0.025f, 0.01f, 6, 4), Color(0.55f, 0.2f, 0.3f, 1),
                          Vector3(side * 0.028f, 0, 0.046f));
            }
            break;
    }
    return parts.Build();
}

// The anchor is on top of the head. Domed hats start below it, so that they enclose the head and
// do not rest on it.
std::shared_ptr<Mesh> Hat(HatStyle style, const Color& main, const Color& accent) {
    PartsMesh parts;
    switch (style) {
        case HatStyle::Party:
            parts.Add(Cone(0.14f, 0.34f, 18), main, Vector3(0, 0.0f, 0), Vector3(-8, 0, 6));
            parts.Add(Torus(0.135f, 0.025f, 18, 6), accent, Vector3(0, 0.01f, 0));
            parts.Add(Sphere(0.05f, 10, 6), accent, Vector3(0.035f, 0.34f, -0.045f));
            break;
        case HatStyle::Crown:
            parts.Add(Ring(0.12f, 0.155f, 0.1f, 24), main, Vector3(0, 0.06f, 0));
            for (int i = 0; i < 5; ++i) {
                // 1.2566 radians are 72 degrees, a fifth of a turn. The radius 0.138 is the middle
                // of the band between 0.12 and 0.155, and height 0.11 is its top edge, 0.06 plus
                // half of 0.1.
                const float a = static_cast<float>(i) * 1.2566f;
                const Vector3 at(std::sin(a) * 0.138f, 0.11f, std::cos(a) * 0.138f);
                parts.Add(Cone(0.035f, 0.08f, 8), main, at);
                // The point is 0.08 high, so a jewel at 0.09 rests on its tip.
                parts.Add(Sphere(0.022f, 6, 4), accent, at + Vector3(0, 0.09f, 0));
            }
            parts.Add(Sphere(0.03f, 8, 6), accent, Vector3(0, 0.06f, 0.155f));
            break;
        case HatStyle::TopHat:
            parts.Add(Cylinder(0.25f, 0.02f, 28), main, Vector3(0, 0.02f, 0));
            parts.Add(Cylinder(0.15f, 0.27f, 24), main, Vector3(0, 0.16f, 0));
            // The band is 0.003 wider than the crown of the hat; at an equal radius the two
            // surfaces would coincide and flicker.
            parts.Add(Cylinder(0.153f, 0.05f, 24), accent, Vector3(0, 0.06f, 0));
            break;
        case HatStyle::Beanie:
            parts.Add(Ellipsoid(0.34f, 0.22f, 0.34f, 22, 10), main, Vector3(0, -0.04f, 0));
            parts.Add(Torus(0.33f, 0.05f, 24, 8), accent, Vector3(0, -0.04f, 0));
            // The dome ends at -0.04 + 0.22 = 0.18, so the bobble at 0.19 sits sunk into it with
            // no gap.
            parts.Add(Sphere(0.075f, 10, 8), accent, Vector3(0, 0.19f, 0));
            break;
        case HatStyle::Cap:
            parts.Add(Ellipsoid(0.32f, 0.17f, 0.32f, 22, 10), main, Vector3(0, -0.03f, 0));
            // The peak is a whole flat disc centred near the rim of the dome. Its back half
            // disappears inside, and the front reaches 0.3 + 0.17 * 0.9 = 0.453.
            parts.Add(Cylinder(0.17f, 0.02f, 20), accent, Vector3(0, -0.01f, 0.3f), Vector3(-8, 0, 0),
                      Vector3(1, 1, 0.9f));
            parts.Add(Sphere(0.03f, 8, 6), accent, Vector3(0, 0.15f, 0));
            break;
        case HatStyle::Flower:
            for (int i = 0; i < 6; ++i) {
                const float a = static_cast<float>(i) * 1.0472f;
                // Petals stand 60 degrees apart around a centre off to one side of the head. A
                // positive turn about Y swings +X towards -Z, so the angle is negated to point
                // each petal outwards; 57.3 converts radians to degrees. Petal 1 is offset by
                // (0.045, 0.078) and turned by -60.
                parts.Add(Ellipsoid(0.09f, 0.035f, 0.06f, 10, 6), main,
                          Vector3(0.17f + std::cos(a) * 0.09f, 0.0f, 0.1f + std::sin(a) * 0.09f),
                          Vector3(0, -a * 57.3f, 0));
            }
            parts.Add(Sphere(0.06f, 10, 6), accent, Vector3(0.17f, 0.02f, 0.1f));
            break;
        case HatStyle::Halo:
            // The ring hovers clear of the head and uses the main colour alone.
            parts.Add(Torus(0.17f, 0.028f, 28, 8), main, Vector3(0, 0.26f, 0), Vector3(-10, 0, 0));
            break;
        case HatStyle::Viking:
            parts.Add(Ellipsoid(0.33f, 0.22f, 0.33f, 22, 10), main, Vector3(0, -0.04f, 0));
            parts.Add(Torus(0.32f, 0.035f, 24, 8), accent, Vector3(0, -0.03f, 0));
            // The minus sign tips each horn away from the middle: the right one, turned by -55
            // degrees, points to +X and up.
            for (float side : {-1.0f, 1.0f}) {
                parts.Add(Cone(0.06f, 0.26f, 12), Color(0.98f, 0.94f, 0.82f, 1),
                          Vector3(side * 0.26f, 0.04f, 0), Vector3(0, 0, -side * 55));
            }
            break;
        case HatStyle::Wizard:
            parts.Add(Cylinder(0.32f, 0.02f, 28), main, Vector3(0, 0.02f, 0));
            parts.Add(Cone(0.2f, 0.52f, 20), main, Vector3(0, 0.02f, 0), Vector3(-12, 0, 4));
            parts.Add(Torus(0.19f, 0.02f, 20, 6), accent, Vector3(0, 0.05f, 0));
            for (int i = 0; i < 3; ++i) {
                // The dots climb the front of the cone at heights 0.14, 0.25 and 0.36. The cone
                // narrows by 0.2 over 0.52, about 0.38 per unit, so z falls to 0.147, 0.105 and
                // 0.063 and the dots stay near its surface. A change to the cone needs a new
                // factor.
                const float h = 0.14f + 0.11f * static_cast<float>(i);
                parts.Add(Sphere(0.025f, 6, 4), accent,
                          Vector3(0.03f * static_cast<float>(i - 1), h, 0.2f - h * 0.38f));
            }
            break;
    }
    return parts.Build();
}

// The anchor is the middle of the neck: the loops are centred on it, and the ornaments sit in
// front at a z close to the loop's radius.
std::shared_ptr<Mesh> Scarf(ScarfStyle style, const Color& main, const Color& accent) {
    PartsMesh parts;
    switch (style) {
        case ScarfStyle::Knit:
            parts.Add(Torus(0.45f, 0.07f, 32, 10), main, Vector3::zero);
            for (int i = 0; i < 4; ++i) {
                // The hanging end is four blocks in alternating colours. Each is 0.075 lower,
                // exactly one block height, so they join up, and the 0.012 sideways step follows
                // their 8 degree lean.
                parts.Add(RoundedBox(0.13f, 0.075f, 0.05f, 0.02f), i % 2 == 0 ? main : accent,
                          Vector3(0.2f + 0.012f * static_cast<float>(i),
                                  -0.06f - 0.075f * static_cast<float>(i), 0.42f),
                          Vector3(-12, 0, 8));
            }
            break;
        case ScarfStyle::BowTie:
            parts.Add(Torus(0.455f, 0.025f, 32, 6), accent, Vector3::zero);
            // The cones lie on their sides with the tips inwards: 0.11 - 0.1 leaves each tip 0.01
            // from the middle, where the knot covers it. The z scale flattens them.
            parts.Add(Cone(0.07f, 0.1f, 12), main, Vector3(0.11f, 0, 0.47f), Vector3(0, 0, 90),
                      Vector3(1, 1, 0.5f));
            parts.Add(Cone(0.07f, 0.1f, 12), main, Vector3(-0.11f, 0, 0.47f), Vector3(0, 0, -90),
                      Vector3(1, 1, 0.5f));
            parts.Add(Sphere(0.035f, 8, 6), accent, Vector3(0, 0, 0.48f));
            break;
        case ScarfStyle::Bandana:
            parts.Add(Torus(0.452f, 0.035f, 32, 8), main, Vector3::zero);
            // A three-sided cone pressed flat makes the cloth. The turn of -200 degrees points it
            // down and 20 degrees forward, so its tip ends near y = -0.21 and z = 0.49.
            parts.Add(Cone(0.2f, 0.24f, 3), main, Vector3(0, 0.02f, 0.41f), Vector3(-200, 0, 0),
                      Vector3(1, 1, 0.3f));
            for (float side : {-1.0f, 1.0f}) {
                parts.Add(Sphere(0.018f, 6, 4), accent, Vector3(side * 0.06f, -0.08f, 0.46f));
            }
            parts.Add(Sphere(0.018f, 6, 4), accent, Vector3(0, -0.14f, 0.44f));
            break;
    }
    return parts.Build();
}

// Pets bring their own colours, so there is no colour parameter. Bodies lie around the origin and
// faces look along +Z.
std::shared_ptr<Mesh> Pet(PetStyle style) {
    PartsMesh parts;
    switch (style) {
        case PetStyle::Chick: {
            const Color yellow(1.0f, 0.86f, 0.3f, 1);
            parts.Add(Sphere(0.16f, 16, 10), yellow, Vector3::zero);
            parts.Add(Cone(0.04f, 0.08f, 8), Color(1.0f, 0.55f, 0.2f, 1), Vector3(0, 0.0f, 0.14f),
                      Vector3(90, 0, 0));
            for (float side : {-1.0f, 1.0f}) {
                // The wings overlap the body at x = 0.15, just inside its radius of 0.16, and the
                // mirrored angle spreads their lower ends outwards.
                parts.Add(Ellipsoid(0.05f, 0.08f, 0.03f, 8, 6), yellow, Vector3(side * 0.15f, -0.02f, 0),
                          Vector3(0, 0, side * 30));
            }
            parts.Add(Ellipsoid(0.02f, 0.06f, 0.02f, 6, 4), yellow, Vector3(0, 0.19f, 0), Vector3(0, 0, 20));
            Eyes(parts, 0.06f, 0.05f, 0.13f, 0.022f);
            break;
        }
        case PetStyle::Bunny: {
            const Color white(0.98f, 0.97f, 0.97f, 1);
            parts.Add(Ellipsoid(0.15f, 0.14f, 0.15f, 16, 10), white, Vector3::zero);
            for (float side : {-1.0f, 1.0f}) {
                parts.Add(Capsule(0.035f, 0.2f, 8, 4), white, Vector3(side * 0.05f, 0.2f, -0.02f),
                          Vector3(0, 0, -side * 12));
                // The inner ear is thinner and shorter than the ear but further forward: its front
                // is at 0.01 + 0.02 = 0.03, the ear's at -0.02 + 0.035 = 0.015, so the pink shows
                // from the front alone.
                parts.Add(Capsule(0.02f, 0.14f, 6, 3), kBlush, Vector3(side * 0.052f, 0.2f, 0.01f),
                          Vector3(0, 0, -side * 12));
            }
            parts.Add(Sphere(0.018f, 6, 4), kBlush, Vector3(0, 0.0f, 0.15f));
            parts.Add(Sphere(0.05f, 8, 6), white, Vector3(0, -0.03f, -0.15f));
            Eyes(parts, 0.055f, 0.04f, 0.125f, 0.02f);
            break;
        }
        case PetStyle::Ghost: {
            const Color mist(0.9f, 0.9f, 1.0f, 1);
            parts.Add(Sphere(0.15f, 16, 10), mist, Vector3(0, 0.08f, 0));
            // It has the radius of the ball above and spans -0.08 to 0.06, so head and body run
            // into each other without a step.
            parts.Add(Cylinder(0.15f, 0.14f, 16), mist, Vector3(0, -0.01f, 0));
            for (int i = 0; i < 6; ++i) {
                const float a = static_cast<float>(i) * 1.0472f;
                // Six balls, 60 degrees apart along the lower edge, give the wavy hem. They reach
                // 0.11 + 0.05 = 0.16, just past the body.
                parts.Add(Sphere(0.05f, 8, 5), mist,
                          Vector3(std::sin(a) * 0.11f, -0.08f, std::cos(a) * 0.11f));
            }
            parts.Add(Ellipsoid(0.03f, 0.02f, 0.01f, 6, 4), kInk, Vector3(0, 0.02f, 0.15f));
            Eyes(parts, 0.055f, 0.1f, 0.135f, 0.025f);
            break;
        }
        case PetStyle::Slime: {
            const Color green(0.45f, 0.9f, 0.5f, 1);
            parts.Add(Ellipsoid(0.18f, 0.12f, 0.18f, 18, 10), green, Vector3(0, -0.08f, 0));
            // The body's top is at -0.08 + 0.12 = 0.04, so this ball is half sunk and reads as a
            // bump on it.
            parts.Add(Sphere(0.06f, 10, 6), green, Vector3(0, 0.03f, 0));
            parts.Add(Sphere(0.03f, 6, 4), kShine, Vector3(-0.08f, 0.0f, 0.1f));
            Eyes(parts, 0.06f, -0.04f, 0.16f, 0.022f);
            break;
        }
        case PetStyle::Star: {
            const Color gold(1.0f, 0.84f, 0.25f, 1);
            parts.Add(Sphere(0.09f, 14, 10), gold, Vector3(0, 0.05f, 0), Vector3::zero, Vector3(1, 1, 0.7f));
            for (int i = 0; i < 5; ++i) {
                const float degrees = static_cast<float>(i) * 72.0f;
                // All five cones start at the body's centre and fan out by 72 degrees, the first
                // pointing straight up. The body's radius of 0.09 hides their bases, leaving 0.05
                // of each 0.14 long point visible.
                parts.Add(Cone(0.055f, 0.14f, 8), gold, Vector3(0, 0.05f, 0), Vector3(0, 0, degrees),
                          Vector3(1, 1, 0.6f));
            }
            // The body is flattened to 0.09 * 0.7 = 0.063 in depth, so the eyes sit at 0.06;
            // changing that scale means moving them.
            Eyes(parts, 0.035f, 0.07f, 0.06f, 0.017f);
            break;
        }
    }
    return parts.Build();
}

}  // namespace bumpfall::WearableMeshes
