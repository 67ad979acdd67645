/*
 * Builds the rating, privacy and update dialogs by the same steps: a canvas with its own sorting
 * order, the common card from UiKit, then texts, buttons and the dialog component that gets
 * pointers to them. The component sits on the canvas, which stays active, while the dialog's root
 * below it starts hidden. Each build ends by choosing what the back key does.
 */
#include "ui/ServiceDialogs.h"

#include <string>

#include "dialogs/EULADialog.h"
#include "dialogs/InAppUpdateDialog.h"
#include "dialogs/RateMeDialog.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/UiKit.h"
#include "widgets/AnimatedButton.h"

namespace bumpfall {
namespace {

// Above the lobby's dialogs, below the toast; a forced update covers everything else.
constexpr int kRateSortingOrder = 60;
constexpr int kConsentSortingOrder = 70;
constexpr int kUpdateSortingOrder = 80;
constexpr Color kStar = Color::FromBytes(255, 196, 40);
constexpr Color kQuiet = Color::FromBytes(170, 160, 200);

// Places a text from the card's top edge, so y is negative and goes down from there. CreateLabel
// only fills its parent, so a holder of the wanted size is put around it. The inner Text is
// returned: it serves for styling, while moving the label means moving its holder.
Text* Label(GameObject* panel, const char* name, const std::string& text, int size, Vector2 box,
            Vector2 position, Color color = UiKit::kInk) {
    GameObject* holder = UiKit::CreateElement(panel, name, {0.5f, 1}, box, position);
    return UiKit::CreateLabel(holder, "Text", text, size, color);
}

// Places a button from the card's bottom edge, with y counted upward, so a taller card adds room
// above the buttons. CreateButton takes an anchor but no offset, hence the separate step.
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
    GameObject* canvas = UiKit::CreateCanvas("RateMeDialog", kRateSortingOrder);
    UiKit::Dialog d = UiKit::CreateDialog(canvas, "RateDialog", {860, 1080});
    Label(d.panel, "Title", "Enjoying Bumpfall?", 72, {760, 110}, {0, -100});
    Text* stars =
        Label(d.panel, "Stars", "\u2605\u2605\u2605\u2605\u2605", 120, {760, 160}, {0, -250}, kStar);
    stars->outlineWidth = 5;
    stars->outlineColor = UiKit::kInk;
    Label(d.panel, "Message", "If you like the game, a rating in the store helps us a lot!", 46, {700, 160},
          {0, -420});
    auto* dialog = canvas->AddComponent<RateMeDialog>();
    // The component lives outside the object it shows and hides, so hiding the dialog does not
    // deactivate the component itself.
    dialog->goContainer = d.root;
    dialog->popup = d.popup;
    // The offsets go down from 360 to 80 while the buttons get smaller, which puts the main answer
    // highest and largest.
    dialog->btnRate = DialogButton(d.panel, "BtnRate", "Rate now", {520, 150}, 360, UiKit::kPositive);
    dialog->btnNotNow = DialogButton(d.panel, "BtnNotNow", "Not now", {420, 120}, 215, UiKit::kSecondary);
    dialog->btnNever = DialogButton(d.panel, "BtnNever", "Never", {300, 100}, 80, kQuiet);
    UiKit::AnswerBackKey(d.root, dialog->btnNotNow);  // back means "not now", as on phones
    return canvas;
}

GameObject* BuildEULADialog() {
    // Without the scope Awake would run inside AddComponent, before btnOk and btnPolicy are
    // assigned.
    ConstructionScope scope;
    GameObject* canvas = UiKit::CreateCanvas("EULADialog", kConsentSortingOrder);
    UiKit::Dialog d = UiKit::CreateDialog(canvas, "ConsentDialog", {900, 1100});
    Label(d.panel, "Title", "Your privacy", 72, {760, 110}, {0, -100});
    Label(d.panel, "Message",
          "We keep your progress in the cloud, count how the game is played and show ads you ask for. "
          "Please read our privacy policy and accept it to go on playing.",
          44, {760, 400}, {0, -390});
    auto* dialog = canvas->AddComponent<EULADialog>();
    // Only the root is handed over here; the other two dialogs also receive the Popup that
    // CreateDialog made.
    dialog->goContainer = d.root;
    // The offsets are measured from the bottom, so Accept at 110 stands below the policy button at
    // 290.
    dialog->btnOk = DialogButton(d.panel, "BtnOk", "Accept", {520, 150}, 110, UiKit::kPositive);
    dialog->btnPolicy =
        DialogButton(d.panel, "BtnPolicy", "Privacy policy", {520, 120}, 290, UiKit::kSecondary);
    UiKit::AnswerBackKey(d.root, nullptr);  // consent is given only by its button
    return canvas;
}

GameObject* BuildInAppUpdateDialog() {
    ConstructionScope scope;
    GameObject* canvas = UiKit::CreateCanvas("InAppUpdateDialog", kUpdateSortingOrder);
    UiKit::Dialog d = UiKit::CreateDialog(canvas, "UpdateDialog", {860, 940});
    Label(d.panel, "Title", "New version!", 76, {760, 110}, {0, -100});
    Text* arrow = Label(d.panel, "Icon", "\u21E7", 150, {300, 180}, {0, -240}, UiKit::kPositive);
    arrow->outlineWidth = 5;
    arrow->outlineColor = UiKit::kInk;
    Label(d.panel, "Message", "A new version of Bumpfall is waiting for you in the store.", 46, {700, 160},
          {0, -420});
    auto* dialog = canvas->AddComponent<InAppUpdateDialog>();
    dialog->goContainer = d.root;
    dialog->popup = d.popup;
    dialog->btnUpdate = DialogButton(d.panel, "BtnUpdate", "Update", {520, 150}, 230, UiKit::kPositive);
    dialog->btnCancel = DialogButton(d.panel, "BtnCancel", "Later", {380, 110}, 75, kQuiet);
    UiKit::AnswerBackKey(d.root, dialog->btnCancel);  // a forced update hides "Later": back does nothing
    return canvas;
}

}  // namespace bumpfall
