/*
 * Binds a tag to one enemy, then keeps it over that enemy on the screen. UpdateNameAndEnemyTarget
 * sets the point to follow, the flag and the name. From then on LateUpdate projects the point,
 * moves the tag, shows or hides its content and refills the skill meter.
 */
#include "match/EnemyName.h"

#include <algorithm>
#include <string>

#include "match/CameraController.h"
#include "match/EnemyMovement.h"
#include "match/ListName.h"
#include "online/CountryFlags.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace bumpfall {

void EnemyName::UpdateNameAndEnemyTarget(GameObject* goUIGamePlayObject, GameObject* target,
                                         CameraController* camera) {
    goUIGamePlay = goUIGamePlayObject;
    cameraController = camera;
    gameObject().SetActive(true);
    enemyTarget = target;
    enemyMovement = target != nullptr ? target->GetComponentInParent<EnemyMovement>(true) : nullptr;

    std::string countryCode;
    // The flag is drawn first because that call sets countryCode, which the name lookup below
    // needs.
    CountryFlags::ApplyFlagToImage(imgFlag, CountryFlags::GetRandomFlag(countryCode));
    txtName->text = listNameScr != nullptr ? listNameScr->GetName(countryCode) : std::string();
}

// The cat under the tag (the followed point's parent) has its centre in the picture: a tag whose cat is off
// the screen, or behind the camera, which would project mirrored onto it, would hang in empty space.
bool EnemyName::InPicture(const Camera& camera) const {
    const Transform* body = enemyTarget->transform().parent();
    const Vector3 v =
        camera.WorldToViewportPoint((body != nullptr ? *body : enemyTarget->transform()).position());
    return v.z > 0 && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
}

void EnemyName::LateUpdate() {
    if (enemyTarget == nullptr) {
        txtName->gameObject().SetActive(false);
        return;
    }
    bool show =
        enemyTarget->activeInHierarchy() && goUIGamePlay != nullptr && goUIGamePlay->activeInHierarchy();
    if (cameraController != nullptr && cameraController->mainCamera != nullptr) {
        const Camera& camera = *cameraController->mainCamera;
        const Vector3 screen = camera.WorldToScreenPoint(enemyTarget->transform().position());
        // The projected depth is dropped from the position and used only for the visibility test
        // below.
        transform().SetPosition(Vector3(screen.x, screen.y, 0));
        // The followed point and the cat's centre are tested separately, so both must be in front
        // of the camera.
        show = show && screen.z > 0 && InPicture(camera);
    }
    goContainer->SetActive(show);
    if (enemyMovement != nullptr && imgPowerFill != nullptr) {
        // A wait of 10 seconds gives an empty meter, 2.5 gives 0.75. A negative wait counts as 0,
        // which keeps the fill at 1.
        imgPowerFill->fillAmount = 1 - std::max(enemyMovement->lastTimeActiveSkill, 0.0f) / 10;
    }
}

}  // namespace bumpfall
