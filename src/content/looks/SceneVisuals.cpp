/*
 * Adds the visible parts of the scene as children of objects the caller passes in, and sets the
 * render environment. The builders take shapes and materials from ArenaLook, FighterModel,
 * EffectLibrary and MeshBuilder, then give back the new object where the caller may need to move,
 * show or animate it. The guide arrow and the guide coin draw on one gold material, so they keep
 * the same colour.
 */
#include "looks/SceneVisuals.h"

#include "looks/ArenaLook.h"
#include "looks/EffectLibrary.h"
#include "looks/FighterModel.h"
#include "maps/MapLayout.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Extrusion.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"

namespace bumpfall {

namespace {

GameObject* Child(Transform& parent, const char* name) {
    GameObject* object = GameObject::Create(name);
    object->transform().SetParent(&parent, false);
    return object;
}

}  // namespace

void AddSceneLook(Transform& root) {
    // With no render system only the environment is skipped; the sun and the depth objects are
    // still requested.
    if (auto* render = Engine::Current().GetSystem<RenderSystem>()) {
        render->environment = ArenaLook::Environment();
    }
    GameObject* sun = Child(root, "Sun");
    sun->transform().SetLocalRotation(Quaternion::Euler(50, -30, 0));
    sun->AddComponent<Light>();
    ArenaLook::BuildDepth(&root);
}

void AddBumperVisual(GameObject& bumper, float radius, float height) {
    GameObject* post = ArenaLook::BuildBumper(&bumper.transform());
    // The post is about 0.5 wide and 1 high at scale 1, standing on its origin.
    post->transform().SetLocalPosition(Vector3(0, -height / 2, 0));
    // Height needs no division because the post is 1 high at scale 1. Radius 0.75 and height 2
    // give a scale of (1.5, 2, 1.5) and, through the line above, an offset of -1.
    post->transform().SetLocalScale(Vector3(radius / 0.5f, height, radius / 0.5f));
}

// Made on the first call and kept for the whole run. Callers share the one instance, so changing
// it recolours every arrow and coin.
const std::shared_ptr<Material>& GuideGold() {
    static const std::shared_ptr<Material> gold = [] {
        auto m = std::make_shared<Material>();
        m->color = Color::FromBytes(255, 204, 40);
        m->emission = Color(0.35f, 0.25f, 0.0f, 1);
        return m;
    }();
    return gold;
}

GameObject& AddGuideArrow(Transform& parent) {
    PolygonShape head;
    head.outline = {{0.3f, -0.15f}, {0, 0.4f}, {-0.3f, -0.15f}};
    GameObject* arrow = Child(parent, "GuideArrow");
    arrow->AddComponent<MeshFilter>(ArenaLook::PlatformMesh(head, 0.04f));
    arrow->AddComponent<MeshRenderer>(GuideGold());
    return *arrow;
}

GameObject& AddGuideCoin(Transform& parent) {
    const std::shared_ptr<Material>& gold = GuideGold();
    static const std::shared_ptr<Material> glow = [] {
        auto m = std::make_shared<Material>();
        m->shading = Material::Shading::Unlit;
        m->color = Color(1.0f, 0.86f, 0.3f, 0.55f);
        m->transparent = true;
        return m;
    }();
    GameObject* star = Child(parent, "GuideCoin");
    GameObject* coin = Child(star->transform(), "Coin");
    coin->transform().SetLocalRotation(Quaternion::Euler(90, 0, 0));
    coin->AddComponent<MeshFilter>(MeshBuilder::Cylinder(kGuideCoinRadius, 0.1f, 28));
    coin->AddComponent<MeshRenderer>(gold);
    GameObject* ring = Child(star->transform(), "Glow");
    // The ring's height is relative to the coin's object, so that object's height is taken off
    // again. This puts the glow 0.03 over the ground top, provided the object stands at
    // kGuideCoinHeight.
    ring->transform().SetLocalPosition(Vector3(0, kGroundTop + 0.03f - kGuideCoinHeight, 0));
    ring->AddComponent<MeshFilter>(MeshBuilder::Ring(0.8f, 1.3f, 0, 40));
    ring->AddComponent<MeshRenderer>(glow);
    return *star;
}

GameObject& AddFighterModel(GameObject& fighter, int variant) {
    std::shared_ptr<Material> fur;
    // Variant 0 or below leaves the material null, which makes Build use its default. Others wrap
    // round the eight colours: 1 takes entry 1, and 8 takes entry 0.
    if (variant > 0) {
        fur = FighterModel::BodyMaterial(FighterModel::kFurColors[static_cast<std::size_t>(variant) % 8]);
    }
    return *FighterModel::Build(&fighter.transform(), fur);
}

GameObject& AddEffect(Transform& parent, EffectKind kind) {
    switch (kind) {
        case EffectKind::Hit:
            return *EffectLibrary::Build(EffectLibrary::Kind::Hit, &parent, true);
        case EffectKind::SpeedUp:
            return *EffectLibrary::Build(EffectLibrary::Kind::SpeedUp, &parent, true);
        case EffectKind::Elimination:
            return *EffectLibrary::Build(EffectLibrary::Kind::Elimination, &parent, false);
        case EffectKind::Celebration:
            // Leaves the switch for the return below, so that every path returns an effect.
            break;
    }
    return *EffectLibrary::Build(EffectLibrary::Kind::Celebration, &parent, false);
}

std::vector<std::shared_ptr<Material>> FloorMaterials() {
    return ArenaLook::FloorMaterials();
}

}  // namespace bumpfall
