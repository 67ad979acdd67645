/*
 * Stages an arena that moves by itself. Build creates the light, camera, platform, bumpers,
 * fighters and effects under one root and hands the moving parts to a PreviewDirector. From then
 * on its Update places the fighters by formula, moves the camera after the player and triggers
 * effects on a timed beat. The director keeps plain pointers to these objects, so they have to
 * live as long as it does.
 */
#include "content/PreviewScene.h"

#include <cmath>
#include <vector>

#include "content/ArenaLook.h"
#include "content/EffectLibrary.h"
#include "content/FighterModel.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"

namespace bumpfall {
namespace {

constexpr float kArenaRadius = 9;

// Moves the fighters on circles round the arena and sets off the effects now and then: just
// enough life for a screenshot or a benchmark frame. Deterministic in frame time.
class PreviewDirector : public Component {
public:
    // A fighter circling its home spot.
    struct Runner {
        Transform* body;
        Vector3 home;
        float radius;
        float angle;
        float speed;  // radians per second
    };
    std::vector<Runner> runners;
    Transform* player = nullptr;
    Transform* camera = nullptr;
    bool matchView = true;
    std::vector<ParticleSystem*> hits;
    // These two sets are used through Show, which takes only inactive objects, so an effect can be
    // shown again only once something has deactivated it.
    std::vector<GameObject*> eliminations;
    std::vector<GameObject*> celebrations;
    ParticleSystem* speedUp = nullptr;

    void Update() override {
        float dt = Time::deltaTime();
        elapsed += dt;
        for (Runner& r : runners) {
            r.angle += r.speed * dt;
            Vector3 at = r.home + Vector3(std::cos(r.angle) * r.radius, 0, std::sin(r.angle) * r.radius);
            // The derivative of the circle without its radius, which normalizing would cancel
            // anyway. The sign of speed turns it round: at angle 0 a speed of 1.1 faces +z and
            // -0.9 faces -z, so a fighter looks where it is going. Speed must not be zero, or
            // there is no direction to normalize.
            Vector3 heading(-std::sin(r.angle) * r.speed, 0, std::cos(r.angle) * r.speed);
            r.body->SetLocalPosition(at);
            r.body->SetLocalRotation(Quaternion::LookRotation(heading.normalized()));
        }
        // Runs after the fighters have moved, so the camera follows this frame's position and not
        // the last one.
        if (player != nullptr && camera != nullptr) {
            Vector3 p = player->position();
            if (matchView) {
                // The match camera's angle from further back, so that the whole crowd is in view.
                camera->SetPosition(p + Vector3(0, 8.5f, -8.5f));
                camera->LookAt(p + Vector3(0, 0, 2.5f));
            } else {
                camera->SetPosition(p + Vector3(-5, 7, -4));
                camera->LookAt(p);
            }
        }
        // Effects on a fixed beat, around the player so that the camera sees them.
        int beat = static_cast<int>(elapsed / 0.35f);
        // Each beat fires once, however many frames it spans, and a frame longer than 0.35 seconds
        // can skip beats. At 0.8 seconds the beat is 2: with three hits the last one plays, and
        // the speed-up plays too, as 2 % 5 is 2, while eliminations and celebrations wait.
        if (beat != lastBeat && player != nullptr) {
            lastBeat = beat;
            Vector3 p = player->position();
            // Turning 2.3 radians per beat puts successive effects in different places; hits land
            // up to 1.6 to either side of the player and 0.5 to 2.5 ahead in z.
            float a = static_cast<float>(beat) * 2.3f;
            if (!hits.empty()) {
                ParticleSystem* hit = hits[static_cast<size_t>(beat) % hits.size()];
                hit->transform().SetPosition(p + Vector3(std::cos(a) * 1.6f, 0.3f, 1.5f + std::sin(a)));
                hit->Play();
            }
            if (beat % 3 == 0) {
                Show(eliminations, p + Vector3(std::cos(a) * 1.4f, 0.6f, 1.6f + std::sin(a) * 0.6f));
            }
            if (beat % 4 == 1) {
                Show(celebrations, p + Vector3(1.2f, 0.4f, 1.0f));
            }
            if (beat % 5 == 2 && speedUp != nullptr) {
                speedUp->transform().SetPosition(p);
                speedUp->Play();
            }
        }
    }

private:
    // Shows the first hidden effect of the set, as the match's effect groups do.
    static void Show(const std::vector<GameObject*>& set, const Vector3& at) {
        // When the whole set is still showing, the request is dropped. The position is set before
        // activation so that the effect does not start at its old place.
        for (GameObject* effect : set) {
            if (!effect->activeSelf()) {
                effect->transform().SetPosition(at);
                effect->SetActive(true);
                return;
            }
        }
    }

    float elapsed = 0;
    // No real beat is -1, so beat 0 fires on the first update.
    int lastBeat = -1;
};

GameObject* MeshObject(const char* name, Transform* parent, std::shared_ptr<Mesh> mesh,
                       std::shared_ptr<Material> material) {
    GameObject* object = GameObject::Create(name);
    object->transform().SetParent(parent, false);
    object->AddComponent<MeshFilter>(std::move(mesh));
    object->AddComponent<MeshRenderer>(std::move(material));
    return object;
}

}  // namespace

// Builds enemies + 1 fighters, since index 0 is the player; with 0 enemies the camera still has
// someone to follow.
void PreviewScene::Build(View view, int enemies) {
    ConstructionScope scope;
    // Without a render system only the environment is skipped and the scene is still built.
    if (auto* render = Engine::Current().GetSystem<RenderSystem>()) {
        render->environment = ArenaLook::Environment();
    }
    GameObject* world = GameObject::Create("Preview");
    Transform* root = &world->transform();

    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetParent(root, false);
    sun->transform().SetLocalRotation(Quaternion::Euler(50, -30, 0));
    sun->AddComponent<Light>();

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->transform().SetParent(root, false);
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->fieldOfView = view == View::Match ? 55.0f : 50.0f;

    PolygonShape disc = ArenaLook::Disc(kArenaRadius);
    MeshObject("Ground", root, ArenaLook::PlatformMesh(disc), ArenaLook::FloorMaterials()[0]);
    ArenaLook::BuildDepth(root);
    for (int i = 0; i < 4; ++i) {
        // Quarter turns from 0.8 radians, so bumper 1 stands at about 2.37; at 6.2 from the centre
        // all four are well inside the radius of 9.
        float a = static_cast<float>(i) * 1.5708f + 0.8f;
        GameObject* bumper = ArenaLook::BuildBumper(root);
        bumper->transform().SetLocalPosition(Vector3(std::cos(a) * 6.2f, 0, std::sin(a) * 6.2f));
        bumper->transform().SetLocalScale(Vector3(1.3f, 1.1f, 1.3f));
    }

    auto* director = world->AddComponent<PreviewDirector>();
    director->matchView = view == View::Match;
    director->camera = &cameraObject->transform();
    // The player near the back of the platform, the crowd spread over the ground ahead of it.
    for (int i = 0; i <= enemies; ++i) {
        // Enemy 1 gets colour 0, enemy 8 colour 7, and enemy 9 starts again at 0. The player is
        // built with a null material instead.
        auto fur = FighterModel::kFurColors[static_cast<size_t>(i + 7) % 8];
        GameObject* fighter = FighterModel::Build(root, i == 0 ? nullptr : FighterModel::BodyMaterial(fur));
        PreviewDirector::Runner runner;
        runner.body = &fighter->transform();
        float spot = static_cast<float>(i) * 2.399f;  // golden-angle spiral
        // The square root keeps the crowd evenly dense as it grows outwards: enemy 4 has a reach
        // of 2.6 and enemy 12 about 4.5.
        float reach = 1.3f * std::sqrt(static_cast<float>(i));
        runner.home = i == 0 ? Vector3(0, FighterModel::kRadius, -4)
                             : Vector3(std::cos(spot) * reach * 0.9f, FighterModel::kRadius,
                                       0.5f + std::sin(spot) * reach);
        // Enemies circle at 0.5, 0.75 or 1.0 by index, and even and odd ones turn opposite ways,
        // so the crowd does not move in step. Enemy 4 gets radius 0.75 and speed 1.1.
        runner.radius = i == 0 ? 0.4f : 0.5f + static_cast<float>(i % 3) * 0.25f;
        runner.angle = spot;
        runner.speed = i % 2 == 0 ? 1.1f : -0.9f;
        director->runners.push_back(runner);
        if (i == 0) {
            director->player = &fighter->transform();
        }
    }
    for (int i = 0; i < 3; ++i) {
        GameObject* hit = EffectLibrary::Build(EffectLibrary::Kind::Hit, root, true);
        // Hits and the speed-up are kept as particle systems because Update restarts them with
        // Play; the other two kinds are kept as objects because Show goes by their active flag.
        director->hits.push_back(hit->GetComponent<ParticleSystem>());
        director->eliminations.push_back(EffectLibrary::Build(EffectLibrary::Kind::Elimination, root));
        director->celebrations.push_back(EffectLibrary::Build(EffectLibrary::Kind::Celebration, root));
    }
    director->speedUp =
        EffectLibrary::Build(EffectLibrary::Kind::SpeedUp, root, true)->GetComponent<ParticleSystem>();
}

}  // namespace bumpfall
