/*
 * Headless side of the scene's looks: the ground, bumper, zone and effect functions leave their
 * objects as they are, and FloorMaterials gives an empty list. AddFighterModel alone creates
 * objects, a bare hierarchy with nothing to draw.
 */
#include "content/scenes/SceneVisuals.h"

#include "content/maps/MapLayout.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace bumpfall {

namespace {

GameObject* Child(Transform& parent, const char* name) {
    GameObject* object = GameObject::Create(name);
    object->transform().SetParent(&parent, false);
    return object;
}

}  // namespace

void AddGroundVisual(GameObject& ground, const MapLayout& layout) {
    (void)ground;
    (void)layout;
}

void AddBumperVisual(GameObject& bumper, float radius, float height) {
    (void)bumper;
    (void)radius;
    (void)height;
}

void AddEliminationZoneVisual(GameObject& zone) {
    (void)zone;
}

// Nests Model under the fighter, Body under Model and the five anchors side by side under Body.
// Model is the fighter's first child only if nothing was attached before this call.
GameObject& AddFighterModel(GameObject& fighter) {
    GameObject* model = Child(fighter.transform(), "Model");
    GameObject* body = Child(model->transform(), "Body");
    for (const char* anchor : {"Face", "NoseAnchor", "HatAnchor", "ScarfAnchor", "PetAnchor"}) {
        Child(body->transform(), anchor);
    }
    return *model;
}

void AddEffect(GameObject& effect, const char* kind) {
    (void)effect;
    (void)kind;
}

std::vector<std::shared_ptr<Material>> FloorMaterials() {
    return {};
}

}  // namespace bumpfall
