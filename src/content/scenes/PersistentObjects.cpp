#include "scenes/PersistentObjects.h"

#include "items/ItemCatalogue.h"
#include "items/ItemIconRenderer.h"
#include "online/AuthenticationController.h"
#include "online/LeaderboardController.h"
#include "online/Notification.h"
#include "online/ServiceSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "progression/InventoryDataManager.h"
#include "progression/SkinManager.h"
#include "progression/UserDataManager.h"
#include "ui/AdsObjects.h"
#include "ui/ServiceDialogs.h"

namespace bumpfall {

void BuildPersistentObjects() {
    // Awake runs in creation order when the scope ends, as it does for a loaded scene.
    ConstructionScope scope;
    GameObject::Create("AuthenticationController")->AddComponent<AuthenticationController>()->webClientId =
        ServiceSettings::Current().googleClientId;
    GameObject::Create("LeaderboardController")->AddComponent<LeaderboardController>();
    GameObject::Create("UserDataManager")->AddComponent<UserDataManager>();
    // A duplicate destroys itself in Awake, so only a first instance gets the content.
    auto* skins = GameObject::Create("SkinManager")->AddComponent<SkinManager>();
    if (SkinManager::Instance == nullptr) {
        ItemCatalogue::FillLooks(*skins);
    }
    auto* inventory = GameObject::Create("InventoryDataManager")->AddComponent<InventoryDataManager>();
    if (InventoryDataManager::Instance == nullptr) {
        ItemCatalogue::FillDefinitions(*inventory);
        inventory->gameObject().AddComponent<ItemIconRenderer>();
    }
    CreateAdsManager();
    BuildRateMeDialog();
    BuildEULADialog();
    BuildInAppUpdateDialog();
    GameObject::Create("Notification")->AddComponent<Notification>();
}

}  // namespace bumpfall
