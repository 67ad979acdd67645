/*
 * Plays the player's fighter by choosing a target and feeding drags to PlayerMovement.
 * DrawStrategy either picks an enemy to chase or a map point to wander to; StrategyRoutine calls
 * it on a timer, and Update calls it early when the point is reached or the chased enemy is out.
 * Each Update then turns target into the next corner of a path, drags towards it and tries the
 * dash. The component needs its scene and game managers among its parents, as it uses them
 * unchecked.
 */
#include "match/PlayerBot.h"

#include <cmath>

#include "lobby/UIManager.h"
#include "match/EnemyMovement.h"
#include "match/EnemyPool.h"
#include "match/FighterRules.h"
#include "match/GameManager.h"
#include "match/Infomation.h"
#include "match/PlayerMovement.h"
#include "match/SceneController.h"
#include "match/TargetPoint.h"
#include "match/UIGamePlay.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/navigation/NavMesh.h"
#include "platform/render/Camera.h"

namespace bumpfall {

namespace {

constexpr float kStrategyPeriod = 5;  // seconds, as an enemy redraws
constexpr float kPointReached = 2;    // world units
constexpr float kDragLength = 100;    // screen pixels of the synthetic drag
constexpr float kSkillRange = 3;      // world units, as an enemy fires its dash
constexpr float kSkillAim = 0.9f;     // cosine of the widest angle off the heading that still dashes

}  // namespace

void PlayerBot::Awake() {
    movement = gameObject().GetComponent<PlayerMovement>();
    sceneController = gameObject().GetComponentInParent<SceneController>();
    gameManager = gameObject().GetComponentInParent<GameManager>();
}

void PlayerBot::OnEnable() {
    chased = nullptr;
    StartRoutine(StrategyRoutine());
}

Routine PlayerBot::StrategyRoutine() {
    while (true) {
        // Draws at once on enabling, then every period, even if Update has drawn in between.
        DrawStrategy();
        co_await WaitForSeconds(kStrategyPeriod);
    }
}

void PlayerBot::DrawStrategy() {
    const auto& used = gameManager->enemyPool->listEnemyUsed;
    const int inPlay = static_cast<int>(used.size());
    chased = nullptr;
    // WanderChance acts as a percentage: at 30, draws of 0 to 29 wander and 30 to 99 chase. With
    // no enemy in play it wanders, which also keeps the index below valid.
    if (inPlay > 0 && Random::Range(0, 100) >= WanderChance(gameManager->numOfEnemy, inPlay)) {
        chased = &used[static_cast<std::size_t>(Random::Range(0, inPlay))]->gameObject();
    } else {
        target = gameManager->targetPoint->GetRandomTarget(false);
    }
}

void PlayerBot::Update() {
    if (!sceneController->isPlay || sceneController->isGameOver || sceneController->isWin) {
        return;
    }
    if (chased != nullptr) {
        const Infomation* info = chased->GetComponent<Infomation>();
        // The chased enemy can drop out between two timed draws, so it is checked on every frame.
        // A newly drawn enemy sets target only in the next Update; until then the old target is
        // steered to.
        if (!chased->activeInHierarchy() || info == nullptr || info->isDead) {
            DrawStrategy();
        } else {
            target = chased->transform().position();
        }
    } else if (Vector3::Distance(transform().position(), target) < kPointReached) {
        DrawStrategy();
    }
    DragTowards(SteerPoint());
    TrySkill();
}

void PlayerBot::TrySkill() {
    UIGamePlay* hud = sceneController->uiManager->uiGamePlay;
    if (chased == nullptr || hud == nullptr || !hud->IsFullPowerSkill()) {
        return;
    }
    // On the ground plane: a grown target's centre stands higher than the fighter's.
    Vector3 toTarget = chased->transform().position() - transform().position();
    toTarget.y = 0;
    const float distance = toTarget.magnitude();
    // The lower limit also protects the division below. An aim of 0.9 allows about 26 degrees to
    // either side of the heading.
    if (distance < 1e-3f || distance > kSkillRange ||
        Vector3::Dot(toTarget / distance, transform().forward()) < kSkillAim) {
        return;
    }
    hud->ActiveSkill();
}

Vector3 PlayerBot::SteerPoint() {
    if (NavMesh::CalculatePath(transform().position(), target, NavMesh::AllAreas, path) &&
        path.status == NavMeshPathStatus::PathComplete && path.corners.size() >= 2) {
        // The first corner is the fighter's own position, so the second is the next place to head
        // for; on a straight path that is the target itself. Without a complete path the fighter
        // steers straight at the target.
        return path.corners[1];
    }
    return target;
}

void PlayerBot::DragTowards(const Vector3& point) {
    const Vector3 position = transform().position();
    const float dx = point.x - position.x;
    const float dz = point.z - position.z;
    // Directly over the point there is no direction to drag in, so no gesture is sent.
    if (dx * dx + dz * dz < 1e-6f) {
        return;
    }
    float heading = std::atan2(dx, dz) * Mathf::Rad2Deg;
    if (Camera* camera = Camera::main()) {
        // Turns the world heading into one relative to the camera, since a drag is made on the
        // screen. For a point along +x the heading is 90; with the camera also turned by 90 it
        // becomes 0, and the drag runs from (200, 200) to (200, 300).
        heading -= camera->transform().eulerAngles().y;
    }
    const float radians = heading * Mathf::Deg2Rad;
    DragGesture gesture;
    gesture.phase = DragPhase::Move;
    gesture.startPosition = Vector2(200, 200);
    gesture.position = Vector2(200 + std::sin(radians) * kDragLength, 200 + std::cos(radians) * kDragLength);
    movement->On_Drag(gesture);
}

}  // namespace bumpfall
