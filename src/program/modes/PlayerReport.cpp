/*
 * Projects the player's fighter through the main camera and formats where it is, which way it
 * faces and how far it has moved on the screen. A run calls NotePlayerStart once the fighter
 * exists and PlayerReport at the end; the noted world position is the only state they share.
 */
#include "modes/PlayerReport.h"

#include <cmath>
#include <cstdio>

#include "match/PlayerMovement.h"
#include "match/SceneController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "scenes/MainScene.h"

namespace bumpfall {

namespace {

// A world position, not a screen one; it stays as it was when NotePlayerStart finds no fighter.
Vector3 start;

const Transform* PlayerFighter() {
    SceneController* scene = FindSceneController();
    return scene == nullptr || scene->playerMovement == nullptr ? nullptr
                                                                : &scene->playerMovement->transform();
}

}  // namespace

void NotePlayerStart() {
    if (const Transform* fighter = PlayerFighter()) {
        start = fighter->position();
    }
}

std::string PlayerReport() {
    const Transform* player = PlayerFighter();
    Camera* camera = Camera::main();
    if (player == nullptr || camera == nullptr) {
        return {};
    }
    const Transform& fighter = *player;
    const Vector3 at = camera->WorldToScreenPoint(fighter.position());
    // A second point, one forward step from the fighter, is projected too; the difference between
    // the two gives the heading in pixels.
    const Vector3 ahead = camera->WorldToScreenPoint(fighter.position() + fighter.forward());
    float dx = ahead.x - at.x;
    float dy = ahead.y - at.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // An offset of (3, 4) has length 5 and becomes (0.6, 0.8). A zero length is left alone, giving
    // heading 0 0 instead of a division by zero.
    if (length > 0) {
        dx /= length;
        dy /= length;
    }
    // The start is projected with the camera as it is now, so a fighter that stood still reports 0
    // 0 even if the camera moved.
    const Vector3 from = camera->WorldToScreenPoint(start);
    char line[160];
    std::snprintf(line, sizeof line, "player: screen %.1f %.1f heading %.3f %.3f moved %.1f %.1f", at.x, at.y,
                  dx, dy, at.x - from.x, at.y - from.y);
    return line;
}

}  // namespace bumpfall
