/*
 * Builds the revive offer in one pass: a canvas, a dimmed full-screen root with the pop-in
 * animator, and a card with the texts, the countdown and the button. UIRevive is added last, to
 * the root that is already hidden, and receives the four widgets it works with. The caller gets
 * that component rather than the canvas.
 */
#include "ui/ReviveScreen.h"

#include "match/UIRevive.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/UiKit.h"
#include "widgets/AnimatedButton.h"

namespace bumpfall {

UIRevive* BuildReviveScreen() {
    GameObject* canvas = UiKit::CreateCanvas("ReviveCanvas", 20);
    GameObject* root = UiKit::CreateElement(canvas, "UIRevive", {0.5f, 0.5f}, {0, 0});
    root->GetComponent<RectTransform>()->Stretch();
    root->AddComponent<Image>()->color = UiKit::kDim;
    root->AddComponent<Animator>()->controller = UiKit::PopController();

    Image* card = UiKit::CreatePanel(root, "Panel", {0.5f, 0.52f}, {820, 1100});
    GameObject* panel = &card->gameObject();
    Text* fell = UiKit::CreateLabel(panel, "Fell", "You fell off!", 84, Color::FromBytes(232, 70, 70));
    // CreateLabel stretches a label over its parent; Place then swaps that for a fixed box hung
    // from the card's top edge.
    fell->GetComponent<RectTransform>()->Place({0.5f, 1}, {760, 110}, {0, -95});
    Text* title = UiKit::CreateLabel(panel, "Title", "Keep going?", 54);
    title->GetComponent<RectTransform>()->Place({0.5f, 1}, {760, 64}, {0, -188});
    Text* bumpedBy = UiKit::CreateLabel(panel, "BumpedBy", "", 44, Color::FromBytes(120, 110, 140));
    bumpedBy->GetComponent<RectTransform>()->Place({0.5f, 1}, {760, 52}, {0, -248});
    bumpedBy->gameObject().SetActive(false);

    // The countdown: a track, the emptying ring and the whole seconds in its middle.
    Image* track =
        UiKit::CreatePanel(panel, "Track", {0.5f, 0.56f}, {400, 400}, {0.92f, 0.89f, 0.95f, 1}, 200);
    track->shadowColor = Color::clear;
    // Same size as the track, so a full ring covers it and the track shows where the ring has
    // emptied. A radius of 200 on a side of 400 makes both circles.
    Image* ring =
        UiKit::CreatePanel(&track->gameObject(), "Ring", {0.5f, 0.5f}, {400, 400}, UiKit::kPrimary, 200);
    ring->shadowColor = Color::clear;
    ring->type = ImageType::Filled;
    ring->fillMethod = FillMethod::Radial360;
    // A disc in the card's colour over the middle leaves a band (400 - 300) / 2 = 50 units wide.
    Image* hole =
        UiKit::CreatePanel(&track->gameObject(), "Hole", {0.5f, 0.5f}, {300, 300}, UiKit::kPanel, 150);
    hole->shadowColor = Color::clear;
    Text* seconds = UiKit::CreateLabel(&hole->gameObject(), "Time", "5", 150, UiKit::kPrimary);

    Text* hint = UiKit::CreateLabel(panel, "Hint", "Watch a video to jump back in!", 50);
    hint->GetComponent<RectTransform>()->Place({0.5f, 0.27f}, {760, 90});
    AnimatedButton* button =
        UiKit::CreateButton(panel, "BtnRevive", "REVIVE", {0.5f, 0.12f}, {560, 150}, UiKit::kPositive);

    root->SetActive(false);
    // Added while the root is inactive, so its fields are filled before the offer is first shown.
    UIRevive* revive = root->AddComponent<UIRevive>();
    revive->textTime = seconds;
    revive->cricleImg = ring;
    revive->btnRevive = button;
    revive->txtBumpedBy = bumpedBy;
    return revive;
}

}  // namespace bumpfall
