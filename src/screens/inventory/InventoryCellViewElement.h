#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"

namespace bumpfall {

class Animator;
class Button;
class GameObject;
class Image;
class Text;
class Texture;
struct InventoryScrollElementData;

// One item place of an inventory row: the rarity background, the icon, and the selection, worn and
// lock marks.
class InventoryCellViewElement : public Component {
public:
    GameObject* goContainer = nullptr;  // everything of the element
    Button* btnItem = nullptr;
    Image* imgBgRarelity = nullptr;
    Image* imgItem = nullptr;
    GameObject* goOutLine = nullptr;     // selection outline
    GameObject* goMarkUsed = nullptr;    // worn mark
    GameObject* goMarkLocked = nullptr;  // lock
    Text* txtPrice = nullptr;            // the coin price, on the lock mark
    Animator* animLock = nullptr;        // trigger "Shake"
    std::shared_ptr<Texture> spEmpty;    // the icon of a slot's empty default, which has no picture
    // Background pictures indexed by SkinRarity.
    std::vector<std::shared_ptr<Texture>> listSpRarelity;

    // The entry shown, owned by the list; none hides the element.
    InventoryScrollElementData* data = nullptr;

    // Built at run time by the list, so the button is hooked up once the builder has set it.
    void Start() override;
    void SetData(InventoryScrollElementData* entry);
    void RefreshData();
    // A tap: selects the item if it is not selected yet; a locked item's lock shakes.
    void OnClick();
};

}  // namespace bumpfall
