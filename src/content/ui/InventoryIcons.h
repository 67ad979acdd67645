#pragma once

#include <memory>

#include "progression/SkinType.h"

namespace bumpfall {

class Texture;

// Pictures of the inventory screen, drawn by code.
namespace InventoryIcons {

// A slot tab: a rounded face, orange with a white symbol when selected, pale with a dark one otherwise.
std::shared_ptr<Texture> Tab(SkinType slot, bool selected);
// The card behind an item, coloured by its rarity.
std::shared_ptr<Texture> RarityCard(SkinRarity rarity);
std::shared_ptr<Texture> Lock();
// "Nothing": a slot's empty default.
std::shared_ptr<Texture> Empty();
// The green tick of the worn item.
std::shared_ptr<Texture> Tick();

}  // namespace InventoryIcons
}  // namespace bumpfall
