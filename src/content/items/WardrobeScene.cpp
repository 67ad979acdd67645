/*
 * Sets up a small scene of five dressed cats with a sun, a camera and a floor disc. The persistent
 * objects come first because the outfits are looked up in the skin manager. Everything made here
 * hangs under one "Wardrobe" root, and each cat is built plain, placed and then dressed from its
 * row of ids.
 */
#include "items/WardrobeScene.h"

#include "looks/ArenaLook.h"
#include "looks/FighterModel.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "progression/SkinManager.h"
#include "scenes/PersistentObjects.h"

namespace bumpfall {

namespace {

// An outfit as catalogue ids, with the cat's position and its turn about the vertical axis in
// degrees.
struct Model {
    const char* skin;
    const char* face;
    const char* nose;
    const char* hat;
    const char* scarf;
    const char* pet;
    Vector3 at;
    float yaw;
};

// Ids are strings matched by value, not row numbers: hat 55 is the tenth hat. The two front cats
// are turned inwards by opposite yaws, and so are the two outer ones behind.
const Model kModels[] = {
    {"10", "11", "04", "55", "13", "07", {-0.8f, 0.5f, 1.3f}, 12},
    {"04", "07", "02", "05", "01", "01", {0.8f, 0.5f, 1.3f}, -14},
    {"08", "08", "06", "06", "18", "03", {-1.45f, 0.5f, -0.5f}, 20},
    {"03", "01", "07", "04", "06", "02", {0.0f, 0.5f, -0.7f}, 0},
    {"12", "10", "05", "08", "24", "04", {1.45f, 0.5f, -0.5f}, -22},
};

}  // namespace

void WardrobeScene::Build() {
    // A missing skin manager is taken as the sign that nothing persistent runs yet. This has to
    // precede the dereference further down.
    if (SkinManager::Instance == nullptr) {
        BuildPersistentObjects();
    }
    ConstructionScope scope;
    // Without a render system the scene is still built, just without its environment.
    if (auto* render = Engine::Current().GetSystem<RenderSystem>()) {
        render->environment = ArenaLook::Environment();
    }
    Transform& root = GameObject::Create("Wardrobe")->transform();

    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetParent(&root, false);
    sun->transform().SetLocalRotation(Quaternion::Euler(45, 150, 0));
    sun->AddComponent<Light>();

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->transform().SetParent(&root, false);
    cameraObject->AddComponent<Camera>()->fieldOfView = 40;
    const Vector3 eye(0, 3.3f, 8.6f);
    cameraObject->transform().SetPosition(eye);
    // The direction is target minus eye, (0, -2.75, -8.3): slightly down and towards -Z, facing
    // the cats, whose fronts look along +Z.
    cameraObject->transform().SetRotation(Quaternion::LookRotation(Vector3(0, 0.55f, 0.3f) - eye));

    GameObject* ground = GameObject::Create("Ground");
    ground->transform().SetParent(&root, false);
    ground->AddComponent<MeshFilter>(ArenaLook::PlatformMesh(ArenaLook::Disc(4)));
    ground->AddComponent<MeshRenderer>(ArenaLook::FloorMaterials()[0]);

    SkinManager& skins = *SkinManager::Instance;
    for (const Model& model : kModels) {
        GameObject* cat = FighterModel::Build(&root);
        cat->transform().SetLocalPosition(model.at);
        cat->transform().SetLocalRotation(Quaternion::Euler(0, model.yaw, 0));
        // Skin takes the face before the coat, while Model lists the coat first, so mind the order
        // when adding a slot.
        skins.ApplyCharacterSkin(cat->transform(),
                                 Skin(skins.GetFaceMaterial(model.face), skins.GetSkinMaterial(model.skin),
                                      skins.GetNose(model.nose), skins.GetHat(model.hat),
                                      skins.GetScarf(model.scarf), skins.GetPet(model.pet)));
    }
}

}  // namespace bumpfall
