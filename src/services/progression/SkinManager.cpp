/*
 * Turns item ids into materials and prefabs and dresses character models with them. An outfit
 * comes either from the ids worn in the profile or, for enemies, from random draws, and
 * ApplyCharacterSkin then puts it on a model. Unlocking or choosing an item goes the other way:
 * the profile is written first, then the player's outfit is rebuilt from it if asked for. Lookups
 * go by the end of an asset's name and fall back to the first entry, so the order of the asset
 * arrays matters.
 */
#include "progression/SkinManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "progression/InventoryDataManager.h"
#include "progression/Pet.h"
#include "progression/UserDataManager.h"

namespace bumpfall {

EngineLocal<SkinManager*> SkinManager::Instance;

namespace {

// Child positions under the body mesh, which every character model must follow. kPetAnchor is the
// highest, so ApplyCharacterSkin can check the child count against it alone.
constexpr int kFaceChild = 0;
constexpr int kNoseAnchor = 1;
constexpr int kHatAnchor = 2;
constexpr int kScarfAnchor = 3;
constexpr int kPetAnchor = 4;
constexpr int kHatLowerHalfPercent = 70;

bool EndsWith(std::string_view text, std::string_view suffix) {
    // The size test must come first: with a longer suffix the subtraction would wrap round and
    // substr would throw.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Draws an entry from `from` up to, but not including, `to`. An index past the end becomes 0, so a
// drawn 1 in an array of one entry gives that entry; an empty array gives null.
template <class T>
std::shared_ptr<T> Drawn(const std::vector<std::shared_ptr<T>>& array, int from, int to) {
    if (array.empty()) {
        return nullptr;
    }
    const int index = Random::Range(from, to);
    return array[static_cast<size_t>(index < static_cast<int>(array.size()) ? index : 0)];
}

template <class T>
std::shared_ptr<T> First(const std::vector<std::shared_ptr<T>>& array) {
    return array.empty() ? nullptr : array.front();
}

}  // namespace

void SkinManager::Awake() {
    if (Instance != nullptr && Instance != this) {
        Destroy(&gameObject());
        return;
    }
    UpdatePlayerSkin();
    Instance = this;
    DontDestroyOnLoad(&gameObject());
}

void SkinManager::OnDestroy() {
    // A duplicate on its way out must leave the pointer to the live instance alone.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void SkinManager::UpdatePlayerSkin() {
    // Without a live profile the outfit is built from the ids of a default UserGameData and stays
    // so until the next call.
    const UserGameData worn = UserDataManager::Instance != nullptr
                                  ? UserDataManager::Instance->userData.UserGameData
                                  : UserGameData();
    playerSkin.faceMat = GetFaceMaterial(worn.faceIdUse);
    playerSkin.skinMat = GetSkinMaterial(worn.skinIdUse);
    playerSkin.nose = GetNose(worn.noseIdUse);
    playerSkin.hat = GetHat(worn.hatIdUse);
    playerSkin.scarf = GetScarf(worn.scarfIdUse);
    playerSkin.pet = GetPet(worn.petIdUse);
}

void SkinManager::ApplyCharacterSkin(Transform& trfCharacter, const Skin& characterSkin) {
    auto* body = trfCharacter.gameObject().GetComponentInChildren<MeshRenderer>(true);
    // Five children are needed, at positions 0 to 4. Anything less is refused before the model is
    // changed.
    if (body == nullptr || body->transform().childCount() <= kPetAnchor) {
        Log::Warning("SkinManager: '" + trfCharacter.gameObject().name + "' is not a character model");
        return;
    }
    Transform& bodyTransform = body->transform();
    auto* face = bodyTransform.GetChild(kFaceChild)->gameObject().GetComponent<MeshRenderer>();
    Transform& noseAnchor = *bodyTransform.GetChild(kNoseAnchor);
    Transform& hatAnchor = *bodyTransform.GetChild(kHatAnchor);
    Transform& scarfAnchor = *bodyTransform.GetChild(kScarfAnchor);
    Transform& petAnchor = *bodyTransform.GetChild(kPetAnchor);
    // The anchors are emptied before anything new is created under them; in the other order
    // EmptyChild would destroy the new objects too.
    EmptyChild(noseAnchor);
    EmptyChild(hatAnchor);
    EmptyChild(scarfAnchor);
    EmptyChild(petAnchor);

    // A missing material keeps the one the model has, whereas a missing worn object leaves its
    // anchor bare, as the old one is already removed.
    if (characterSkin.skinMat) {
        body->sharedMaterial = characterSkin.skinMat;
    }
    if (face != nullptr && characterSkin.faceMat) {
        face->sharedMaterial = characterSkin.faceMat;
    }
    if (characterSkin.nose) {
        characterSkin.nose->Instantiate(noseAnchor);
    }
    if (characterSkin.hat) {
        characterSkin.hat->Instantiate(hatAnchor);
    }
    if (characterSkin.scarf) {
        characterSkin.scarf->Instantiate(scarfAnchor);
    }
    if (characterSkin.pet) {
        if (GameObject* pet = characterSkin.pet->Instantiate(petAnchor)) {
            if (Pet* component = pet->GetComponent<Pet>()) {
                // Called only once the pet is under its anchor, because Wandering takes the
                // current local position as the centre of the hover.
                component->Wandering();
            }
        }
    }
}

Skin SkinManager::GetRandomEnemySkin() const {
    Skin skin;
    const InventoryDataManager* catalogue = InventoryDataManager::Instance;
    // Lives as long as the references bound to it below, so a missing catalogue reads as empty
    // lists and no list is copied.
    const std::vector<InventoryDataItem> noItems;
    const auto& skins = catalogue != nullptr ? catalogue->listItemSkin : noItems;
    const auto& faces = catalogue != nullptr ? catalogue->listItemFace : noItems;

    std::int32_t colorClass = 0;
    if (!skins.empty()) {
        const InventoryDataItem& item =
            skins[static_cast<size_t>(Random::Range(0, static_cast<int>(skins.size())))];
        skin.skinMat = GetSkinMaterial(item.id);
        colorClass = item.colorIntensity;
    } else {
        skin.skinMat = First(arraySkinMat);
    }

    if (!faces.empty()) {
        const int count = static_cast<int>(faces.size());
        const int start = Random::Range(0, count);
        // Without a face of the matching class, the face the draw started at is worn.
        const InventoryDataItem* chosen = &faces[static_cast<size_t>(start)];
        // Goes once round the list from the random start and takes the first face whose class is
        // the negative of the skin's: class 2 looks for -2. With 5 faces and start 3 the order is
        // 3, 4, 0, 1, 2.
        for (int step = 0; step < count; ++step) {
            const InventoryDataItem& candidate = faces[static_cast<size_t>((start + step) % count)];
            if (candidate.colorIntensity == -colorClass) {
                chosen = &candidate;
                break;
            }
        }
        skin.faceMat = GetFaceMaterial(chosen->id);
    } else {
        skin.faceMat = First(arrayFaceMat);
    }

    skin.nose = Drawn(arrayNose, 0, static_cast<int>(arrayNose.size()));

    const int hats = static_cast<int>(arrayHat.size());
    // The first hat stays on unless the rate check passes. With 20 hats, 70 in 100 of the draws
    // then take entries 1 to 9 and the others 10 to 19, so hats late in the array are rarer.
    skin.hat = First(arrayHat);
    if (Random::Range(0, 100) < enemyItemRate) {
        const int half = hats / 2;
        skin.hat = Random::Range(0, 100) < kHatLowerHalfPercent ? Drawn(arrayHat, 1, half)
                                                                : Drawn(arrayHat, half, hats);
    }

    skin.scarf = Drawn(arrayScarf, 0, static_cast<int>(arrayScarf.size()));

    skin.pet = First(arrayPet);
    // Pets come at a third of the hats' rate: a rate of 30 gives 10 in 100. Entry 0 is what the
    // enemy has otherwise, so the draw starts at 1 and needs a second entry.
    if (arrayPet.size() > 1 && Random::Range(0, 100) < enemyItemRate / 3) {
        skin.pet = Drawn(arrayPet, 1, static_cast<int>(arrayPet.size()));
    }
    return skin;
}

void SkinManager::UnlockItem(SkinType skinType, const std::string& sID, bool isUpdatePlayerSkin) {
    if (UserDataManager::Instance != nullptr) {
        // Added before SetUseItem, so that the profile update made there already includes the new
        // item.
        UserDataManager::Instance->userData.UserGameData.OwnedList(skinType).push_back(sID);
    }
    SetUseItem(skinType, sID, isUpdatePlayerSkin, true);
    // Comes last because InventoryDataManager rebuilds its lists from the profile when it hears
    // this.
    eventUnlockItem.Invoke();
}

void SkinManager::SetUseItem(SkinType skinType, const std::string& sID, bool isUpdatePlayerSkin,
                             bool isSaveToRemote) {
    if (UserDataManager::Instance != nullptr) {
        // The profile must hold the new id before UpdatePlayerSkin reads it back, or the old
        // outfit would be built again. Models already dressed change only with another
        // ApplyCharacterSkin.
        UserDataManager::Instance->userData.UserGameData.IdUse(skinType) = sID;
        UserDataManager::Instance->UpdateUserGameData(isSaveToRemote);
    }
    if (isUpdatePlayerSkin) {
        UpdatePlayerSkin();
    }
}

std::shared_ptr<Material> SkinManager::GetSkinMaterial(std::string_view id) const {
    return GetMaterialFromArray(id, arraySkinMat);
}
std::shared_ptr<Material> SkinManager::GetFaceMaterial(std::string_view id) const {
    return GetMaterialFromArray(id, arrayFaceMat);
}
std::shared_ptr<const Prefab> SkinManager::GetNose(std::string_view id) const {
    return GetObjFromArray(id, arrayNose);
}
std::shared_ptr<const Prefab> SkinManager::GetHat(std::string_view id) const {
    return GetObjFromArray(id, arrayHat);
}
std::shared_ptr<const Prefab> SkinManager::GetScarf(std::string_view id) const {
    return GetObjFromArray(id, arrayScarf);
}
std::shared_ptr<const Prefab> SkinManager::GetPet(std::string_view id) const {
    return GetObjFromArray(id, arrayPet);
}

// The first name that ends with the id wins, so no id may be the ending of another: "7" would also
// match a name ending in "17". An unknown id gives the first entry, an empty array null.
std::shared_ptr<Material> SkinManager::GetMaterialFromArray(
    std::string_view id, const std::vector<std::shared_ptr<Material>>& arrMat) {
    for (const auto& material : arrMat) {
        if (material && EndsWith(material->name, id)) {
            return material;
        }
    }
    return First(arrMat);
}

std::shared_ptr<const Prefab> SkinManager::GetObjFromArray(
    std::string_view id, const std::vector<std::shared_ptr<const Prefab>>& arrMat) {
    for (const auto& prefab : arrMat) {
        if (prefab && EndsWith(prefab->name, id)) {
            return prefab;
        }
    }
    // Null entries are skipped in the search, but the first entry is returned as it is, so callers
    // still have to check for null.
    return First(arrMat);
}

void SkinManager::EmptyChild(Transform& trf) {
    // Stepping by index relies on Destroy leaving the children attached during the loop. If they
    // were detached at once, every second child would be passed over.
    for (int i = 0; i < trf.childCount(); ++i) {
        Destroy(&trf.GetChild(i)->gameObject());
    }
}

}  // namespace bumpfall
