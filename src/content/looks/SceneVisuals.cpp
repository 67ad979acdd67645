#include "looks/SceneVisuals.h"

#include "looks/ArenaLook.h"
#include "looks/EffectLibrary.h"
#include "looks/FighterModel.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Light.h"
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
    post->transform().SetLocalScale(Vector3(radius / 0.5f, height, radius / 0.5f));
}

GameObject& AddFighterModel(GameObject& fighter, int variant) {
    std::shared_ptr<Material> fur;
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
            break;
    }
    return *EffectLibrary::Build(EffectLibrary::Kind::Celebration, &parent, false);
}

std::vector<std::shared_ptr<Material>> FloorMaterials() {
    return ArenaLook::FloorMaterials();
}

}  // namespace bumpfall
