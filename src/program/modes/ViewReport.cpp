/*
 * Gathers, frame by frame, how many living rivals the camera shows and which rivals fell without a
 * recent bounce, then condenses this into one line. Sample does all the collecting; the other
 * methods only read what it stored. One object serves one match, since nothing here resets the
 * counts.
 */
#include "modes/ViewReport.h"

#include <algorithm>
#include <cstdio>

#include "match/EnemyMovement.h"
#include "match/EnemyPool.h"
#include "match/GameManager.h"
#include "match/Infomation.h"
#include "match/SceneController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace bumpfall {

namespace {

// The depth test is needed because a point behind the camera can also project to coordinates
// within 0..1. The viewport's edges count as inside.
bool OnScreen(const Camera& camera, const Vector3& position) {
    const Vector3 v = camera.WorldToViewportPoint(position);
    return v.z > camera.nearClipPlane && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
}

}  // namespace

void ViewReport::Sample(const SceneController& scene, float now) {
    const Camera* camera = Camera::main();
    if (camera == nullptr || scene.gameManager == nullptr || !scene.isPlay || scene.isGameOver ||
        scene.isWin) {
        return;
    }
    int seen = 0;
    for (const EnemyMovement* enemy : scene.gameManager->enemyPool->listEnemyUsed) {
        // Stamped again on each sampled frame in this state, so the time kept is the latest one.
        // It comes before the death check, so a rival both hit and dead in the same sample counts
        // as bounced.
        if (enemy->State() == EnemyMovement::EnemyState::HITTED) {
            lastBounce[enemy] = now;
        }
        if (enemy->information->isDead) {
            // A dead rival can stay in the list for many samples; the insert succeeds only the
            // first time, so its fall is counted once.
            if (fallen.insert(enemy).second) {
                ++falls;
                const auto bounce = lastBounce.find(enemy);
                // With the last bounce at 10.0 s, a fall at 12.5 s still counts as bounced and one
                // at 12.6 s does not.
                if (bounce == lastBounce.end() || now - bounce->second > kBounceWindow) {
                    ++unbounced;
                }
            }
            continue;
        }
        if (enemy->gameObject().activeInHierarchy() && OnScreen(*camera, enemy->transform().position())) {
            ++seen;
        }
    }
    rivalsOnScreen.push_back(seen);
}

int ViewReport::MedianRivalsOnScreen() const {
    if (rivalsOnScreen.empty()) {
        return 0;
    }
    // nth_element reorders its range, so it works on a copy. For an even number of samples the
    // upper middle is taken: 0, 1, 2, 3 gives 2.
    std::vector<int> sorted = rivalsOnScreen;
    const auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2);
    std::nth_element(sorted.begin(), middle, sorted.end());
    return *middle;
}

// Samples of 0, 2, 0, 3 give 0.5, which Line prints as 50.0%.
float ViewReport::ShareWithoutRival() const {
    if (rivalsOnScreen.empty()) {
        return 0;
    }
    const auto none = std::count(rivalsOnScreen.begin(), rivalsOnScreen.end(), 0);
    return static_cast<float>(none) / static_cast<float>(rivalsOnScreen.size());
}

std::string ViewReport::Line(int match) const {
    char line[160];
    std::snprintf(line, sizeof line,
                  "view %d: frames=%zu rivals-median=%d no-rival=%.1f%% falls=%d unbounced=%d", match,
                  rivalsOnScreen.size(), MedianRivalsOnScreen(), ShareWithoutRival() * 100, falls, unbounced);
    return line;
}

}  // namespace bumpfall
