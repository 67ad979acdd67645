/*
 * Runs an enemy fighter's turn each frame: Update checks whether it has gone over a hole, then
 * drives it towards a goal or plays out a knock-back, then considers a dash. The goal, a point or
 * another fighter, is drawn by chance on a timer, and again when a point is reached or cut off.
 * The navigation agent supplies paths while the rigid body does the moving; with the agent
 * disabled the fighter runs straight ahead. Collisions start the knock-back and remember the
 * hitter, who takes over the loser's size if a knock-out follows in time. Initial has to follow
 * OnEnable, which sets the timer's period.
 */
#include "match/EnemyMovement.h"

#include "audio/AudioController.h"
#include "lobby/UIManager.h"
#include "match/CameraController.h"
#include "match/CameraShake.h"
#include "match/EnemyPool.h"
#include "match/FighterRules.h"
#include "match/GameManager.h"
#include "match/Infomation.h"
#include "match/KnockOutCallout.h"
#include "match/SceneController.h"
#include "match/TargetPoint.h"
#include "match/UIGamePlay.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "progression/SkinManager.h"

namespace bumpfall {

namespace {

constexpr int kFighterLayers = 768;    // layers 8 and 9
constexpr float kPointReached = 2;     // world units
constexpr float kForgetHitter = 2.5f;  // seconds after a bounce
// A dead enemy that has kept its height this long, its body free and the ground under both ends
// of one of its diameters, rests across a hole or a gap.
constexpr float kHeldUpSeconds = 1;
constexpr float kFallingDrop = 0.25f;   // world units below the height it was last held at
constexpr float kKnockOutShake = 0.7f;  // the camera's jolt when the player scores

}  // namespace

void EnemyMovement::OnEnable() {
    // The dash starts on cooldown, so none comes before this runs out: a factor of 0.5 means 5
    // seconds.
    lastTimeActiveSkill = information != nullptr ? information->reloadPowerTimeFactor * 10 : 10;
    objTarget = nullptr;
    path = NavMeshPath();
    lastHitObject = nullptr;
    deleteLashitObject = 2;
    timeChangeDirecton = 5;
    heldUp = false;
    heldUpTime = 0;
}

// Leaves lastHitObject as it is; OnEnable clears it. CreditKnockOut runs after KillEnemy and still
// has to read it.
void EnemyMovement::OnDisable() {
    if (navMeshAgent != nullptr) {
        if (navMeshAgent->isOnNavMesh()) {
            navMeshAgent->ResetPath();
            navMeshAgent->isStopped = true;
        }
        navMeshAgent->SetEnabled(false);
    }
    strategy = Strategy::STRATEGY_POINT;
    enemyState = EnemyState::NORMAL;
    path.ClearCorners();
}

void EnemyMovement::Initial() {
    navMeshAgent->SetEnabled(true);
    // The agent must not move the transform, which belongs to the rigid body; SteerAndDrive tells
    // the agent where the body is instead.
    navMeshAgent->updatePosition = false;
    enemyState = EnemyState::NORMAL;
    strategyRoutine = StartRoutine(StrategyRoutine(timeChangeDirecton));
    if (SkinManager::Instance != nullptr) {
        SkinManager::Instance->ApplyCharacterSkin(transform(), SkinManager::Instance->GetRandomEnemySkin());
    }
    information->InitialInformation();
}

// Death is noticed only after the wait, so a fighter that dies and stands up again within one
// period keeps this same routine.
Routine EnemyMovement::StrategyRoutine(float period) {
    while (!information->isDead) {
        DrawStrategy();
        co_await WaitForSeconds(period);
    }
}

int EnemyMovement::EnemiesInPlay() const {
    return static_cast<int>(gameManager->enemyPool->listEnemyUsed.size());
}

void EnemyMovement::DrawStrategy() {
    if (information->isDead) {
        return;
    }
    const int r = Random::Range(0, 100);
    // The chance is in percent against a draw of 0 to 99: 30 wins for 0 to 29, 0 never wins and
    // 100 always does.
    const int c = WanderChance(gameManager->numOfEnemy, EnemiesInPlay());
    if (c > r) {
        StartStrategyPoint();
    } else {
        StartStrategyObj();
    }
}

void EnemyMovement::StartStrategyPoint() {
    strategy = Strategy::STRATEGY_POINT;
    target = gameManager->targetPoint->GetRandomTarget(false);
    blocked = false;
}

// Draws again until the target is not this enemy itself. With two in the list, about half the
// draws are thrown away. A dead choice is replaced by the player if the player is active;
// otherwise it stays, and MovementStep waits for the next draw.
void EnemyMovement::StartStrategyObj() {
    strategy = Strategy::STRATEGY_OBJ;
    const auto& used = gameManager->enemyPool->listEnemyUsed;
    GameObject* player = gameManager->Player;
    while (!information->isDead) {
        if (used.size() < 2) {
            if (player != nullptr && player->activeSelf()) {
                objTarget = player;
            } else {
                StartStrategyPoint();
            }
        } else {
            EnemyMovement* chosen =
                used[static_cast<std::size_t>(Random::Range(0, static_cast<int>(used.size())))];
            objTarget = &chosen->gameObject();
            if (chosen->information->isDead && player != nullptr && player->activeSelf()) {
                objTarget = player;
            }
        }
        if (objTarget != &gameObject()) {
            return;
        }
    }
}

void EnemyMovement::Update() {
    // Comes before the movement, so a fighter found over a hole gets no driving velocity in the
    // same frame. It also runs while no match is in play.
    DeadCheck();
    if (sceneController->isPlay || sceneController->isDemo) {
        MovementStep();
        deleteLashitObject -= Time::deltaTime();
        if (deleteLashitObject < 0) {
            // From here on a fall is credited to nobody.
            lastHitObject = nullptr;
        }
        SkillRule();
    }
    if (information->countKill == 0) {
        transform().SetLocalScale(Vector3::one);
    }
}

void EnemyMovement::DeadCheck() {
    const float height = transform().position().y;
    if (information->isDead) {
        // Example: held at 0.5, a drop to 0.3 still counts as resting, while 0.2 becomes the new
        // height and restarts the second. A real fall passes 0.25 units again and again before the
        // second is up.
        if (height < deadHeight - kFallingDrop) {
            // Still going down; a wide fighter sinks into a hole before its rim holds it.
            deadHeight = height;
            heldUpTime = 0;
        } else if (!rigid->isKinematic) {  // a frozen match holds everyone up
            heldUpTime += Time::deltaTime();
            if (heldUpTime >= kHeldUpSeconds) {
                heldUpTime = 0;  // hanging over an edge: looked at again a second later
                if (IsAcrossAGap()) {
                    StandUp();
                }
            }
        }
        return;
    }
    RaycastHit hit;
    // The first thing straight below the centre decides, so a fighter is marked dead while its
    // centre is over the hole, before it has dropped. No hit at all does not count as a hole.
    const bool overDeadSheet = Physics::Raycast(transform().position(), Vector3::down, hit) &&
                               hit.collider->gameObject().CompareTag("dead");
    if (!overDeadSheet) {
        heldUp = false;
        return;
    }
    // After StandUp the centre is still over the hole and would mark the fighter dead again at
    // once. It is spared until it sinks over 0.25 units, or until ground below the centre ends the
    // exception.
    if (heldUp && height >= deadHeight - kFallingDrop) {
        return;
    }
    information->isDead = true;
    deadHeight = height;
    heldUpTime = 0;
}

bool EnemyMovement::IsAcrossAGap() const {
    // Unit directions on the ground plane: two axes and their diagonals.
    static const Vector3 kDiameters[] = {
        {1, 0, 0}, {0, 0, 1}, {0.70710678f, 0, 0.70710678f}, {0.70710678f, 0, -0.70710678f}};
    const auto* sphere = GetComponent<SphereCollider>();
    // Radius 0.5 at scale 2 puts the tested ends 1 unit either side of the centre. The diagonals
    // have unit length too, so every diameter reaches equally far.
    const float reach = (sphere != nullptr ? sphere->radius : 0.5f) * transform().localScale().x;
    const Vector3 centre = transform().position();
    const auto groundBelow = [](const Vector3& point) {
        RaycastHit hit;
        // Fighters are masked out, so one standing underneath does not pass for ground.
        return Physics::Raycast(point, Vector3::down, hit, Physics::kInfinity,
                                Physics::kDefaultRaycastLayers & ~kFighterLayers) &&
               !hit.collider->gameObject().CompareTag("dead");
    };
    for (const Vector3& d : kDiameters) {
        // Both ends are needed: ground at one end alone means hanging over an edge, from which the
        // fighter may still slip.
        if (groundBelow(centre + d * reach) && groundBelow(centre - d * reach)) {
            return true;
        }
    }
    return false;
}

void EnemyMovement::StandUp() {
    information->isDead = false;
    heldUp = true;
    heldUpTime = 0;
    enemyState = EnemyState::NORMAL;
    // MovementStep switched the agent off while the fighter was dead; without it there would be no
    // steering.
    navMeshAgent->SetEnabled(true);
    // The routine of a fighter marked dead ends at its next pass; a recent one is still waiting.
    if (!IsRoutineRunning(strategyRoutine)) {
        strategyRoutine = StartRoutine(StrategyRoutine(timeChangeDirecton));
    }
}

void EnemyMovement::DisableAgent() {
    if (navMeshAgent->enabled()) {
        navMeshAgent->SetEnabled(false);
    }
}

// Tests the straight line over the navigation mesh, so a goal behind a hole counts as blocked even
// where a path leads round it.
bool EnemyMovement::IsBlocked(const Vector3& to) const {
    NavMeshHit navHit;
    return NavMesh::Raycast(transform().position(), to, navHit, NavMesh::AllAreas);
}

void EnemyMovement::MovementStep() {
    // Drive replaces the whole velocity, vertical part included, so a falling fighter must leave
    // before it or its fall would be held up.
    if (information->isDead || transform().localPosition().y < -1) {
        DisableAgent();
        return;
    }
    if (enemyState == EnemyState::HITTED) {
        KnockBackStep();
        return;
    }
    if (strategy == Strategy::STRATEGY_POINT) {
        const float d = Vector3::Distance(transform().localPosition(), target);
        blocked = IsBlocked(target);
        if (d < kPointReached || blocked) {
            DrawStrategy();
        }
    }
    // Not an else: the draw just above may have switched to chasing, and the new target is then
    // taken up in the same frame.
    if (strategy == Strategy::STRATEGY_OBJ) {
        if (objTarget != nullptr) {
            blocked = IsBlocked(objTarget->transform().position());
        }
        if (blocked) {
            StartStrategyPoint();
            return;
        }
        // Without a living target the velocity is left alone, and the fighter waits for the
        // timer's next draw.
        if (objTarget == nullptr || !objTarget->activeInHierarchy()) {
            return;
        }
        const Infomation* targetInfo = objTarget->GetComponent<Infomation>();
        if (targetInfo == nullptr || targetInfo->isDead) {
            return;
        }
        target = objTarget->transform().position();
    }
    SteerAndDrive();
}

void EnemyMovement::SteerAndDrive() {
    // The case during a dash, since SkillRule switches the agent off: the fighter holds its
    // heading. KnockBackStep and StandUp switch the agent on again.
    if (!navMeshAgent->enabled()) {
        Drive();
        return;
    }
    navMeshAgent->CalculatePath(target, path);
    // Keeps the agent at the body's place; otherwise later paths would start from where the agent
    // was left.
    navMeshAgent->nextPosition = transform().localPosition();
    if (path.status != NavMeshPathStatus::PathComplete || path.corners.size() < 2) {
        return;
    }
    // Corner 0 is the start of the path, so corner 1 is the first place to head for.
    nextPoint = path.corners[1];
    const Vector3 position = transform().localPosition();
    const Vector3 look(nextPoint.x - position.x, 0, nextPoint.z - position.z);
    if (look.sqrMagnitude() > 0) {
        // Covers a share of the remaining turn: at a speedRotate of 5 and a frame of 0.02 seconds,
        // a tenth of it. Height is left out of the look, so the fighter does not tilt.
        transform().SetLocalRotation(Quaternion::Slerp(
            transform().localRotation(), Quaternion::LookRotation(look), speedRotate * Time::deltaTime()));
    }
    Drive();
}

void EnemyMovement::Drive() {
    rigid->SetVelocity(transform().forward() * information->normalSpeed);
}

void EnemyMovement::KnockBackStep() {
    if (information->isDead) {
        return;
    }
    hittedTime += Time::deltaTime();
    if (hittedTime >= information->timeDown) {
        // The push below is still applied in this frame; driving resumes in the next.
        enemyState = EnemyState::NORMAL;
        navMeshAgent->SetEnabled(true);
    }
    const Infomation* hitter = lastHitObject != nullptr ? lastHitObject->GetComponent<Infomation>() : nullptr;
    const float p = EnemyPush(hitter != nullptr, hitter != nullptr && hitter->activeSkill, lastHitPower,
                              information->GetWeightPower());
    // hitDirection points at the other body, so the minus signs push away from it, level with the
    // ground.
    rigid->SetVelocity(Vector3(-hitDirection.x * p, 0, -hitDirection.z * p));
}

void EnemyMovement::SkillRule() {
    lastTimeActiveSkill -= Time::deltaTime();
    if (lastTimeActiveSkill > 0) {
        return;
    }
    activeSkill = false;
    if (strategy == Strategy::STRATEGY_OBJ && objTarget != nullptr) {
        const int r = Random::Range(0, 150);
        RaycastHit hit;
        // The player is tried in every frame the dash is ready, another enemy in one of 150, about
        // every 2.5 seconds at 60 frames a second. The ray asks for some fighter straight ahead,
        // not necessarily the target, whose distance is checked separately.
        if ((r == 0 || objTarget->CompareTag("ballPlayer")) &&
            Physics::Raycast(transform().position(), transform().forward(), hit, Physics::kInfinity,
                             kFighterLayers)) {
            const float d =
                Vector3::Distance(transform().localPosition(), objTarget->transform().localPosition());
            activeSkill = d > 0.3f && d <= 3;
        }
    }
    if (activeSkill) {
        information->SkillActive();
        DisableAgent();
        lastTimeActiveSkill = information->reloadPowerTimeFactor * 10;
    }
}

void EnemyMovement::OnCollisionEnter(const Collision& collision) {
    // Events of the step that eliminated this enemy may still arrive: it is out already.
    if (!gameObject().activeSelf()) {
        return;
    }
    GameObject& other = collision.gameObject();
    if (other.CompareTag("ballPlayer") || other.CompareTag("Enemy")) {
        Bounce(collision, true);
    } else if (other.CompareTag("ObstacleBounce")) {
        Bounce(collision, false);
    } else if (other.CompareTag("destroyenemy")) {
        gameManager->enemyPool->KillEnemy(this);
        CreditKnockOut();
    }
}

void EnemyMovement::Bounce(const Collision& collision, bool rememberHitter) {
    GameObject& other = collision.gameObject();
    // An obstacle keeps the earlier hitter and renews its 2.5 seconds below, so a fighter knocked
    // off by way of an obstacle still counts for whoever hit it.
    if (rememberHitter) {
        lastHitObject = &other;
    }
    hitDirection = (other.transform().localPosition() - transform().localPosition()).normalized();
    hittedTime = 0;
    deleteLashitObject = kForgetHitter;
    DisableAgent();
    enemyState = EnemyState::HITTED;
    const Infomation* hitter = other.GetComponent<Infomation>();
    // Taken at the impact, because the hitter's power may have changed by the later frames of the
    // knock-back.
    lastHitPower = hitter != nullptr ? hitter->GetAttackPower() : kBaseAttackPower;
    if (collision.contactCount() > 0) {
        gameManager->HitEffect(collision.GetContact(0).point);
    }
}

void EnemyMovement::CreditKnockOut() {
    UIGamePlay* hud = uiManager != nullptr ? uiManager->uiGamePlay : nullptr;
    if (lastHitObject == nullptr) {
        if (hud != nullptr) {
            hud->UpdateAlive(EnemiesInPlay() + 1);
        }
        return;
    }
    Infomation* h = lastHitObject->GetComponent<Infomation>();
    // The hitter gains the loser's whole size: 2 and 3 make 5. The camera and the callout below
    // work from this sum.
    const float newsize = h->size + information->size;
    h->size = newsize;
    h->UpdateInformation(newsize);
    if (lastHitObject->CompareTag("ballPlayer")) {
        sceneController->cameraController->SetFieldOfView(
            KnockOutFieldOfView(newsize, gameManager->numOfEnemy));
        if (AudioController::Instance != nullptr) {
            AudioController::Instance->PlayOneHit(SoundFX::PowerUp);
        }
        if (gameManager->knockOutCallout != nullptr) {
            gameManager->knockOutCallout->Show(GrowthForSize(newsize, gameManager->numOfEnemy).scale);
        }
        if (gameManager->cameraShake != nullptr) {
            gameManager->cameraShake->Kick(kKnockOutShake);
        }
    }
}

// Only shows the effect; DeadCheck marks the death and the "destroyenemy" collision removes the
// enemy.
void EnemyMovement::OnTriggerEnter(Collider& other) {
    if (other.gameObject().CompareTag("dead")) {
        gameManager->DeadEffect(transform().localPosition());
    }
}

}  // namespace bumpfall
