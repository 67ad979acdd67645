#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EngineLocal.h"
#include "platform/ui/UiEvent.h"
#include "progression/Skin.h"
#include "progression/SkinType.h"

namespace bumpfall {

class Transform;

// The looks of every slot's items, the player's outfit, and the dressing of character models.
// Persistent: the first instance lives for the whole run; a later one destroys itself.
//
// Each asset's name ends with its item's id; element 0 of every array is the fallback of each
// look-up and the plain choice of enemy outfits.
class SkinManager : public Component {
public:
    // The live instance, or null.
    static EngineLocal<SkinManager*> Instance;

    std::vector<std::shared_ptr<Material>> arraySkinMat;
    std::vector<std::shared_ptr<Material>> arrayFaceMat;
    std::vector<std::shared_ptr<const Prefab>> arrayNose;
    std::vector<std::shared_ptr<const Prefab>> arrayHat;
    std::vector<std::shared_ptr<const Prefab>> arrayScarf;
    std::vector<std::shared_ptr<const Prefab>> arrayPet;

    // Percent chance that an enemy wears a hat; a third of it (integer division) for a pet.
    std::int32_t enemyItemRate = 10;
    // Raised after an item has been unlocked.
    UiEvent<> eventUnlockItem;

    // The player's outfit: the same object for the whole run, rebuilt in place.
    Skin& GetPlayerSkin() { return playerSkin; }
    // A copy of the player's outfit, for previews that change it.
    Skin GetNewInstancePlayerSkin() const { return playerSkin; }
    // Rebuilds the player's outfit from the profile's worn ids.
    void UpdatePlayerSkin();
    // Dresses a character model: its first mesh renderer is the body, whose children are the face
    // (0) and the nose, hat, scarf and pet anchors (1 to 4).
    void ApplyCharacterSkin(Transform& trfCharacter, const Skin& characterSkin);
    // A new random outfit for an enemy: faces match the skin's colour class.
    Skin GetRandomEnemySkin() const;
    // Adds the item to the profile's owned list and puts it on, saving to the cloud.
    void UnlockItem(SkinType skinType, const std::string& sID, bool isUpdatePlayerSkin);
    // Puts an owned item on and saves the outfit.
    void SetUseItem(SkinType skinType, const std::string& sID, bool isUpdatePlayerSkin, bool isSaveToRemote);

    std::shared_ptr<Material> GetSkinMaterial(std::string_view id) const;
    std::shared_ptr<Material> GetFaceMaterial(std::string_view id) const;
    std::shared_ptr<const Prefab> GetNose(std::string_view id) const;
    std::shared_ptr<const Prefab> GetHat(std::string_view id) const;
    std::shared_ptr<const Prefab> GetScarf(std::string_view id) const;
    std::shared_ptr<const Prefab> GetPet(std::string_view id) const;
    // The first asset whose name ends with `id`, else element 0; null for an empty array.
    static std::shared_ptr<Material> GetMaterialFromArray(
        std::string_view id, const std::vector<std::shared_ptr<Material>>& arrMat);
    static std::shared_ptr<const Prefab> GetObjFromArray(
        std::string_view id, const std::vector<std::shared_ptr<const Prefab>>& arrMat);

    // Destroys every object directly under `trf`, with its children.
    static void EmptyChild(Transform& trf);

    void Awake() override;
    void OnDestroy() override;

private:
    Skin playerSkin;
};

}  // namespace bumpfall
