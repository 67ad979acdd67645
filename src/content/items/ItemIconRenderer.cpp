/*
 * Draws item icons by photographing short-lived models. Start gives each item that has a model and
 * no image a blank texture and queues a job holding the same texture. From its second working call
 * on, Update takes jobs from the front of the queue, builds the subject, measures it, snapshots it
 * into that texture and destroys it, until the frame's time is used up. Since item and job share
 * the texture, the picture turns up wherever the blank one is held. The inventory lists and the
 * skin manager must be filled before Start, which walks the lists once.
 */
#include "items/ItemIconRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "looks/FighterModel.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Prefab.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture.h"
#include "progression/InventoryDataItem.h"
#include "progression/InventoryDataManager.h"
#include "progression/SkinManager.h"

namespace bumpfall {
namespace {

// Used both for the camera and for the distance that makes a subject fit, so the two cannot drift
// apart.
constexpr float kFieldOfView = 30;  // degrees
// Far above any arena, so nothing of the scene can stand in the way.
const Vector3 kStudio{0, 200, 0};

// Soft, bright light from the upper front and no fog: icons sit on pale cards.
RenderEnvironment StudioLight() {
    // Fog and abyss are set to distances of ten thousand and more, while a subject is a few units
    // from the camera, so neither tints the icon.
    RenderEnvironment light;
    light.lightDirection = Vector3(0.35f, 0.75f, 0.8f);
    light.lightColor = Color(0.5f, 0.48f, 0.45f);
    light.skyAmbient = Color(0.66f, 0.66f, 0.72f);
    light.groundAmbient = Color(0.52f, 0.48f, 0.54f);
    light.fogStart = 1e4f;
    light.fogEnd = 2e4f;
    light.abyssDepth = 1e4f;
    return light;
}

// A bounding sphere of the subject's meshes, world space; radius 0 when it has none.
void Bounds(const GameObject& subject, Vector3& center, float& radius) {
    struct Sphere {
        Vector3 c;
        float r;
    };
    std::vector<Sphere> spheres;
    for (const MeshRenderer* r : subject.GetComponentsInChildren<MeshRenderer>()) {
        const MeshFilter* filter = r->filter();
        // A renderer without a mesh has no extent and must not pull the sphere towards its
        // position.
        if (filter == nullptr || !filter->sharedMesh) {
            continue;
        }
        // Takes the largest stretch of the three axes, so the sphere still covers a mesh that is
        // scaled unevenly: a scale of 1, 1, 2 doubles the radius.
        const Matrix4x4 m = r->transform().localToWorldMatrix();
        const float* c = filter->sharedMesh->BoundsCenter();
        const float scale =
            std::max({m.MultiplyVector(Vector3::right).magnitude(), m.MultiplyVector(Vector3::up).magnitude(),
                      m.MultiplyVector(Vector3::forward).magnitude()});
        spheres.push_back(
            {m.MultiplyPoint3x4(Vector3(c[0], c[1], c[2])), filter->sharedMesh->BoundsRadius() * scale});
    }
    // With no spheres the centre is left as the caller set it, and radius 0 is the sign that there
    // is nothing to frame.
    radius = 0;
    if (spheres.empty()) {
        return;
    }
    Vector3 low = spheres[0].c, high = spheres[0].c;
    // First a box around all spheres gives the centre, then the farthest reach from it gives the
    // radius. Two spheres of radius 1 at x = 0 and x = 4 make a box from -1 to 5, centre 2 and
    // radius 2 + 1 = 3.
    for (const Sphere& s : spheres) {
        low = Vector3::Min(low, s.c - Vector3::one * s.r);
        high = Vector3::Max(high, s.c + Vector3::one * s.r);
    }
    center = (low + high) * 0.5f;
    for (const Sphere& s : spheres) {
        radius = std::max(radius, Vector3::Distance(center, s.c) + s.r);
    }
}

// Maps 0 to 4 to the lists that need drawn icons and returns null beyond them, which ends the loop
// in Start. The order is also the drawing order, skins first.
std::vector<InventoryDataItem>* ModelledLists(InventoryDataManager& inventory, size_t i) {
    std::vector<InventoryDataItem>* lists[] = {&inventory.listItemSkin, &inventory.listItemNose,
                                               &inventory.listItemHat, &inventory.listItemScarf,
                                               &inventory.listItemPet};
    return i < std::size(lists) ? lists[i] : nullptr;
}

// The template of a worn item; null for skins and faces, which are materials.
std::shared_ptr<const Prefab> WornLook(const InventoryDataItem& item) {
    // Dereferenced without a check: HasModel and BuildSubject both test Instance before they call
    // this.
    const SkinManager& skins = *SkinManager::Instance;
    switch (item.type) {
        case SkinType::Nose:
            return skins.GetNose(item.id);
        case SkinType::Hat:
            return skins.GetHat(item.id);
        case SkinType::Scarf:
            return skins.GetScarf(item.id);
        case SkinType::Pet:
            return skins.GetPet(item.id);
        default:
            return nullptr;
    }
}

}  // namespace

// The caller owns the returned root and has to destroy it, as Update does.
GameObject* ItemIconRenderer::BuildSubject(const InventoryDataItem& item) {
    SkinManager* skins = SkinManager::Instance;
    // HasModel also guarantees that WornLook gives a template with a build function, so the
    // branches below use it unchecked.
    if (skins == nullptr || !HasModel(item)) {
        return nullptr;
    }
    GameObject* root = nullptr;
    if (item.type == SkinType::Skin) {
        root = FighterModel::Build(nullptr, skins->GetSkinMaterial(item.id), skins->GetFaceMaterial("00"));
    } else if (item.type == SkinType::Nose) {
        // A nose alone is a shapeless blob: it is shown on the face of a plain cat.
        root = FighterModel::Build(nullptr, skins->GetSkinMaterial("00"), skins->GetFaceMaterial("00"));
        // The nose anchor is found as a child of the first mesh renderer's transform, by the index
        // FighterModel publishes.
        Transform& anchor =
            *root->GetComponentInChildren<MeshRenderer>()->transform().GetChild(FighterModel::kNoseAnchor);
        // Hides what already sits on the anchor, so two noses do not overlap. It has to run before
        // the new nose is added, or that would be hidden too.
        for (int i = 0; i < anchor.childCount(); ++i) {
            anchor.GetChild(i)->gameObject().SetActive(false);
        }
        WornLook(item)->Instantiate(anchor);
    } else {
        root = GameObject::Create("Icon_" + item.id);
        WornLook(item)->Instantiate(root->transform());
    }
    root->transform().SetLocalPosition(kStudio);
    return root;
}

bool ItemIconRenderer::HasModel(const InventoryDataItem& item) {
    if (SkinManager::Instance == nullptr) {
        return false;
    }
    if (item.type == SkinType::Skin) {
        return true;
    }
    // A slot's empty default ("no hat") has nothing to picture.
    std::shared_ptr<const Prefab> look = WornLook(item);
    // Faces end here as well, since WornLook returns null for them.
    return look && look->build;
}

void ItemIconRenderer::Start() {
    InventoryDataManager* inventory = InventoryDataManager::Instance;
    if (inventory == nullptr || Engine::Current().GetSystem<RenderSystem>() == nullptr) {
        return;
    }
    for (size_t i = 0; std::vector<InventoryDataItem>* list = ModelledLists(*inventory, i); ++i) {
        for (InventoryDataItem& item : *list) {
            // Items that already have an image keep it, so running this again would not queue them
            // twice.
            if (item.image || !HasModel(item)) {
                continue;
            }
            TextureDef def;
            def.width = def.height = kIconSize;
            // Four zero bytes per pixel: 128 * 128 * 4 = 65536 bytes.
            def.pixels.assign(static_cast<size_t>(kIconSize * kIconSize * 4), 0);
            item.image = Texture::Create(std::move(def));
            // The job keeps its own copy of the item, so it does not depend on the inventory list
            // staying where it is.
            pending.push_back({item, item.image});
        }
    }
}

void ItemIconRenderer::Update() {
    RenderSystem* render = Engine::Current().GetSystem<RenderSystem>();
    if (render == nullptr || Pending() == 0) {
        return;
    }
    if (!waitedAFrame) {
        waitedAFrame = true;
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    double frameMs = 0;
    const RenderEnvironment light = StudioLight();
    // The time is checked before an icon, not during it, so at least one is drawn per frame and
    // the last may overrun. With 2 ms icons and a 3 ms budget, two are drawn and the frame takes 4
    // ms.
    while (Pending() > 0 && frameMs < kFrameBudgetMs) {
        // Advancing first means a job whose subject cannot be built is passed over, not tried
        // again. Jobs stay in the vector, which keeps this reference valid and lets the log count
        // them all.
        const Job& job = pending[next++];
        GameObject* subject = BuildSubject(job.item);
        if (subject != nullptr) {
            Vector3 center;
            float radius = 0;
            Bounds(*subject, center, radius);
            Vector3 view(0.4f, 0.35f, 1);  // from the front, a little above and to the right
            if (job.item.type == SkinType::Nose) {
                // Close on the face, nearly head on: the nose sits at its middle.
                center = center + Vector3(0, 0, 0.2f);
                radius *= 0.7f;
                view = Vector3(0.12f, 0.1f, 1);
            }
            // A subject without meshes has radius 0 and would put the eye on its own target, so
            // its texture stays blank. Otherwise half the field of view is 15 degrees with sine
            // 0.2588, and a radius of 1 gives a distance of 0.95 / 0.2588, about 3.67.
            if (radius > 0) {
                // A bounding sphere is loose around most models: come a little closer than it asks.
                const float distance = 0.95f * radius / std::sin(kFieldOfView * 0.5f * 3.14159265f / 180);
                SnapshotCamera camera;
                camera.target = center;
                camera.eye = center + view.normalized() * distance;
                camera.fieldOfView = kFieldOfView;
                // Two radii on either side leave room for parts outside a radius that was
                // shortened for a nose. Radius 1 at distance 3.67 gives planes at 1.67 and 5.67;
                // the lower limit keeps the near plane positive.
                camera.nearClipPlane = std::max(0.01f, distance - radius * 2);
                camera.farClipPlane = distance + radius * 2;
                render->Snapshot(*subject, camera, light, *job.texture);
            }
            // All subjects stand at the same spot, so this one is switched off before the next is
            // built there.
            subject->SetActive(false);
            Object::Destroy(subject);
        }
        frameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    spentMs += frameMs;
    // Reached once with an empty queue, because later calls return at the top.
    if (Pending() == 0) {
        Log::Info("ItemIconRenderer: " + std::to_string(pending.size()) + " icons in " +
                  std::to_string(static_cast<int>(std::lround(spentMs))) + " ms");
    }
}

}  // namespace bumpfall
