#include "content/ui/ServiceDialogs.h"

#include <string>

#include "app/ui/AnimatedButton.h"
#include "content/ui/UiKit.h"
#include "online/RateMeDialog.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace bumpfall {
namespace {

// Above the lobby's dialogs, below the toast.
constexpr int kSortingOrder = 60;
constexpr Color kStar = Color::FromBytes(255, 196, 40);
constexpr Color kQuiet = Color::FromBytes(170, 160, 200);

Text* Label(GameObject* panel, const char* name, const std::string& text, int size, Vector2 box,
            Vector2 position, Color color = UiKit::kInk) {
    GameObject* holder = UiKit::CreateElement(panel, name, {0.5f, 1}, box, position);
    return UiKit::CreateLabel(holder, "Text", text, size, color);
}

AnimatedButton* DialogButton(GameObject* panel, const char* name, const char* caption, Vector2 size, float y,
                             Color color) {
    AnimatedButton* button = UiKit::CreateButton(panel, name, caption, {0.5f, 0}, size, color);
    button->GetComponent<RectTransform>()->anchoredPosition = {0, y};
    return button;
}

}  // namespace

GameObject* BuildRateMeDialog() {
    // Awake wires the buttons, so it waits until they are set.
    ConstructionScope scope;
    GameObject* canvas = UiKit::CreateCanvas("RateMeDialog", kSortingOrder);
    UiKit::Dialog d = UiKit::CreateDialog(canvas, "RateDialog", {860, 1040});
    Label(d.panel, "Title", "Enjoying Bumpfall?", 72, {760, 110}, {0, -100});
    Text* stars =
        Label(d.panel, "Stars", "\u2605\u2605\u2605\u2605\u2605", 120, {760, 160}, {0, -250}, kStar);
    stars->outlineWidth = 5;
    stars->outlineColor = UiKit::kInk;
    Label(d.panel, "Message", "If you like the game, a rating in the store helps us a lot!", 46, {700, 160},
          {0, -420});
    auto* dialog = canvas->AddComponent<RateMeDialog>();
    dialog->goContainer = d.root;
    dialog->popup = d.popup;
    dialog->btnRate = DialogButton(d.panel, "BtnRate", "Rate now", {520, 150}, 330, UiKit::kPositive);
    dialog->btnNotNow = DialogButton(d.panel, "BtnNotNow", "Not now", {420, 120}, 180, UiKit::kSecondary);
    dialog->btnNever = DialogButton(d.panel, "BtnNever", "Never", {300, 100}, 55, kQuiet);
    return canvas;
}

}  // namespace bumpfall
