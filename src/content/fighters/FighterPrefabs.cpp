#include "fighters/FighterPrefabs.h"

#include "looks/SceneVisuals.h"
#include "match/EnemyMovement.h"
#include "match/Infomation.h"
#include "match/PlayerMovement.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/DragReport.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace bumpfall {

namespace {

constexpr float kFighterRadius = 0.5f;
constexpr int kCelebrations = 2;

GameObject* Child(Transform& parent, const char* name) {
    GameObject* object = GameObject::Create(name);
    object->transform().SetParent(&parent, false);
    return object;
}

// Body, anchors and the attributes shared by both kinds of fighter.
GameObject& BuildFighter(Transform& parent, const char* name, const char* tag, int layer, int variant) {
    GameObject& fighter = *Child(parent, name);
    fighter.tag = tag;
    fighter.layer = layer;
    auto* body = fighter.AddComponent<Rigidbody>();
    body->constraints = RigidbodyConstraints::FreezeRotation;
    auto* collider = fighter.AddComponent<SphereCollider>();
    collider->radius = kFighterRadius;
    // Velocities are written every frame; without friction a fighter that went over an edge slides
    // off it instead of hanging on by its rim, since its rotation is frozen.
    collider->friction = 0;

    AddFighterModel(fighter, variant);
    GameObject* funny = Child(fighter.transform(), "FunnyEffect");
    for (int i = 0; i < kCelebrations; ++i) {
        AddEffect(funny->transform(), EffectKind::Celebration);
    }
    // Just over the ear tips; it scales with the fighter, so a grown cat's tag stays on its head too.
    Child(fighter.transform(), "NameTagAnchor")->transform().SetLocalPosition(Vector3(0, kNameTagHeight, 0));
    Child(fighter.transform(), "DashTrail");
    GameObject* marker = Child(fighter.transform(), "WinMarker");
    marker->transform().SetLocalPosition(Vector3(0, 1.4f, 0));
    marker->SetActive(false);

    auto* information = fighter.AddComponent<Infomation>();
    information->funnyEffect = funny;
    return fighter;
}

}  // namespace

GameObject& BuildPlayerFighter(Transform& parent) {
    GameObject& fighter = BuildFighter(parent, "Player", "ballPlayer", kPlayerLayer, 0);
    auto* movement = fighter.AddComponent<PlayerMovement>();
    // Steering: the input's drag reports (and the arrow keys) reach On_Drag while the fighter is shown.
    fighter.AddComponent<DragReport>()->onDrag = [movement](const DragGesture& g) { movement->On_Drag(g); };
    fighter.GetComponent<Rigidbody>()->isKinematic = true;
    fighter.SetActive(false);
    return fighter;
}

GameObject& BuildEnemyFighter(Transform& parent, int variant) {
    GameObject& fighter = BuildFighter(parent, "Enemy", "Enemy", kEnemyLayer, variant);
    auto* agent = fighter.AddComponent<NavMeshAgent>();
    agent->updatePosition = false;
    auto* movement = fighter.AddComponent<EnemyMovement>();
    movement->navMeshAgent = agent;
    movement->rigid = fighter.GetComponent<Rigidbody>();
    movement->information = fighter.GetComponent<Infomation>();
    return fighter;
}

}  // namespace bumpfall
