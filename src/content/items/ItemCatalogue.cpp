/*
 * Keeps the tables of wearable items and turns them into inventory definitions and into materials
 * and object templates. FillDefinitions and FillLooks walk the same tables in the same order, so
 * on empty targets position i of an inventory list and position i of the matching asset array
 * belong to one item. Whichever runs first triggers Looks(), which builds the meshes and face
 * materials that both then share. Apart from the face materials, which are assigned, the fills
 * append, so a second call on the same target would add the items again.
 */
#include "items/ItemCatalogue.h"

#include <cstdio>
#include <string>
#include <vector>

#include "items/WearableMeshes.h"
#include "looks/FighterModel.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "progression/InventoryDataManager.h"
#include "progression/Pet.h"
#include "progression/SkinManager.h"

namespace bumpfall {

namespace {

using WearableMeshes::HatStyle;
using WearableMeshes::NoseStyle;
using WearableMeshes::PetStyle;
using WearableMeshes::ScarfStyle;
using R = SkinRarity;

// What an item costs and how rare it is, kept apart from the looks; Item() copies the three fields
// unchanged into the inventory record.
struct Price {
    R rarity;
    int gold;
    int ads;
};

// One coat. The glow flag comes last with a default, so a row may simply stop after its price.
struct CoatDef {
    const char* id;
    Color fur;
    int colorClass;  // light furs 1, mid 0, dark -1
    Price price;
    bool glow = false;
};

// One face. The FaceDef is what BuildLooks hands to FighterModel::FaceMaterial; the rest goes to
// the inventory. By the sign rule below, face 08 with class 1 suits coat 08 with class -1.
struct FaceItemDef {
    const char* id;
    FaceDef face;
    int colorClass;  // faces of class -k suit skins of class k: dark eyes -1, light eyes 1
    Price price;
};

// One nose. There is no glow flag here, and FillLooks passes false for it.
struct NoseDef {
    const char* id;
    NoseStyle style;
    Color color;
    Price price;
};

// One hat. Both colours go to WearableMeshes::Hat, though a style need not use the accent: Halo
// reads just the main colour.
struct HatDef {
    const char* id;
    HatStyle style;
    Color main;
    Color accent;
    Price price;
    bool glow = false;
};

// One pet. The four bonuses do not reach the inventory record; Wearable writes them into the Pet
// component of the object it builds.
struct PetDef {
    const char* id;
    PetStyle style;
    Price price;
    int attack, weight, mana, gold;
    bool glow = false;
};

// Given to row 0 of each table and to scarf 0, the items a slot starts from.
constexpr Price kFree{R::Common, 0, 0};

using E = FaceDef::Eyes;
using M = FaceDef::Mouth;
const Color kDarkEyes{0.13f, 0.1f, 0.16f, 1};
const Color kLightEyes{0.98f, 0.95f, 0.8f, 1};

// The table is built on the first call and stays for the rest of the run, so references to its
// rows remain valid. Row 0 must stay the default coat. Rarity and price are independent: coat 13
// is Legendary with both prices at 0.
const std::vector<CoatDef>& Coats() {
    static const std::vector<CoatDef> coats = {
        {"00", {1.0f, 0.70f, 0.38f, 1}, 1, kFree},
        {"01", {0.96f, 0.96f, 0.96f, 1}, 1, {R::Common, 100, 0}},
        {"02", {0.52f, 0.52f, 0.58f, 1}, -1, {R::Common, 100, 0}},
        {"03", {1.0f, 0.62f, 0.72f, 1}, 1, {R::Rare, 300, 1}},
        {"04", {0.55f, 0.75f, 1.0f, 1}, 0, {R::Rare, 300, 1}},
        {"05", {0.98f, 0.86f, 0.55f, 1}, 1, {R::Rare, 300, 1}},
        {"06", {0.70f, 0.58f, 0.95f, 1}, 0, {R::Epic, 600, 2}},
        {"07", {0.55f, 0.88f, 0.62f, 1}, 0, {R::Epic, 600, 2}},
        {"08", {0.25f, 0.24f, 0.29f, 1}, -1, {R::Epic, 800, 3}},
        {"09", {0.50f, 0.31f, 0.2f, 1}, -1, {R::Legendary, 1500, 5}},
        {"10", {1.0f, 0.80f, 0.25f, 1}, 0, {R::Legendary, 3000, 8}, true},
        {"11", {0.88f, 0.2f, 0.26f, 1}, -1, {R::Legendary, 2000, 6}},
        {"12", {0.2f, 0.25f, 0.58f, 1}, -1, {R::Legendary, 2500, 7}},
        {"13", {1.0f, 0.5f, 0.86f, 1}, 1, {R::Legendary, 0, 0}},
    };
    return coats;
}

// Row order matters twice here: row 0 is the default, and FillDefinitions pairs row i with
// looks.face[i] to find its icon texture.
const std::vector<FaceItemDef>& Faces() {
    static const std::vector<FaceItemDef> faces = {
        {"00", {E::Round, M::Cat, kDarkEyes, true}, -1, kFree},
        {"01", {E::Happy, M::Smile, kDarkEyes, true}, -1, {R::Common, 100, 0}},
        {"02", {E::Sleepy, M::Cat, kDarkEyes, true}, -1, {R::Common, 100, 0}},
        {"03", {E::Star, M::Open, {0.3f, 0.12f, 0.4f, 1}, true}, -1, {R::Rare, 300, 1}},
        {"04", {E::Round, M::Open, {0.15f, 0.35f, 0.8f, 1}, true}, 0, {R::Rare, 300, 1}},
        {"05", {E::Happy, M::Cat, {0.35f, 0.2f, 0.1f, 1}, false}, 0, {R::Rare, 300, 1}},
        {"06", {E::Star, M::Smile, {0.45f, 0.15f, 0.6f, 1}, true}, 0, {R::Epic, 600, 2}},
        {"07", {E::Round, M::Smile, {0.1f, 0.5f, 0.25f, 1}, false}, 0, {R::Epic, 600, 2}},
        {"08", {E::Round, M::Cat, kLightEyes, true}, 1, {R::Common, 100, 0}},
        {"09", {E::Happy, M::Smile, kLightEyes, false}, 1, {R::Rare, 300, 1}},
        {"10", {E::Sleepy, M::Open, {0.85f, 0.95f, 1.0f, 1}, true}, 1, {R::Epic, 600, 2}},
        {"11", {E::Star, M::Cat, {1.0f, 0.85f, 0.3f, 1}, true}, 1, {R::Legendary, 1200, 4}},
        {"12", {E::Star, M::Open, {0.95f, 0.3f, 0.55f, 1}, false}, -1, {R::Legendary, 1800, 6}},
        {"13", {E::Sleepy, M::Smile, {0.3f, 0.6f, 0.95f, 1}, true}, 0, {R::Legendary, 1000, 3}},
    };
    return faces;
}

// Unlike hats, scarves and pets, row 0 is a real nose with a mesh of its own, so BuildLooks has no
// special case for it.
const std::vector<NoseDef>& Noses() {
    static const std::vector<NoseDef> noses = {
        {"00", NoseStyle::Button, {1.0f, 0.5f, 0.6f, 1}, kFree},
        {"01", NoseStyle::Button, {0.15f, 0.12f, 0.14f, 1}, {R::Common, 100, 0}},
        {"02", NoseStyle::Heart, {1.0f, 0.35f, 0.5f, 1}, {R::Rare, 300, 1}},
        {"03", NoseStyle::Triangle, {0.6f, 0.35f, 0.25f, 1}, {R::Rare, 300, 1}},
        {"04", NoseStyle::Clown, {0.95f, 0.15f, 0.15f, 1}, {R::Epic, 600, 2}},
        {"05", NoseStyle::Nugget, {1.0f, 0.8f, 0.25f, 1}, {R::Epic, 600, 2}},
        {"06", NoseStyle::Dog, {0.12f, 0.1f, 0.12f, 1}, {R::Legendary, 1200, 4}},
        {"07", NoseStyle::Snout, {1.0f, 0.68f, 0.75f, 1}, {R::Legendary, 1500, 5}},
    };
    return noses;
}

// Ids are not row numbers: hat 55 sits in row 9. Look a hat up by its id, and use the row number
// just to pair this table with looks.hat.
const std::vector<HatDef>& Hats() {
    // Made on each call but read just once, while the static table below is first filled.
    const Color gold(1.0f, 0.8f, 0.22f, 1);
    static const std::vector<HatDef> hats = {
        {"00", HatStyle::Party, {}, {}, kFree},  // no hat
        {"01", HatStyle::Party, {0.35f, 0.7f, 1.0f, 1}, {1.0f, 0.9f, 0.3f, 1}, {R::Common, 150, 0}},
        {"02", HatStyle::Beanie, {0.9f, 0.3f, 0.35f, 1}, {0.98f, 0.96f, 0.92f, 1}, {R::Common, 150, 0}},
        {"03", HatStyle::Cap, {0.25f, 0.55f, 0.95f, 1}, {0.98f, 0.98f, 0.98f, 1}, {R::Rare, 350, 1}},
        {"04", HatStyle::Flower, {1.0f, 0.55f, 0.75f, 1}, {1.0f, 0.88f, 0.3f, 1}, {R::Rare, 350, 1}},
        {"05", HatStyle::TopHat, {0.16f, 0.14f, 0.18f, 1}, {0.85f, 0.15f, 0.25f, 1}, {R::Epic, 700, 2}},
        {"06", HatStyle::Viking, {0.62f, 0.64f, 0.7f, 1}, {0.75f, 0.5f, 0.25f, 1}, {R::Epic, 800, 3}},
        {"07", HatStyle::Crown, gold, {0.9f, 0.2f, 0.35f, 1}, {R::Legendary, 2500, 7}},
        {"08", HatStyle::Halo, gold, gold, {R::Legendary, 2000, 6}, true},
        {"55", HatStyle::Wizard, {0.45f, 0.3f, 0.8f, 1}, {1.0f, 0.86f, 0.3f, 1}, {R::Legendary, 3000, 8}},
    };
    return hats;
}

// Ids skip from 04 to 07, so pet 07 is row 5. Row 0 names a style only because the field needs a
// value; BuildLooks gives that row no mesh.
const std::vector<PetDef>& Pets() {
    static const std::vector<PetDef> pets = {
        {"00", PetStyle::Chick, kFree, 0, 0, 0, 0},  // no pet
        {"01", PetStyle::Chick, {R::Rare, 500, 2}, 5, 0, 0, 5},
        {"02", PetStyle::Bunny, {R::Epic, 900, 3}, 0, 10, 5, 0},
        {"03", PetStyle::Ghost, {R::Legendary, 2000, 6}, 0, 0, 20, 0},
        {"04", PetStyle::Slime, {R::Legendary, 2500, 7}, 0, 15, 0, 15},
        {"07", PetStyle::Star, {R::Legendary, 4000, 10}, 10, 5, 10, 25, true},
    };
    return pets;
}

// The scarves: three styles in eight colours each, after "00" (no scarf).
constexpr int kScarfColours = 8;
// Indexed by colour, not by scarf: scarves 01, 09 and 17 all take entry 0, in three different
// styles.
const Color kScarfMain[kScarfColours] = {
    {0.92f, 0.25f, 0.3f, 1}, {0.25f, 0.55f, 0.95f, 1}, {0.35f, 0.8f, 0.45f, 1}, {1.0f, 0.78f, 0.25f, 1},
    {0.7f, 0.4f, 0.9f, 1},   {1.0f, 0.55f, 0.72f, 1},  {0.2f, 0.75f, 0.8f, 1},  {0.98f, 0.98f, 0.96f, 1},
};
// Entry k goes with kScarfMain[k], so the two arrays have to be reordered together.
const Color kScarfAccent[kScarfColours] = {
    {0.98f, 0.96f, 0.9f, 1}, {0.98f, 0.96f, 0.9f, 1}, {0.2f, 0.45f, 0.25f, 1}, {0.9f, 0.35f, 0.2f, 1},
    {1.0f, 0.85f, 0.4f, 1},  {0.98f, 0.96f, 0.9f, 1}, {0.1f, 0.35f, 0.5f, 1},  {0.85f, 0.2f, 0.3f, 1},
};
// The order fixes which ids a style gets: 01 to 08 are Knit, 09 to 16 BowTie and 17 to 24 Bandana.
// Moving a style would change the look behind existing ids.
constexpr ScarfStyle kScarfStyles[] = {ScarfStyle::Knit, ScarfStyle::BowTie, ScarfStyle::Bandana};
// 1 + 3 * 8 = 25, ids 00 to 24. The 3 has to match the length of kScarfStyles, because BuildLooks
// indexes it with (i - 1) / 8, which reaches 2 at i = 24.
constexpr int kScarfCount = 1 + 3 * kScarfColours;

// Gives scarves ids in the same form as the written tables, so 7 becomes "07". A number of three
// digits would be printed whole, not cut to two.
std::string TwoDigits(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

// Joins slot and id with an underscore: "Scarf" and "07" give "Scarf_07", the form the other slots
// build in place.
std::string AssetName(const char* slot, const std::string& id) {
    std::string name(slot);
    name += '_';
    name += id;
    return name;
}

// Derives the price from the scarf's place within its style, so that the 24 scarves need no table.
// Scarf 16 has tier 15 % 8 = 7 and falls through to the last return.
Price ScarfPrice(int index) {
    if (index == 0) {
        return kFree;
    }
    // Each style's eight colours split into three Common, two Rare, two Epic and one Legendary.
    // Index 0 has to be gone by now, as -1 % 8 is -1 and would pass as Common.
    const int tier = (index - 1) % kScarfColours;  // the later colours of each style are rarer
    if (tier < 3) {
        return {R::Common, 100, 0};
    }
    if (tier < 5) {
        return {R::Rare, 300, 1};
    }
    if (tier < 7) {
        return {R::Epic, 600, 2};
    }
    // Only tier 7 gets here, and the division counts the styles before this one: scarf 08 costs
    // 1200 gold, scarf 16 costs 1500 and scarf 24 costs 1800.
    return {R::Legendary, 1200 + 300 * ((index - 1) / kScarfColours), 4};
}

// Makes the inventory record of one table row. The image stays unset: FillDefinitions adds it for
// faces, and ItemIconRenderer fills it for items that have a model. Slots without colour classes
// rely on the default of 0.
InventoryDataItem Item(SkinType type, const std::string& id, const Price& price, int colorClass = 0) {
    InventoryDataItem item;
    item.type = type;
    item.id = id;
    item.skinRarity = price.rarity;
    item.priceGold = price.gold;
    item.priceAds = price.ads;
    item.colorIntensity = colorClass;
    return item;
}

// Returns a new material on each call, so a glowing item cannot change the shading of another one.
std::shared_ptr<Material> WearableMaterial(bool glow) {
    auto material = std::make_shared<Material>();
    material->rimStrength = 0.35f;
    material->specular = 0.35f;
    material->inkEdge = 0.6f;
    // The colours of the item are in its vertices, so glow is added here as emission and a warm
    // rim. This must follow the defaults above, since it replaces the rim strength of 0.35 with
    // 0.7.
    if (glow) {
        material->emission = Color(0.35f, 0.28f, 0.08f, 1);
        material->rimColor = Color(1, 0.95f, 0.6f, 1);
        material->rimStrength = 0.7f;
    }
    return material;
}

// A template that puts the mesh on its anchor; a pet also gets its bonuses.
std::shared_ptr<const Prefab> Wearable(std::string name, std::shared_ptr<Mesh> mesh, bool glow,
                                       const PetDef* pet = nullptr) {
    // The name is set before the mesh is checked, so an empty default still carries its name. Its
    // build function stays empty, which ItemIconRenderer::HasModel reads as nothing to picture.
    auto prefab = std::make_shared<Prefab>();
    prefab->name = name;
    if (!mesh) {
        return prefab;  // the slot's empty default: nothing is created
    }
    std::shared_ptr<Material> material = WearableMaterial(glow);
    const bool isPet = pet != nullptr;
    // The bonuses are copied out as plain numbers, so the build function below does not hold on to
    // the PetDef pointer. For other slots they are 0 and unused.
    const int attack = isPet ? pet->attack : 0, weight = isPet ? pet->weight : 0,
              mana = isPet ? pet->mana : 0, gold = isPet ? pet->gold : 0;
    // The lambda captures shared pointers, so it keeps mesh and material alive, and all objects
    // built from this template share them. Changing that material changes each of those objects.
    prefab->build = [name, mesh, material, isPet, attack, weight, mana, gold](Transform& parent) {
        GameObject* object = GameObject::Create(name);
        object->transform().SetParent(&parent, false);
        object->AddComponent<MeshFilter>(mesh);
        object->AddComponent<MeshRenderer>(material);
        if (isPet) {
            Pet* component = object->AddComponent<Pet>();
            component->attackFactor = attack;
            component->weightFactor = weight;
            component->manaFactor = mana;
            component->goldFactor = gold;
        }
        return object;
    };
    return prefab;
}

// What is built from the tables once per run: the worn items' meshes (null for a slot's empty
// default) and the face materials, shared by every skin manager and catalogue.
struct BuiltLooks {
    // Each vector runs parallel to its table, or to the scarf index, and a null entry still takes
    // its place. Leaving it out would shift all later items by one.
    std::vector<std::shared_ptr<Mesh>> nose, hat, scarf, pet;
    std::vector<std::shared_ptr<Material>> face;
};

// Builds in table order, pushing exactly one entry per row to keep the vectors parallel to the
// tables.
BuiltLooks BuildLooks() {
    BuiltLooks looks;
    for (const NoseDef& nose : Noses()) {
        looks.nose.push_back(WearableMeshes::Nose(nose.style, nose.color));
    }
    // Counts by index because row 0, the bare head, has to be told apart and given a null mesh.
    for (size_t i = 0; i < Hats().size(); ++i) {
        const HatDef& hat = Hats()[i];
        looks.hat.push_back(i == 0 ? nullptr : WearableMeshes::Hat(hat.style, hat.main, hat.accent));
    }
    for (int i = 0; i < kScarfCount; ++i) {
        // Equals (i - 1) % 8 for real scarves but never goes negative: i = 1 gives 0, i = 9 gives
        // 0 again and i = 24 gives 7. For i = 0 it gives 7, which is not used.
        const int colour = (i + kScarfColours - 1) % kScarfColours;
        looks.scarf.push_back(i == 0 ? nullptr
                                     : WearableMeshes::Scarf(kScarfStyles[(i - 1) / kScarfColours],
                                                             kScarfMain[colour], kScarfAccent[colour]));
    }
    for (size_t i = 0; i < Pets().size(); ++i) {
        looks.pet.push_back(i == 0 ? nullptr : WearableMeshes::Pet(Pets()[i].style));
    }
    for (const FaceItemDef& face : Faces()) {
        std::shared_ptr<Material> material = FighterModel::FaceMaterial(face.face);
        material->name = std::string("Face_") + face.id;
        looks.face.push_back(std::move(material));
    }
    return looks;
}

// The static is filled on the first call and shared afterwards, so the face icon in the inventory
// is the very texture of the face material in the skin manager.
const BuiltLooks& Looks() {
    static const BuiltLooks looks = BuildLooks();
    return looks;
}

}  // namespace

void ItemCatalogue::FillDefinitions(InventoryDataManager& inventory) {
    const BuiltLooks& looks = Looks();
    for (const CoatDef& coat : Coats()) {
        inventory.listItemSkin.push_back(Item(SkinType::Skin, coat.id, coat.price, coat.colorClass));
    }
    // Needs the index to reach the face material built from the same row.
    for (size_t i = 0; i < Faces().size(); ++i) {
        const FaceItemDef& face = Faces()[i];
        // A face is a picture already: its icon is the face texture itself.
        InventoryDataItem item = Item(SkinType::Face, face.id, face.price, face.colorClass);
        item.image = looks.face[i]->texture;
        inventory.listItemFace.push_back(std::move(item));
    }
    for (const NoseDef& nose : Noses()) {
        inventory.listItemNose.push_back(Item(SkinType::Nose, nose.id, nose.price));
    }
    for (const HatDef& hat : Hats()) {
        inventory.listItemHat.push_back(Item(SkinType::Hat, hat.id, hat.price));
    }
    // Scarves have no table, so id and price are both derived from the index, as their looks are
    // in FillLooks.
    for (int i = 0; i < kScarfCount; ++i) {
        inventory.listItemScarf.push_back(Item(SkinType::Scarf, TwoDigits(i), ScarfPrice(i)));
    }
    for (const PetDef& pet : Pets()) {
        inventory.listItemPet.push_back(Item(SkinType::Pet, pet.id, pet.price));
    }
}

void ItemCatalogue::FillLooks(SkinManager& skins) {
    const BuiltLooks& looks = Looks();
    for (const CoatDef& coat : Coats()) {
        // Coat materials are made anew on each call, unlike the face materials and meshes, which
        // come from the shared BuiltLooks.
        std::shared_ptr<Material> material = FighterModel::BodyMaterial(coat.fur);
        material->name = std::string("Skin_") + coat.id;
        // Changes the finished body material, so it has to come after BodyMaterial; the fur colour
        // itself is left as it was.
        if (coat.glow) {
            material->emission = Color(0.25f, 0.18f, 0.02f, 1);
            material->rimColor = Color(1, 0.95f, 0.6f, 1);
            material->rimStrength = 0.8f;
        }
        skins.arraySkinMat.push_back(std::move(material));
    }
    // Copies the list of pointers and replaces what was there, while the other arrays are appended
    // to. The materials themselves stay shared.
    skins.arrayFaceMat = looks.face;
    for (size_t i = 0; i < Noses().size(); ++i) {
        skins.arrayNose.push_back(Wearable(std::string("Nose_") + Noses()[i].id, looks.nose[i], false));
    }
    for (size_t i = 0; i < Hats().size(); ++i) {
        skins.arrayHat.push_back(Wearable(std::string("Hat_") + Hats()[i].id, looks.hat[i], Hats()[i].glow));
    }
    for (int i = 0; i < kScarfCount; ++i) {
        skins.arrayScarf.push_back(
            Wearable(AssetName("Scarf", TwoDigits(i)), looks.scarf[static_cast<size_t>(i)], false));
    }
    for (size_t i = 0; i < Pets().size(); ++i) {
        const PetDef& pet = Pets()[i];
        // The address points into the static Pets table, and Wearable copies the bonuses before it
        // returns.
        skins.arrayPet.push_back(Wearable(std::string("Pet_") + pet.id, looks.pet[i], pet.glow, &pet));
    }
}

}  // namespace bumpfall
