/*
 * Builds the arena's scenery: floor materials, the platform slab, bumpers and the clouds below.
 * Meshes and materials that repeat are made once, on first use, in function-local statics and
 * shared from then on, so changing one shows on each object that holds it. The Build functions
 * assemble their objects through one helper and return a root that carries the other parts as
 * children. The platform's look comes in two halves: the slab supplies a white top and shaded
 * sides, the floor material the tint and tile pattern.
 */
#include "looks/ArenaLook.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PixelCanvas.h"

namespace bumpfall {
namespace {

constexpr float kPi = 3.14159265f;

// White tiles with soft rounded edges and faint grout: the material's colour tints them.
std::shared_ptr<Texture> TileTexture() {
    static const std::shared_ptr<Texture> texture = [] {
        // The background is the grout. Tiles of 60 pixels start at 2 and 66, which leaves 4 pixels
        // between them (62 to 66) and 2 at each border, so where the texture repeats the two
        // borders add up to the same 4-pixel line.
        PixelCanvas canvas(128, 128, Color(0.93f, 0.94f, 0.96f, 1));
        canvas.FillRoundedRect(2, 2, 60, 60, 14, Color(1, 1, 1, 1));
        canvas.FillRoundedRect(66, 66, 60, 60, 14, Color(1, 1, 1, 1));
        canvas.FillRoundedRect(66, 2, 60, 60, 14, Color(0.975f, 0.98f, 0.99f, 1));
        canvas.FillRoundedRect(2, 66, 60, 60, 14, Color(0.975f, 0.98f, 0.99f, 1));
        return canvas.ToTexture(true, true);
    }();
    return texture;
}

// A null parent leaves the new object without one.
GameObject* MeshObject(const char* name, Transform* parent, std::shared_ptr<Mesh> mesh,
                       std::shared_ptr<Material> material) {
    GameObject* object = GameObject::Create(name);
    if (parent != nullptr) {
        object->transform().SetParent(parent, false);
    }
    object->AddComponent<MeshFilter>(std::move(mesh));
    object->AddComponent<MeshRenderer>(std::move(material));
    return object;
}

// Makes a new material on each call; callers that want to share one keep the result in a static.
std::shared_ptr<Material> Toon(const Color& color, float outline = 0) {
    auto m = std::make_shared<Material>();
    m->color = color;
    m->outlineWidth = outline;
    m->outlineColor = Color(0.3f, 0.15f, 0.22f, 1);
    return m;
}

}  // namespace

const std::vector<std::shared_ptr<Material>>& ArenaLook::FloorMaterials() {
    static const std::vector<std::shared_ptr<Material>> materials = [] {
        const Color pastels[] = {{0.62f, 0.88f, 0.80f, 1}, {0.70f, 0.80f, 1.00f, 1},
                                 {1.00f, 0.80f, 0.70f, 1}, {0.85f, 0.75f, 1.00f, 1},
                                 {1.00f, 0.90f, 0.62f, 1}, {1.00f, 0.76f, 0.84f, 1}};
        std::vector<std::shared_ptr<Material>> out;
        for (const Color& c : pastels) {
            auto m = std::make_shared<Material>();
            m->color = c;
            m->texture = TileTexture();
            m->rimStrength = 0;
            m->specular = 0;
            out.push_back(m);
        }
        return out;
    }();
    return materials;
}

PolygonShape ArenaLook::Disc(float radius, int corners) {
    PolygonShape shape;
    // Corner i sits at i / corners of a full turn, and the first is not repeated at the end. With
    // 64 corners the middle of an edge lies about 0.12% inside the true circle, or 0.006 on a
    // radius of 5.
    for (int i = 0; i < corners; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(corners);
        shape.outline.emplace_back(radius * std::cos(a), radius * std::sin(a));
    }
    return shape;
}

std::shared_ptr<Mesh> ArenaLook::PlatformMesh(const PolygonShape& shape, float depth) {
    ExtrusionDef def;
    def.depth = depth;
    def.bevel = 0.22f;
    def.bottomInset = 0.08f;
    def.uvTile = 3.0f;
    def.topColor = Color(1, 1, 1, 1);
    def.sideTopColor = Color(0.80f, 0.74f, 0.80f, 1);
    def.sideBottomColor = Color(0.52f, 0.44f, 0.58f, 1);
    return ExtrudePolygon(shape, def);
}

GameObject* ArenaLook::BuildBumper(Transform* parent) {
    static const std::shared_ptr<Mesh> post = [] {
        // A squat post whose top edge rounds over into a slightly domed cap.
        std::vector<LathePoint> profile = {{0, 1.0f, 0, 1, 0},
                                           {0.30f, 0.98f, 0.15f, 1, 0},
                                           {0.44f, 0.90f, 0.7f, 0.7f, 0},
                                           {0.50f, 0.75f, 1, 0.1f, 0},
                                           {0.50f, 0.05f, 1, -0.1f, 0},
                                           {0.46f, 0, 0.5f, -1, 0},
                                           {0, 0, 0, -1, 0}};
        return MeshBuilder::Lathe(profile, 28);
    }();
    static const std::shared_ptr<Mesh> band = MeshBuilder::Torus(0.5f, 0.09f, 28, 8);
    static const std::shared_ptr<Material> postMaterial = Toon(Color(1.0f, 0.42f, 0.50f, 1), 0.025f);
    static const std::shared_ptr<Material> bandMaterial = [] {
        auto m = Toon(Color(1.0f, 0.95f, 0.75f, 1));
        m->emission = Color(0.12f, 0.1f, 0.05f, 1);
        return m;
    }();
    GameObject* root = MeshObject("Bumper", parent, post, postMaterial);
    GameObject* ring = MeshObject("Band", &root->transform(), band, bandMaterial);
    // Height 0.55 falls on the post's straight wall, which runs from 0.05 to 0.75 at radius 0.5,
    // the same radius the band is made with. Changing the profile there means moving or resizing
    // the band too.
    ring->transform().SetLocalPosition(Vector3(0, 0.55f, 0));
    return root;
}

GameObject* ArenaLook::BuildDepth(Transform* parent) {
    static const std::shared_ptr<Mesh> cloud = [] {
        auto mesh = std::make_shared<Mesh>();
        auto puff = MeshBuilder::Sphere(1, 12, 7);
        const float parts[][4] = {{0, 0, 0, 2.2f},
                                  {2.0f, -0.3f, 0.4f, 1.6f},
                                  {-2.1f, -0.4f, -0.2f, 1.7f},
                                  {0.8f, 0.5f, -1.2f, 1.4f},
                                  {-0.6f, -0.2f, 1.5f, 1.5f}};
        // Merging the five puffs gives each cloud a single mesh and renderer. The 0.7 flattens
        // them: the middle puff is 2.2 in radius but only 1.54 high.
        for (const auto& p : parts) {
            mesh->Append(*puff, Matrix4x4::TRS(Vector3(p[0], p[1], p[2]), Quaternion::identity,
                                               Vector3(p[3], p[3] * 0.7f, p[3])));
        }
        return mesh;
    }();
    static const std::shared_ptr<Material> cloudMaterial = [] {
        auto m = Toon(Color(1, 1, 1, 1));
        m->rimStrength = 0.5f;
        m->specular = 0;
        return m;
    }();
    GameObject* root = GameObject::Create("Depth");
    if (parent != nullptr) {
        root->transform().SetParent(parent, false);
    }
    // The layout is the same on every call. Steps of 2.4 radians (about 137.5 degrees) keep the
    // directions from lining up, and distance, depth and size cycle every 5, 4 and 3 clouds, so no
    // combination recurs within 16. Cloud 7 gets distance 28, height -24 and scale 1.8. The
    // highest cloud top stays near -5.5, well under the platform.
    for (int k = 0; k < 16; ++k) {
        float a = static_cast<float>(k) * 2.4f;
        float r = 16 + static_cast<float>(k % 5) * 6;
        GameObject* c = MeshObject("Cloud", &root->transform(), cloud, cloudMaterial);
        c->transform().SetLocalPosition(
            Vector3(std::cos(a) * r, -9 - static_cast<float>(k % 4) * 5, std::sin(a) * r));
        c->transform().SetLocalRotation(Quaternion::Euler(0, static_cast<float>(k) * 40, 0));
        c->transform().SetLocalScale(Vector3::one * (1.3f + static_cast<float>(k % 3) * 0.5f));
    }
    return root;
}

RenderEnvironment ArenaLook::Environment() {
    return RenderEnvironment{};
}

}  // namespace bumpfall
