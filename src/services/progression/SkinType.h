#pragma once

namespace bumpfall {

// The six item slots; also the index of a slot in every per-slot array.
enum class SkinType { Skin = 0, Face = 1, Nose = 2, Hat = 3, Scarf = 4, Pet = 5 };
inline constexpr int kSkinTypeCount = 6;

// Shown in the inventory; everything below Legendary is owned from the start.
enum class SkinRarity { Common = 0, Rare = 1, Epic = 2, Legendary = 3 };

}  // namespace bumpfall
