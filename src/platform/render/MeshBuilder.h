#pragma once

#include <memory>
#include <vector>

#include "platform/render/Mesh.h"

namespace bumpfall {

// One point of a profile revolved about the Y axis: distance from the axis, height, the profile's
// outward normal in the (radius, height) plane, and the v texture coordinate.
struct LathePoint {
    float radius = 0;
    float y = 0;
    float normalRadius = 1;
    float normalY = 0;
    float v = 0;
};

// Procedural meshes, centred on the origin unless said otherwise. Sizes in world units; segment
// counts are clamped to sensible minimums. Every mesh comes out facing outwards.
namespace MeshBuilder {

// Revolves consecutive profile points into bands; repeat a point with another normal for a hard edge.
std::shared_ptr<Mesh> Lathe(const std::vector<LathePoint>& profile, int slices);
std::shared_ptr<Mesh> Sphere(float radius, int slices = 24, int stacks = 16);
// A sphere squashed or stretched per axis, as round bodies are.
std::shared_ptr<Mesh> Ellipsoid(float rx, float ry, float rz, int slices = 24, int stacks = 16);
// Along Y; height is the total height including both half-sphere ends.
std::shared_ptr<Mesh> Capsule(float radius, float height, int slices = 16, int stacks = 8);
// Along Y from -height/2 to height/2, with flat caps.
std::shared_ptr<Mesh> Cylinder(float radius, float height, int slices = 24);
// Base at y = 0, tip at y = height.
std::shared_ptr<Mesh> Cone(float radius, float height, int slices = 16);
std::shared_ptr<Mesh> Box(float sizeX, float sizeY, float sizeZ);
// A box whose edges and corners are rounded with the given radius.
std::shared_ptr<Mesh> RoundedBox(float sizeX, float sizeY, float sizeZ, float radius, int segments = 3);
// In the XZ plane.
std::shared_ptr<Mesh> Torus(float majorRadius, float minorRadius, int majorSegments = 24,
                            int minorSegments = 12);
// A flat annulus in the XZ plane (height 0) or a thick one from -height/2 to height/2.
std::shared_ptr<Mesh> Ring(float innerRadius, float outerRadius, float height, int slices = 32);
// A square in the XZ plane facing +Y, uv 0..1.
std::shared_ptr<Mesh> Plane(float sizeX, float sizeZ);
// The part of a sphere within angleDegrees of +Z, with uv laid flat across it (for faces and decals).
std::shared_ptr<Mesh> SphereCap(float radius, float angleDegrees, int slices = 24, int rings = 8);

}  // namespace MeshBuilder
}  // namespace bumpfall
