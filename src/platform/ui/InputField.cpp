/*
 * Keeps the edited text as UTF-8 and changes it by whole code points. While focused, Update
 * gathers a frame's typing and Backspace into a copy and hands it to SetText, which limits, shows
 * and announces it. Clicks and direct calls start an edit; Return, a press elsewhere or disabling
 * ends it, and both ends switch the text input of Input. Show brings the text, placeholder and
 * caret in line with the value and focus.
 */
#include "platform/ui/InputField.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace bumpfall {
namespace {

// Length of the UTF-8 sequence that starts with byte c; 1 for a byte that starts none.
std::size_t SequenceLength(unsigned char c) {
    if (c >= 0xF0 && c < 0xF8) {
        return 4;
    }
    if (c >= 0xE0) {
        return c < 0xF0 ? 3 : 1;
    }
    // ASCII and stray continuation bytes (0x80 to 0xBF) both count as one byte.
    return c >= 0xC0 ? 2 : 1;
}

// Splits UTF-8 into code point strings; a sequence cut short counts byte by byte.
std::vector<std::string> CodePoints(const std::string& s) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n = SequenceLength(static_cast<unsigned char>(s[i]));
        // Must come before the loop below, which would otherwise read past the end of the string.
        if (i + n > s.size()) {
            n = 1;
        }
        for (std::size_t k = 1; k < n; ++k) {
            // Continuation bytes have the form 10xxxxxx. On a mismatch only the lead byte is
            // taken, and the bytes after it are looked at afresh.
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                n = 1;
                break;
            }
        }
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

// Takes one non-empty piece from CodePoints. The bytes C3 A9 give (0x03 << 6) | 0x29 = 0xE9.
char32_t Decode(const std::string& cp) {
    // Going through unsigned char keeps bytes from 0x80 up from being sign-extended.
    const auto b = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(cp[k])); };
    switch (cp.size()) {
        case 2:
            return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
        case 3:
            return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
        case 4:
            return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
        default:
            return b(0);
    }
}

// The reverse of Decode; the bounds are what 7, 11 and 16 payload bits can hold. 0x20AC becomes E2
// 82 AC.
std::string Encode(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

}  // namespace

int InputField::CodePointCount(const std::string& utf8) {
    return static_cast<int>(CodePoints(utf8).size());
}

std::string InputField::Limited(const std::string& text) const {
    if (characterLimit <= 0) {
        return text;
    }
    std::string out;
    int n = 0;
    for (const std::string& cp : CodePoints(text)) {
        // The count is compared before it grows: with a limit of 3, three code points are added
        // and the fourth stops the loop.
        if (n++ == characterLimit) {
            break;
        }
        out += cp;
    }
    return out;
}

void InputField::Awake() {
    if (textComponent) {
        textComponent->richText = false;
    }
    Show();
}

void InputField::SetTextWithoutNotify(const std::string& text) {
    value = Limited(text);
    Show();
}

void InputField::SetText(const std::string& text) {
    const std::string before = value;
    SetTextWithoutNotify(text);
    // Compared after the cut, so setting "abcd" over "abc" with a limit of 3 raises nothing.
    if (value != before) {
        onValueChanged.Invoke(value);
    }
}

void InputField::Show() {
    if (textComponent) {
        textComponent->richText = false;  // what a player typed is never markup
        textComponent->text = value;
    }
    if (placeholder) {
        // Focus alone hides the placeholder, even before anything is typed.
        placeholder->gameObject().SetActive(value.empty() && !focused);
    }
    PlaceCaret();
}

void InputField::PlaceCaret() {
    if (!caret || !textComponent) {
        return;
    }
    // Lit for the first half of each 1.06 second cycle: 0.6 seconds after focusedSince it is dark,
    // at 1.1 it is lit again.
    const bool on = focused && std::fmod(Time::unscaledTime() - focusedSince, 2 * kCaretBlink) < kCaretBlink;
    caret->gameObject().SetActive(on);
    if (!on) {
        return;
    }
    // Just after the last letter, wherever the text's alignment puts it.
    const float box = textComponent->rectTransform().rect().width;
    const float width = value.empty() ? 0 : textComponent->fittedWidth();
    const int column = static_cast<int>(textComponent->alignment) % 3;
    // Measured from the box's centre. With a box 200 wide and text 60 wide, the end is at -40, 30
    // or 100 for left, centred or right text.
    const float end = column == 0 ? -box / 2 + width : column == 1 ? width / 2 : box / 2;
    RectTransform& bar = caret->rectTransform();
    bar.anchoredPosition = {end + bar.sizeDelta.x, bar.anchoredPosition.y};
}

void InputField::ActivateInputField() {
    // Activating a field that already has focus does nothing, so a repeated click doesn't restart
    // the blink.
    if (!focused && interactable) {
        focused = true;
        focusedSince = Time::unscaledTime();
        Input::Instance().SetTextInput(true);
        Show();
    }
}

void InputField::DeactivateInputField() {
    if (focused) {
        // Cleared before onEndEdit runs, so a listener that deactivates the field again doesn't
        // raise the event twice.
        focused = false;
        Input::Instance().SetTextInput(false);
        Show();
        onEndEdit.Invoke(value);
    }
}

// A field disabled in the middle of an edit still turns text input off and reports the end of the
// edit.
void InputField::OnDisable() {
    DeactivateInputField();
}

void InputField::OnPointerClick(PointerEventData& data) {
    if (data.isPrimary() && interactable && CanvasGroup::On(gameObject()).interactable) {
        ActivateInputField();
    }
}

void InputField::Update() {
    if (!focused) {
        return;
    }
    const Input& input = Input::Instance();
    const RectTransform* rect = GetComponent<RectTransform>();
    if (input.GetPointerDown() && !(rect && rect->ContainsScreenPoint(input.PointerPosition()))) {
        DeactivateInputField();  // a press elsewhere ends the edit
        // Anything typed in the same frame as that press is not added.
        return;
    }
    std::string next = value;
    for (const std::string& cp : CodePoints(input.TextTyped())) {
        char32_t c = Decode(cp);
        if (onValidateInput) {
            // The validator sees the text including what this frame has already added, and it is
            // asked even when the field is full.
            c = onValidateInput(next, c);
        }
        if (c == 0 || (characterLimit > 0 && CodePointCount(next) >= characterLimit)) {
            continue;
        }
        next += Encode(c);
    }
    // Runs after the typed text is added, so it can remove a letter typed in the same frame.
    // Dropping a whole code point never leaves half a sequence behind.
    if (input.GetKeyDown(Key::Backspace) && !next.empty()) {
        std::vector<std::string> cps = CodePoints(next);
        cps.pop_back();
        next.clear();
        for (const std::string& cp : cps) {
            next += cp;
        }
    }
    if (next != value) {
        focusedSince = Time::unscaledTime();  // the cursor stays lit while typing
    }
    SetText(next);
    PlaceCaret();
    // Checked last, so that onEndEdit gets the text typed in this frame.
    if (input.GetKeyDown(Key::Return)) {
        DeactivateInputField();
    }
}

}  // namespace bumpfall
