/*
 * Builds the name tags of the fighters and returns the component that holds pointers to their
 * parts. The enemy's tag goes under a given transform and has a pill, a flag, a name and a power
 * meter; the player's goes on a canvas, has no pill or meter, and keeps a pointer to its fighter.
 * Names start empty and flags plain white, and no part takes raycasts, so the tags do not block
 * touches.
 */
#include "ui/NameTag.h"

#include "match/EnemyName.h"
#include "match/PlayerName.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/UiKit.h"

namespace bumpfall {
namespace {

constexpr Vector2 kPillSize{300, 64};  // canvas units
constexpr float kFlagWidth = 56;
constexpr Color kPill{0.1f, 0.07f, 0.2f, 0.6f};
constexpr Color kMeterBack{0.1f, 0.07f, 0.2f, 0.55f};
constexpr Color kPlayerInk = Color::FromBytes(255, 226, 89);  // the player's own name stands out

Image* Decal(GameObject* parent, const char* name, Vector2 anchor, Vector2 size, Color color, float radius) {
    Image* image = UiKit::CreatePanel(parent, name, anchor, size, color, radius);
    image->shadowColor = Color::clear;
    image->raycastTarget = false;
    return image;
}

}  // namespace

EnemyName* BuildEnemyNameTag(Transform& parent) {
    GameObject* root = UiKit::CreateElement(&parent.gameObject(), "EnemyName", {0.5f, 0.5f}, kPillSize);
    auto* tag = root->AddComponent<EnemyName>();
    // The tag's point is just over the enemy's head; the meter's foot sits on it.
    tag->goContainer = UiKit::CreateElement(root, "Container", {0.5f, 0.5f}, kPillSize, {0, 40});
    Image* pill = Decal(tag->goContainer, "Pill", {0.5f, 0.5f}, kPillSize, kPill, kPillSize.y / 2);
    tag->imgFlag =
        Decal(&pill->gameObject(), "Flag", {0, 0.5f}, {kFlagWidth, kFlagWidth * 0.75f}, Color::white, 6);
    tag->imgFlag->GetComponent<RectTransform>()->anchoredPosition = {kFlagWidth / 2 + 14, 0};
    tag->txtName =
        UiKit::CreateLabel(&pill->gameObject(), "Name", "", 36, Color::white, TextAnchor::MiddleLeft);
    tag->txtName->raycastTarget = false;
    tag->txtName->wrap = false;
    // A long name shrinks from 36 down to this size to fit its box, as it may not wrap.
    tag->txtName->minFontSize = 24;
    RectTransform* nameRect = tag->txtName->GetComponent<RectTransform>();
    // Placed by its left edge. The flag spans x 14 to 70, the name starts at 82 and is 204 wide,
    // so it ends at 286, the same 14 units from the pill's edge as the flag.
    nameRect->Place({0, 0.5f}, {kPillSize.x - kFlagWidth - 40, kPillSize.y}, {kFlagWidth + 26, 0}, {0, 0.5f});

    Image* meter = Decal(tag->goContainer, "Meter", {0.5f, 0.5f}, {200, 14}, kMeterBack, 7);
    // 46 below the pill's centre, which leaves a gap of 7 between the pill and the meter.
    meter->GetComponent<RectTransform>()->anchoredPosition = {0, -kPillSize.y / 2 - 14};
    tag->imgPowerFill = Decal(&meter->gameObject(), "Fill", {0.5f, 0.5f}, {200, 14}, UiKit::kPositive, 7);
    // The level is shown by how much of the image is filled, so the bar's rect keeps the meter's
    // full size.
    tag->imgPowerFill->type = ImageType::Filled;
    tag->imgPowerFill->fillMethod = FillMethod::Horizontal;
    return tag;
}

PlayerName* BuildPlayerNameTag(GameObject* canvas, GameObject* player) {
    GameObject* root = UiKit::CreateElement(canvas, "PlayerName", {0.5f, 0.5f}, {0, 0});
    auto* tag = root->AddComponent<PlayerName>();
    tag->Player = player;
    tag->txtName = UiKit::CreateLabel(root, "Name", "", 44, kPlayerInk);
    tag->txtName->wrap = false;
    tag->txtName->minFontSize = 26;
    tag->txtName->outlineWidth = 5;
    // With no pill behind it, the name gets its contrast from an outline in the pill's colour.
    tag->txtName->outlineColor = kPill;
    tag->txtName->raycastTarget = false;
    tag->txtName->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {420, 60}, {0, 90});
    // A child of the label, so it moves and hides with it; it starts at the label's centre.
    tag->imgFlag = Decal(&tag->txtName->gameObject(), "Flag", {0.5f, 0.5f}, {kFlagWidth, kFlagWidth * 0.75f},
                         Color::white, 6);
    return tag;
}

}  // namespace bumpfall
