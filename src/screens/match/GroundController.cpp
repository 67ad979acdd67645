/*
 * Sets up the arena of a match and then shrinks it. GetRandomMap comes first: it shows one map,
 * puts the scales back to full and sets MapPlay and finalSize, on which the rest relies.
 * ActiveScale raises needScale, and from then on FixedUpdate shrinks the map and the points
 * together until both snap to finalSize. Update refreshes the navigation mesh during the shrink
 * and, once it is over, lets WatchStalemate take the bumpers down when the number of enemies stays
 * the same for too long.
 */
#include "match/GroundController.h"

#include "match/ArenaRules.h"
#include "match/EnemyPool.h"
#include "match/GameManager.h"
#include "match/SceneController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PlayerPrefsException.h"
#include "platform/render/MeshRenderer.h"

namespace bumpfall {

namespace {

// Searches below the parent, which is not itself tested. The walk does not go below a tagged
// child, since switching that child already hides or shows what hangs under it.
void SetTaggedActive(Transform& parent, std::string_view tag, bool active) {
    for (int i = 0; i < parent.childCount(); ++i) {
        GameObject& child = parent.GetChild(i)->gameObject();
        if (child.CompareTag(tag)) {
            child.SetActive(active);
        } else {
            SetTaggedActive(child.transform(), tag, active);
        }
    }
}

}  // namespace

void GroundController::GetRandomMap(int amountOfEnemy, bool isDemoMap) {
    const Vector3 full(kMapFullScale, 1, kMapFullScale);
    for (int i = 0; i < MapGround->transform().childCount(); ++i) {
        MapGround->transform().GetChild(i)->SetLocalScale(full);
    }
    for (int i = 0; i < AllPoint->transform().childCount(); ++i) {
        AllPoint->transform().GetChild(i)->SetLocalScale(full);
    }
    AllPoint->transform().SetParent(&point->transform(), true);
    AllPoint->transform().SetLocalScale(full);

    // A new map stands at full size until ActiveScale: the previous arena's shrink must not
    // carry over into the first second of a match.
    needScale = false;
    atFinalSize = false;
    // Must come before MapPlay is replaced: the bumpers are raised on the map that lost them.
    // After the swap the call would reach the new map, and the old one would keep its bumpers off
    // for its next turn.
    SetBumpersUp(true);
    const int idx = RandomMap(isDemoMap);
    for (int i = 0; i < MapGround->transform().childCount(); ++i) {
        // The same index picks the child of MapGround, the entry of Map and the point group, so
        // all of them have to keep one order.
        MapGround->transform().GetChild(i)->gameObject().SetActive(i == idx);
    }
    MapPlay = Map[static_cast<std::size_t>(idx)];
    sceneController->indexMap = idx;
    Transform& root = MapPlay->transform();
    root.SetLocalScale(Vector3(kMapFullScale, root.localScale().y, kMapFullScale));

    // The random ground size goes to the map's first child and to the point groups, not to the
    // root. The root's own scale stays free for the shrink, which multiplies whatever size was
    // drawn here.
    const float s = ArenaGroundScale(Random::Range(8.0f, 9.0f), amountOfEnemy);
    root.GetChild(0)->SetLocalScale(Vector3(s, 1, s));
    for (int i = 0; i < AllPoint->transform().childCount(); ++i) {
        AllPoint->transform().GetChild(i)->SetLocalScale(Vector3(s, 1, s));
    }

    if (GameManager* gameManager = gameObject().GetComponent<GameManager>()) {
        if (MeshRenderer* floor = MapPlay->GetComponentInChildren<MeshRenderer>(true)) {
            floor->sharedMaterial = gameManager->RandomMapMaterial();
        }
    }
    finalSize = Vector3(kMapFinalScale, root.localScale().y, kMapFinalScale);
    if (navMeshSurface != nullptr) {
        // Built last, when the map is shown and scaled; during the match the mesh is only updated.
        navMeshSurface->BuildNavMesh();
    }
}

int GroundController::RandomMap(bool isDemoMap) {
    const int m = sceneController->enableNewMap ? static_cast<int>(Map.size())
                                                : std::min(kClassicMapCount, static_cast<int>(Map.size()));
    // A demo draws freely and leaves before the stored values are read or written, so it does not
    // disturb the player's rotation of maps.
    if (isDemoMap) {
        return Random::Range(0, m);
    }
    const int played = PlayerPrefs::GetInt(kCountGamePlayKey, 0);
    const int last = PlayerPrefs::GetInt(kLastMapPlayKey, -1);
    const int idx = RotationMapIndex(played, last, m, [m] { return Random::Range(0, m); });
    // A failed store is only logged: the match still gets its map, and the next call works from
    // the older stored value.
    try {
        PlayerPrefs::SetInt(kLastMapPlayKey, idx);
    } catch (const PlayerPrefsException& error) {
        Log::Warning(std::string("GroundController: last map not stored: ") + error.what());
    }
    return idx;
}

void GroundController::ActiveScale() {
    Transform* g1 = AllPoint->transform().GetChild(0);
    Transform* g2 = AllPoint->transform().GetChild(1);
    for (int i = 0; i < g2->childCount(); ++i) {
        g1->GetChild(i)->gameObject().SetActive(i == sceneController->indexMap);
    }
    needScale = true;
}

void GroundController::FixedUpdate() {
    // A win freezes the shrink where it stands, because needScale is left set.
    if (!needScale || sceneController->isWin || MapPlay == nullptr) {
        return;
    }
    Transform& root = MapPlay->transform();
    Transform& points = AllPoint->transform();
    // x is a local copy for the test; the scales themselves change by reduceSize alone. A hundred
    // steps take 0.2 off x and z, and y stays as it is.
    float x = root.localScale().x;
    const bool done = ShrinkStep(x);
    root.SetLocalScale(root.localScale() - reduceSize);
    points.SetLocalScale(points.localScale() - reduceSize);
    if (done) {
        // Snapping replaces the last subtraction and drops the rounding error that many small
        // steps build up.
        root.SetLocalScale(finalSize);
        points.SetLocalScale(finalSize);
        needScale = false;
        atFinalSize = true;
        stalemateTime = 0;
    }
}

void GroundController::Update() {
    // Runs before the early return, because a stalemate is timed after the shrink, when needScale
    // is already false.
    WatchStalemate();
    if (!needScale) {
        return;
    }
    // count starts at 100, so the first shrinking frame updates the mesh at once. It then goes to
    // 0 and up to 1 in that same frame, and reaches 50 for the next update 50 frames later.
    if (count >= 50) {
        count = 0;
        if (navMeshSurface != nullptr) {
            navMeshSurface->UpdateNavMesh();
        }
    }
    count += 1;
}

void GroundController::WatchStalemate() {
    const bool running = sceneController->isDemo ||
                         (sceneController->isPlay && !sceneController->isGameOver && !sceneController->isWin);
    GameManager* gameManager = sceneController->gameManager;
    // Returning here pauses the stalemate clock without clearing it.
    if (!atFinalSize || bumpersDown || !running || gameManager == nullptr ||
        gameManager->enemyPool == nullptr) {
        return;
    }
    const std::size_t inPlay = gameManager->enemyPool->listEnemyUsed.size();
    // A change in the number of enemies, up or down, counts as progress and restarts the clock.
    if (inPlay != enemiesInPlay) {
        enemiesInPlay = inPlay;
        stalemateTime = 0;
        return;
    }
    stalemateTime += Time::deltaTime();
    if (stalemateTime < kStalemateSeconds) {
        return;
    }
    Log::Info("GroundController: no knock-out for " + std::to_string(static_cast<int>(kStalemateSeconds)) +
              " s at the final size, the bumpers go down");
    // This also sets bumpersDown, which ends the watch until GetRandomMap raises the bumpers
    // again.
    SetBumpersUp(false);
    if (navMeshSurface != nullptr) {
        navMeshSurface->UpdateNavMesh();
    }
}

void GroundController::SetBumpersUp(bool up) {
    // Nothing to do when the bumpers already stand as asked: with up true and bumpersDown false,
    // both sides are false.
    if (bumpersDown == !up) {
        return;
    }
    bumpersDown = !up;
    if (MapPlay != nullptr) {
        SetTaggedActive(MapPlay->transform(), "ObstacleBounce", up);
    }
}

}  // namespace bumpfall
