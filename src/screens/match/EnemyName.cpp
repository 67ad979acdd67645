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
    CountryFlags::ApplyFlagToImage(imgFlag, CountryFlags::GetRandomFlag(countryCode));
    txtName->text = listNameScr != nullptr ? listNameScr->GetName(countryCode) : std::string();
}

void EnemyName::LateUpdate() {
    if (enemyTarget == nullptr) {
        txtName->gameObject().SetActive(false);
        return;
    }
    bool show =
        enemyTarget->activeInHierarchy() && goUIGamePlay != nullptr && goUIGamePlay->activeInHierarchy();
    if (cameraController != nullptr && cameraController->mainCamera != nullptr) {
        const Vector3 screen =
            cameraController->mainCamera->WorldToScreenPoint(enemyTarget->transform().position());
        transform().SetPosition(Vector3(screen.x, screen.y, 0));
        show = show && screen.z > 0;  // a point behind the camera would project mirrored onto the screen
    }
    goContainer->SetActive(show);
    if (enemyMovement != nullptr && imgPowerFill != nullptr) {
        imgPowerFill->fillAmount = 1 - std::max(enemyMovement->lastTimeActiveSkill, 0.0f) / 10;
    }
}

}  // namespace bumpfall
