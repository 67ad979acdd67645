/*
 * Fills the player's name tag from the profile and keeps it above the fighter on screen.
 * UpdateName writes the text before it places the flag, because the flag's position depends on the
 * fitted width of that text.
 */
#include "match/PlayerName.h"

#include "online/CountryFlags.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/UserDataManager.h"

namespace bumpfall {

void PlayerName::UpdateName() {
    const UserData* profile =
        UserDataManager::Instance != nullptr ? &UserDataManager::Instance->userData : nullptr;
    const std::string name = profile != nullptr ? profile->Username : std::string();
    txtName->text = name.empty() ? NameDefault() : name;
    CountryFlags::ApplyFlagToImage(
        imgFlag,
        CountryFlags::GetFlag(profile != nullptr ? profile->CountryCode : CountryFlags::countryCodeDefault));
    // The flag sits just left of the centred name.
    RectTransform& flag = imgFlag->rectTransform();
    // Half of both widths plus a gap of 12: a text 200 wide and a flag 40 wide give -132.
    flag.anchoredPosition = {-(txtName->fittedWidth() + flag.sizeDelta.x) / 2 - 12, 0};
}

void PlayerName::LateUpdate() {
    GameObject& tag = txtName->gameObject();
    if (Player == nullptr || !Player->activeInHierarchy()) {
        tag.SetActive(false);
        return;
    }
    tag.SetActive(true);
    if (Camera* camera = Camera::main()) {
        // The point half a unit above the fighter's origin is projected, and the depth is dropped
        // for the flat tag.
        const Vector3 screen =
            camera->WorldToScreenPoint(Player->transform().position() + Vector3(0, 0.5f, 0));
        transform().SetPosition(Vector3(screen.x, screen.y, 0));
    }
}

}  // namespace bumpfall
