#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/render/Texture.h"
#include "progression/SkinType.h"

namespace bumpfall {

// One item of the catalogue.
struct InventoryDataItem {
    SkinType type = SkinType::Skin;
    SkinRarity skinRarity = SkinRarity::Common;
    // Unique within its slot; the key in the profile and the end of its assets' names.
    std::string id;
    std::int32_t priceGold = 0;
    // Rewarded ads that unlock it.
    std::int32_t priceAds = 0;
    // Icon of the inventory grid: a face shows its own texture, the other slots a picture drawn from
    // the item's model once a window is open (filled in over the first frames); null without a
    // window and for a slot's empty default.
    std::shared_ptr<Texture> image;
    // Colour class of skins and faces: enemies pair a skin of class k with a face of class -k.
    std::int32_t colorIntensity = 0;
};

}  // namespace bumpfall
