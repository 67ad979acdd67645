/*
 * Builds the tutorial overlay out of UiKit parts: four instruction cards and a closing panel with
 * its backdrop, under one root that fills its own canvas. The cards come from a single helper and
 * differ in text and place. BuildGuideScreen leaves just the first step active below the hidden
 * root, so showing the root is enough to start with that step. The UIGuide component goes on last
 * and is handed pointers to the finished parts.
 */
#include "ui/GuideScreen.h"

#include "match/UIGuide.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/UiKit.h"
#include "widgets/AnimatedButton.h"

namespace bumpfall {

namespace {

// An instruction card that lets every press through to the game below.
GameObject* Instruction(GameObject* parent, const char* name, const char* title, const char* hint,
                        Vector2 anchor) {
    // The card lies over the game, so a background that caught presses would swallow the very tap
    // or drag its text asks for.
    Image* card = UiKit::CreatePanel(parent, name, anchor, {900, 300});
    card->raycastTarget = false;
    GameObject* object = &card->gameObject();
    Text* big = UiKit::CreateLabel(object, "Title", title, 76, UiKit::kPrimary);
    // The title is placed from the card's top edge and the hint from its bottom edge, so a change
    // to the card's height alters the gap between them.
    big->GetComponent<RectTransform>()->Place({0.5f, 1}, {860, 170}, {0, -100});
    Text* small = UiKit::CreateLabel(object, "Hint", hint, 44);
    small->GetComponent<RectTransform>()->Place({0.5f, 0}, {860, 90}, {0, 70});
    return object;
}

}  // namespace

UIGuide* BuildGuideScreen() {
    GameObject* canvas = UiKit::CreateCanvas("GuideCanvas", 15);
    GameObject* root = UiKit::CreateElement(canvas, "UIGuide", {0.5f, 0.5f}, {0, 0});
    root->GetComponent<RectTransform>()->Stretch();

    GameObject* step1 =
        Instruction(root, "Step1", "Tap to start!", "Then drag to steer your cat.", {0.5f, 0.7f});
    // Same place as step 1 and the fall hint, so these cards would cover each other if two were
    // active at once.
    GameObject* step2 = Instruction(root, "Step2", "Charge your dash, then tap the button!",
                                    "A dash bumps anyone in your way.", {0.5f, 0.7f});
    step2->SetActive(false);
    GameObject* steer = Instruction(root, "SteerHint", "Drag to steer to the coin!",
                                    "Keep inside the striped edge.", kSteerHintPlaces[0]);
    steer->SetActive(false);
    GameObject* fell = Instruction(root, "FellHint", "Oops, you fell off!",
                                   "Drag away from the striped edge to stay on.", {0.5f, 0.7f});
    fell->SetActive(false);

    // The backdrop covers the screen at once; only the panel in front of it grows in.
    GameObject* dim = UiKit::CreateElement(root, "CompleteDim", {0.5f, 0.5f}, {0, 0});
    dim->GetComponent<RectTransform>()->Stretch();
    dim->AddComponent<Image>()->color = UiKit::kDim;
    // The backdrop is a sibling of the panel, not its parent. Scaling the panel leaves it alone,
    // and the two have to be switched on and off separately.
    dim->SetActive(false);
    GameObject* complete = UiKit::CreateElement(root, "CompleteGuide", {0.5f, 0.5f}, {0, 0});
    complete->GetComponent<RectTransform>()->Stretch();
    Image* card = UiKit::CreatePanel(complete, "Panel", {0.5f, 0.5f}, {860, 760});
    GameObject* panel = &card->gameObject();
    Text* title = UiKit::CreateLabel(panel, "Title", "Well done!", 100, UiKit::kPrimary);
    title->GetComponent<RectTransform>()->Place({0.5f, 1}, {800, 160}, {0, -130});
    Text* hint = UiKit::CreateLabel(panel, "Hint", "Now bump 4 rivals off the arena.", 52);
    hint->GetComponent<RectTransform>()->Place({0.5f, 0.55f}, {760, 160});
    AnimatedButton* playNow =
        UiKit::CreateButton(panel, "BtnPlayNow", "PLAY NOW", {0.5f, 0.2f}, {560, 160}, UiKit::kPositive);
    complete->SetActive(false);

    root->SetActive(false);
    UIGuide* guide = root->AddComponent<UIGuide>();
    guide->goStep1 = step1;
    guide->goStep2 = step2;
    guide->goCompleteGuide = complete;
    guide->goCompleteDim = dim;
    guide->btnPlayNow = playNow;
    guide->goFellHint = fell;
    return guide;
}

}  // namespace bumpfall
