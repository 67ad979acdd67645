#include "content/scenes/PersistentObjects.h"

#include "content/items/ItemCatalogue.h"
#include "content/items/ItemIconRenderer.h"
#include "content/ui/AdsObjects.h"
#include "content/ui/ServiceDialogs.h"
#include "online/AuthenticationController.h"
#include "online/LeaderboardController.h"
#include "online/Notification.h"
#include "online/ServiceSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "progression/InventoryDataManager.h"
#include "progression/SkinManager.h"
#include "progression/UserDataManager.h"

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
