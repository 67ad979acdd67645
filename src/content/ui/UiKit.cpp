/*
 * Builds the common interface pieces, the larger from the smaller: a button is a panel with a
 * label, and a dialog or the toast joins elements, a panel and an animator. Builders return
 * pointers to the new parts, so a caller can restyle or move them afterwards. The animator
 * controllers are each built on first use and then shared, so their state functions take the
 * object to animate as an argument and keep nothing about it in the controller.
 */
#include "ui/UiKit.h"

#include "layout/ShrinkToFitWidth.h"
#include "platform/core/GameObject.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenGuard.h"
#include "platform/ui/Animator.h"
#include "platform/ui/BackKeyAction.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "widgets/AnimatedButton.h"
#include "widgets/Popup.h"
#include "widgets/ToastUIScript.h"

namespace bumpfall::UiKit {
namespace {

constexpr float kDialogMargin = 40;  // canvas units kept free at each side of a dialog's card

// The card of a screen is its child "Panel", of a dialog its grandchild "Fit/Panel"; other animated objects
// move themselves.
Transform& AnimatedPart(GameObject& object) {
    // The first lookup misses for a dialog, whose card is one level deeper, under the "Fit" object
    // that ShrinkToFitWidth works on. Animating the card inside it keeps the pop and the shrinking
    // apart.
    Transform* panel = object.transform().Find("Panel");
    if (panel == nullptr) {
        panel = object.transform().Find("Fit/Panel");
    }
    return panel ? *panel : object.transform();
}

// A short decaying wobble about z. Signed angles are kept here, since Euler angles read back from a rotation
// come in 0..360 and a tween from those would spin the long way round.
Tween Wobble(GameObject& g) {
    Transform* t = &g.transform();
    // The lambdas outlive this call, so they share ownership of the angle. A new one is made per
    // wobble, which keeps two shaking objects independent.
    auto angle = std::make_shared<float>(0.0f);
    // Clears any tilt left by an interrupted wobble, so the object matches the stored angle of 0.
    t->SetLocalEulerAngles({0, 0, 0});
    TweenEngine& tweens = TweenEngine::Instance();
    Sequence wobble = tweens.NewSequence();
    // Five swings of 0.06 s take 0.3 s in all; the last target must be 0 to leave the object
    // upright.
    for (float to : {14.0f, -12.0f, 8.0f, -5.0f, 0.0f}) {
        const auto set = [angle, t](float a) {
            *angle = a;
            t->SetLocalEulerAngles({0, 0, a});
        };
        // The third swing goes from -12 to 8, a turn of 20 degrees. Read back from the rotation,
        // -12 would be 348 and the same swing would cover 340.
        wobble.Append(tweens.To<float>([angle] { return *angle; }, set, to, 0.06f).SetEase(Ease::InOutSine));
    }
    TweenGuard::Protect(g, t);
    wobble.SetTarget(t);
    return wobble;
}

}  // namespace

GameObject* CreateCanvas(const std::string& name, int sortingOrder) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<RectTransform>();
    // Only the order is set here; the scaling reference comes from Canvas's own defaults.
    Canvas* canvas = go->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    return go;
}

GameObject* CreateElement(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size,
                          Vector2 position) {
    GameObject* go = GameObject::Create(name);
    // A null parent is allowed and leaves the element at the top level.
    if (parent) {
        go->transform().SetParent(&parent->transform(), false);
    }
    go->AddComponent<RectTransform>()->Place(anchor, size, position);
    return go;
}

Image* CreatePanel(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size, Color color,
                   float cornerRadius) {
    Image* image = CreateElement(parent, name, anchor, size)->AddComponent<Image>();
    image->color = color;
    image->cornerRadius = cornerRadius;
    // Each panel starts with a shadow falling 14 units down; callers that want a flat shape set
    // shadowColor to clear.
    image->shadowColor = kShadow;
    image->shadowOffset = {0, -14};
    image->shadowSoftness = 36;
    return image;
}

Image* CreatePicture(GameObject* parent, const std::string& name, std::shared_ptr<Texture> sprite,
                     Vector2 anchor, Vector2 size, Vector2 position) {
    Image* image = CreateElement(parent, name, anchor, size, position)->AddComponent<Image>();
    image->sprite = std::move(sprite);
    image->preserveAspect = true;
    image->raycastTarget = false;
    return image;
}

Text* CreateLabel(GameObject* parent, const std::string& name, const std::string& text, int fontSize,
                  Color color, TextAnchor alignment, bool rich) {
    GameObject* go = CreateElement(parent, name, {0.5f, 0.5f}, {0, 0});
    // The zero size above is only a placeholder, replaced by the parent's whole rectangle. A
    // caller that wants a fixed box calls Place on the result.
    go->GetComponent<RectTransform>()->Stretch();
    Text* label = go->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = alignment;
    label->richText = rich;
    // Lets a touch on the caption reach the button face under it.
    label->raycastTarget = false;
    return label;
}

AnimatedButton* CreateButton(GameObject* parent, const std::string& name, const std::string& caption,
                             Vector2 anchor, Vector2 size, Color color) {
    // A radius of half the height rounds the ends fully. The caption takes 42% of the height, cut
    // to a whole number: a button 120 high gets 50.4, so 50.
    Image* face = CreatePanel(parent, name, anchor, size, color, size.y / 2);
    Text* label =
        CreateLabel(&face->gameObject(), "Text", caption, static_cast<int>(size.y * 0.42f), Color::white);
    label->outlineWidth = 4;
    // A darker shade of the face, at 55% of each channel and always opaque, sets the white letters
    // off from it.
    label->outlineColor = Color(color.r * 0.55f, color.g * 0.55f, color.b * 0.55f, 1);
    return face->gameObject().AddComponent<AnimatedButton>();
}

std::shared_ptr<const AnimatorController> PopupController() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>();
        AnimatorLayer layer;
        layer.defaultState = "Open";
        layer.states.push_back({"Open",
                                [](GameObject& g) {
                                    Transform& t = AnimatedPart(g);
                                    // Set before the tween is made, so reopening starts from 0.6
                                    // even though closing left the card at 0.7. OutBack then
                                    // overshoots 1 slightly before settling.
                                    t.SetLocalScale({0.6f, 0.6f, 1});
                                    return TweenScale(t, 1.0f, 0.35f).SetEase(Ease::OutBack);
                                },
                                ""});
        layer.states.push_back(
            {"Close",
             [](GameObject& g) {
                 // Ends at 0.7, not at zero: this state only moves the card, and making the dialog
                 // disappear is left to Popup.
                 return TweenScale(AnimatedPart(g), Vector3{0.7f, 0.7f, 1}, 0.3f).SetEase(Ease::InBack);
             },
             ""});
        c->layers.push_back(std::move(layer));
        return c;
    }();
    return controller;
}

std::shared_ptr<const AnimatorController> PopController() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>();
        AnimatorLayer layer;
        layer.defaultState = "Show";
        layer.states.push_back({"Show",
                                [](GameObject& g) {
                                    // Scales the object itself and never looks for a "Panel", so
                                    // everything on and below it moves together.
                                    g.transform().SetLocalScale({0.7f, 0.7f, 1});
                                    return TweenScale(g.transform(), 1.0f, 0.25f).SetEase(Ease::OutBack);
                                },
                                ""});
        c->layers.push_back(std::move(layer));
        return c;
    }();
    return controller;
}

std::shared_ptr<const AnimatorController> ShakeController() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>();
        AnimatorLayer layer;
        layer.defaultState = "Idle";
        layer.states.push_back({"Idle", nullptr, ""});
        // The last value names the state that follows once the wobble ends; the states of the
        // other controllers leave it empty and stay where they are.
        layer.states.push_back({"Shake", Wobble, "Idle"});
        layer.transitions.push_back({"Shake", "", "Shake"});
        c->layers.push_back(std::move(layer));
        return c;
    }();
    return controller;
}

Dialog CreateDialog(GameObject* canvas, const std::string& name, Vector2 panelSize) {
    Dialog d;
    // The tree is root, "Fit", "Panel". AnimatedPart finds the card by these names; if they
    // changed, it would fall back to scaling the whole root with its dimming.
    d.root = CreateElement(canvas, name, {0.5f, 0.5f}, {0, 0});
    d.root->GetComponent<RectTransform>()->Stretch();
    Image* dim = d.root->AddComponent<Image>();
    dim->color = kDim;
    // The card, shrunk as a whole on a screen too narrow for it and a margin at each side.
    GameObject* fit = CreateElement(d.root, "Fit", {0.5f, 0.5f}, panelSize);
    ShrinkToFitWidth* shrink = fit->AddComponent<ShrinkToFitWidth>();
    // A card 860 wide asks for 860 + 2 * 40 = 940 units, so the margins are part of the width that
    // must fit.
    shrink->rowWidth = panelSize.x + 2 * kDialogMargin;
    d.panel = &CreatePanel(fit, "Panel", {0.5f, 0.5f}, panelSize)->gameObject();
    Animator* animator = d.root->AddComponent<Animator>();
    animator->controller = PopupController();
    // Lets the dialog open and close while the game's time is stopped.
    animator->ignoreTimeScale = true;
    d.popup = d.root->AddComponent<Popup>();
    // The whole root is disabled, so the dimming goes away with the card. The close flag below
    // matches the "Close" state in PopupController.
    d.popup->objectWillDisable = d.root;
    d.popup->imgBg = dim;
    d.popup->isHasCloseAnimation = true;
    d.root->SetActive(false);
    return d;
}

void AddCaret(InputField& field, float height) {
    // The field's textComponent must be set before this call, since the caret becomes its child
    // and is placed relative to it.
    Image* caret = CreateElement(&field.textComponent->gameObject(), "Caret", {0.5f, 0.5f}, {6, height})
                       ->AddComponent<Image>();
    caret->color = kSecondary;
    caret->cornerRadius = 3;
    caret->raycastTarget = false;
    caret->gameObject().SetActive(false);
    field.caret = caret;
}

void AnswerBackKey(GameObject* screen, const Component* button) {
    // The component is added for a null button too, because that is how a screen states that the
    // key does nothing on it.
    screen->AddComponent<BackKeyAction>()->button = button != nullptr ? &button->gameObject() : nullptr;
}

GameObject* CreateToast() {
    GameObject* canvas = CreateCanvas("ToastCanvas", 100);
    // A point rather than a box: with zero size, its children are centred 22% up the screen.
    GameObject* holder = CreateElement(canvas, "Holder", {0.5f, 0.22f}, {0, 0});
    // The toast sizes the glow with wide margins around the text; the card inside keeps a snug part of them.
    GameObject* glow = CreateElement(holder, "Glow", {0.5f, 0.5f}, {600, 200});
    Image* card = CreatePanel(glow, "Card", {0.5f, 0.5f}, {0, 0}, Color(0.16f, 0.1f, 0.3f, 0.85f), 60);
    card->GetComponent<RectTransform>()->Stretch();
    // On a stretched rectangle sizeDelta is added to the parent's size: 600 x 200 with these
    // values gives a card of 200 x 110, and it follows when the glow is resized.
    card->GetComponent<RectTransform>()->sizeDelta = {-400, -90};
    card->shadowColor = Color(0, 0, 0, 0.25f);
    card->raycastTarget = false;
    Text* text = CreateLabel(holder, "Text", "", 52, Color::white);
    // The label fills a holder of zero width, so wrapping would have no room; the text runs out of
    // it on one line.
    text->wrap = false;
    Animator* pop = holder->AddComponent<Animator>();
    pop->controller = PopController();
    pop->ignoreTimeScale = true;
    ToastUIScript* toast = canvas->AddComponent<ToastUIScript>();
    toast->goHolder = holder;
    toast->rectImageGlow = glow->GetComponent<RectTransform>();
    toast->txtContent = text;
    // Only the holder is hidden; the canvas stays active with the toast script on it.
    holder->SetActive(false);
    return canvas;
}

}  // namespace bumpfall::UiKit
