/*
 * Projects the player's fighter and a point just ahead of it through the main camera, and prints
 * the first point with the direction between the two.
 */
#include "app/startup/PlayerReport.h"

#include <cmath>
#include <cstdio>

#include "content/scenes/MainScene.h"
#include "match/PlayerMovement.h"
#include "match/SceneController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace bumpfall {

std::string PlayerReport() {
    SceneController* scene = FindSceneController();
    Camera* camera = Camera::main();
    if (scene == nullptr || scene->playerMovement == nullptr || camera == nullptr) {
        return {};
    }
    const Transform& fighter = scene->playerMovement->transform();
    const Vector3 at = camera->WorldToScreenPoint(fighter.position());
    const Vector3 ahead = camera->WorldToScreenPoint(fighter.position() + fighter.forward());
    float dx = ahead.x - at.x;
    float dy = ahead.y - at.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // With the points at (270, 400) and (273, 404) the length is 5 and the heading 0.600 0.800.
    // Coinciding points leave the heading at zero instead of dividing by it.
    if (length > 0) {
        dx /= length;
        dy /= length;
    }
    char line[128];
    std::snprintf(line, sizeof line, "player: screen %.1f %.1f heading %.3f %.3f", at.x, at.y, dx, dy);
    return line;
}

}  // namespace bumpfall
