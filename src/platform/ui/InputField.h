#pragma once

#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiEvent.h"

namespace bumpfall {

class Graphic;
class Text;

// A one-line text entry. A primary click focuses it; typed text is appended (by code point, up to
// characterLimit), Backspace removes the last code point, Return or a click elsewhere ends the edit. What it
// shows is always plain text, never markup.
class InputField : public Component, public PointerClickHandler {
public:
    Text* textComponent = nullptr;  // shows the text
    Text* placeholder = nullptr;    // shown while the text is empty
    // The text cursor: a thin bar on textComponent's object, centre-anchored, that blinks at the end of
    // the text while the field is focused.
    Graphic* caret = nullptr;
    static constexpr float kCaretBlink = 0.53f;  // seconds of real time per phase
    int characterLimit = 0;                      // code points; 0 for no limit
    bool interactable = true;
    // Sees each typed code point with the text so far; returns the code point to insert, or 0 to drop it.
    std::function<char32_t(const std::string& text, char32_t c)> onValidateInput;
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    const std::string& text() const { return value; }
    // Replaces the text (cut to the limit) without raising onValueChanged.
    void SetTextWithoutNotify(const std::string& text);
    // Replaces the text and raises onValueChanged when it changed.
    void SetText(const std::string& text);
    bool isFocused() const { return focused; }
    void ActivateInputField();
    void DeactivateInputField();

    // Code points in UTF-8 text (a broken byte counts as one).
    static int CodePointCount(const std::string& utf8);

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnPointerClick(PointerEventData& data) override;

private:
    void Show();
    void PlaceCaret();
    std::string Limited(const std::string& text) const;

    std::string value;
    bool focused = false;
    float focusedSince = 0;  // real time
};

}  // namespace bumpfall
