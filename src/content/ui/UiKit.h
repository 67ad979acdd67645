#pragma once

#include <memory>
#include <string>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Font.h"

namespace bumpfall {

class AnimatedButton;
class AnimatorController;
class Component;
class GameObject;
class Image;
class InputField;
class Popup;
class Text;
class Texture;

// The look of the game's interface and builders for its common pieces: rounded, shadowed panels, chunky
// buttons that bounce, a friendly rounded font. Sizes are in canvas units of the 1080x1920 reference.
namespace UiKit {

inline constexpr Color kInk = Color::FromBytes(61, 52, 96);       // dark text
inline constexpr Color kPanel = Color::FromBytes(255, 251, 244);  // cream panels
inline constexpr Color kShadow{0.16f, 0.1f, 0.3f, 0.35f};
inline constexpr Color kPrimary = Color::FromBytes(255, 153, 51);    // orange call to action
inline constexpr Color kSecondary = Color::FromBytes(77, 166, 255);  // blue
inline constexpr Color kPositive = Color::FromBytes(88, 204, 96);    // green
inline constexpr Color kDim{0.05f, 0.03f, 0.12f, 0.6f};              // behind dialogs

// A root canvas (reference 1080x1920, matching width and height halfway).
GameObject* CreateCanvas(const std::string& name, int sortingOrder = 0);
// A child object with a RectTransform placed at one anchor point.
GameObject* CreateElement(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size,
                          Vector2 position = {});
// A rounded panel with a soft drop shadow.
Image* CreatePanel(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size,
                   Color color = kPanel, float cornerRadius = 48);
// A picture that keeps its aspect and lets touches through.
Image* CreatePicture(GameObject* parent, const std::string& name, std::shared_ptr<Texture> sprite,
                     Vector2 anchor, Vector2 size, Vector2 position = {});
// A label filling its rectangle. Plain text unless rich is set.
Text* CreateLabel(GameObject* parent, const std::string& name, const std::string& text, int fontSize,
                  Color color = kInk, TextAnchor alignment = TextAnchor::MiddleCenter, bool rich = false);
// A pill-shaped bouncing button with a white outlined caption.
AnimatedButton* CreateButton(GameObject* parent, const std::string& name, const std::string& caption,
                             Vector2 anchor, Vector2 size, Color color = kPrimary);

// States "Open" (the default: the panel pops in) and "Close" (it shrinks away), on real time.
std::shared_ptr<const AnimatorController> PopupController();
// A state "Show" (the default) that pops the object in.
std::shared_ptr<const AnimatorController> PopController();
// "Idle" (the default); the trigger "Shake" wobbles the object and returns to "Idle" (the lock of a locked
// item).
std::shared_ptr<const AnimatorController> ShakeController();

struct Dialog {
    GameObject* root = nullptr;   // stretched over the screen, dimmed; what Popup hides
    GameObject* panel = nullptr;  // the rounded card in the middle
    Popup* popup = nullptr;
};
// A hidden dialog with its dimming background, card, popup animator and Popup.
Dialog CreateDialog(GameObject* canvas, const std::string& name, Vector2 panelSize);

// Gives the field a blinking text cursor `height` canvas units tall.
void AddCaret(InputField& field, float height);

// The back key on `screen` clicks `button` (its close or back button) while the screen is on top; with
// no button it does nothing there.
void AnswerBackKey(GameObject* screen, const Component* button);

// The game's persistent toast (ToastUIScript) on its own canvas above everything.
GameObject* CreateToast();

}  // namespace UiKit
}  // namespace bumpfall
