#include "ui/HudScreen.h"

#include "match/UIGamePlay.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/Text.h"
#include "ui/UiKit.h"

namespace bumpfall {

namespace {

constexpr float kSkillSize = 270;
// Low in the corner, so that the player's cat, framed near the middle column, can sit low above it.
constexpr Vector2 kSkillAnchor{0.85f, 0.09f};
constexpr Vector2 kCounterSize{300, 170};
constexpr float kEdgeMargin = 40;  // canvas units between the counters and the safe area's edges

// A pill with a small caption over a big number; returns the number.
Text* Counter(GameObject* parent, const char* name, const char* caption, Vector2 anchor, float x,
              Color accent) {
    Image* pill = UiKit::CreatePanel(parent, name, anchor, kCounterSize, UiKit::kPanel, 60);
    pill->GetComponent<RectTransform>()->anchoredPosition = {x, 0};
    pill->raycastTarget = false;
    GameObject* object = &pill->gameObject();
    Text* title = UiKit::CreateLabel(object, "Caption", caption, 40, UiKit::kInk);
    title->GetComponent<RectTransform>()->Place({0.5f, 1}, {280, 60}, {0, -38});
    Text* number = UiKit::CreateLabel(object, "Number", "0", 88, accent);
    number->GetComponent<RectTransform>()->Place({0.5f, 0}, {280, 100}, {0, 62});
    return number;
}

// A plain disc on the skill button; the button's picture is made of these.
Image* Disc(GameObject* parent, const char* name, float size, Color color) {
    Image* disc = UiKit::CreatePanel(parent, name, {0.5f, 0.5f}, {size, size}, color, size / 2);
    disc->shadowColor = Color::clear;
    disc->raycastTarget = false;
    return disc;
}

}  // namespace

UIGamePlay* BuildHudScreen() {
    GameObject* canvas = UiKit::CreateCanvas("HudCanvas", 10);
    GameObject* root = UiKit::CreateElement(canvas, "UIGamePlay", {0.5f, 0.5f}, {0, 0});
    root->GetComponent<RectTransform>()->Stretch();
    root->AddComponent<SafeArea>();  // clear of notches and rounded corners

    // The counters in the top corners, a margin in from the edges on any width.
    GameObject* container = UiKit::CreateElement(root, "Container", {0.5f, 1}, {0, 200}, {0, -150});
    RectTransform& row = *container->GetComponent<RectTransform>();
    row.anchorMin = {0, 1};
    row.anchorMax = {1, 1};
    const float inset = kEdgeMargin + kCounterSize.x / 2;
    Text* kills = Counter(container, "Kills", "KNOCK-OUTS", {0, 0.5f}, inset, UiKit::kPrimary);
    Text* alive = Counter(container, "Alive", "ALIVE", {1, 0.5f}, -inset, UiKit::kSecondary);

    // The skill button: a ring that fills while charging around a face that lights up when ready.
    Image* face = UiKit::CreatePanel(root, "BtnSkill", kSkillAnchor, {kSkillSize, kSkillSize},
                                     Color(0.16f, 0.1f, 0.3f, 0.55f), kSkillSize / 2);
    GameObject* button = &face->gameObject();
    Image* fill = Disc(button, "Fill", kSkillSize, UiKit::kPrimary);
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Radial360;
    fill->fillAmount = 0;
    Image* charging = Disc(button, "PowerNotActive", kSkillSize - 50, Color::FromBytes(150, 142, 170));
    UiKit::CreateLabel(&charging->gameObject(), "Text", "DASH", 72, Color(1, 1, 1, 0.8f));
    Image* ready = Disc(button, "PowerActive", kSkillSize - 50, UiKit::kPositive);
    Text* readyText = UiKit::CreateLabel(&ready->gameObject(), "Text", "DASH!", 66, Color::white);
    readyText->outlineWidth = 4;
    readyText->outlineColor = Color::FromBytes(40, 110, 45);
    ready->gameObject().SetActive(false);
    Button* skill = button->AddComponent<Button>();
    skill->targetGraphic = face;

    root->SetActive(false);
    UIGamePlay* hud = root->AddComponent<UIGamePlay>();
    hud->goContainer = container;
    hud->txtKill = kills;
    hud->txtAlive = alive;
    hud->btnSkill = skill;
    hud->goPowerActive = &ready->gameObject();
    hud->goPowerNotActive = &charging->gameObject();
    hud->imgSkillFill = fill;
    return hud;
}

}  // namespace bumpfall
