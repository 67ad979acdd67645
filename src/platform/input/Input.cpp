/*
 * Turns SDL events and scripted input into one queue of pointer, key and text entries, and applies
 * that queue once per frame. HandleSdlEvent translates coordinates and ids, then ends in the same
 * Inject calls that scripts use, so both take one path from there. Update swaps the queue out,
 * resets the per-frame state and replays the entries in order; ApplyPointer keeps one Drag per
 * primary pointer held and Report calls the listeners. The query methods read what the last Update
 * left. Screen's size is read when an SDL event is translated, not when it is applied.
 */
#include "platform/input/Input.h"

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"

#include <SDL.h>

#include <algorithm>

namespace bumpfall {
namespace {

// Depends on the order of PointerButton: Middle is 2, so its id is -1 - 2 = -3. Reordering the
// enum changes the ids.
int MousePointerId(PointerButton button) {
    return kMousePointerId - static_cast<int>(button);
}

// Leaves `key` unset when it returns false, so callers must test the result before reading it.
bool MapKey(SDL_Keycode code, Key& key) {
    switch (code) {
        case SDLK_UP:
        case SDLK_w:
            key = Key::Up;
            return true;
        case SDLK_DOWN:
        case SDLK_s:
            key = Key::Down;
            return true;
        case SDLK_LEFT:
        case SDLK_a:
            key = Key::Left;
            return true;
        case SDLK_RIGHT:
        case SDLK_d:
            key = Key::Right;
            return true;
        case SDLK_SPACE:
            key = Key::Space;
            return true;
        case SDLK_ESCAPE:
        // The back button of Android arrives as this key code and acts as Escape.
        case SDLK_AC_BACK:
            key = Key::Escape;
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            key = Key::Return;
            return true;
        case SDLK_BACKSPACE:
            key = Key::Backspace;
            return true;
        default:
            return false;
    }
}

bool MapButton(std::uint8_t sdlButton, PointerButton& button) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            button = PointerButton::Left;
            return true;
        case SDL_BUTTON_RIGHT:
            button = PointerButton::Right;
            return true;
        case SDL_BUTTON_MIDDLE:
            button = PointerButton::Middle;
            return true;
        default:
            return false;
    }
}

}  // namespace

Input& Input::Instance() {
    return Engine::Current().Service<Input>();
}

// Scales window points to screen pixels and flips y. In a 400 x 300 window with an 800 x 600
// screen, (100, 50) becomes (200, 600 - 100) = (200, 500). If the window is not found the scale
// stays 1.
Vector2 Input::FromSdl(float x, float y, std::uint32_t windowId) const {
    // Mouse positions come in window points; the drawable may have more pixels on high-density screens.
    float sx = 1;
    float sy = 1;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(window, &w, &h);
        // Keeps a window of zero size from causing a division by zero.
        if (w > 0 && h > 0) {
            sx = static_cast<float>(Screen::width()) / static_cast<float>(w);
            sy = static_cast<float>(Screen::height()) / static_cast<float>(h);
        }
    }
    return {x * sx, static_cast<float>(Screen::height()) - y * sy};
}

// A finger's pointer id is its index in `fingers`. With A and B down as 0 and 1, lifting A frees
// slot 0; the next finger C takes 0 while B stays 1. Slots are not removed, since that would
// renumber the fingers still down.
int Input::TouchPointer(std::int64_t fingerId, bool allocate) {
    for (std::size_t i = 0; i < fingers.size(); ++i) {
        if (fingers[i] == fingerId) {
            return static_cast<int>(i);
        }
    }
    // Motion or release of a finger with no recorded press yields -1, and the caller drops it.
    if (!allocate) {
        return -1;
    }
    for (std::size_t i = 0; i < fingers.size(); ++i) {
        if (fingers[i] == -1) {
            fingers[i] = fingerId;
            return static_cast<int>(i);
        }
    }
    fingers.push_back(fingerId);
    return static_cast<int>(fingers.size() - 1);
}

void Input::PushTouch(PointerPhase phase, std::int64_t fingerId, float x, float y) {
    SDL_Event e{};
    e.type = phase == PointerPhase::Down ? SDL_FINGERDOWN
             : phase == PointerPhase::Up ? SDL_FINGERUP
                                         : SDL_FINGERMOTION;
    // HandleSdlEvent reads just the type, finger id and position of a touch; the other fields
    // complete the event for SDL.
    e.tfinger.timestamp = SDL_GetTicks();
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = fingerId;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.pressure = phase == PointerPhase::Up ? 0.0f : 1.0f;
    SDL_PushEvent(&e);
}

void Input::HandleSdlEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            PointerButton button;
            // Touches arrive as touch events; SDL's mouse copies of them would count twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || !MapButton(e.button.button, button)) {
                return;
            }
            InjectPointer(
                {MousePointerId(button), button,
                 e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                 FromSdl(static_cast<float>(e.button.x), static_cast<float>(e.button.y), e.button.windowID)});
            return;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) {
                return;
            }
            const Vector2 p =
                FromSdl(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), e.motion.windowID);
            // Motion carries no button, so it is queued as the left pointer; ApplyPointer copies
            // it to the other buttons held.
            InjectPointer({kMousePointerId, PointerButton::Left, PointerPhase::Move, p});
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // A press alone may claim a slot.
            const int id = TouchPointer(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) {
                return;
            }
            // SDL gives touch positions as fractions with y down: y = 0.25 on a screen 600 high
            // becomes 0.75 * 600 = 450.
            const Vector2 p{e.tfinger.x * static_cast<float>(Screen::width()),
                            (1 - e.tfinger.y) * static_cast<float>(Screen::height())};
            const PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                                       : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                                : PointerPhase::Move;
            // The slot is freed before the release has been applied. A new finger may get the same
            // id within this frame, but its press is queued behind this release, so the two drags
            // stay apart.
            if (phase == PointerPhase::Up) {
                fingers[static_cast<std::size_t>(id)] = -1;
            }
            InjectPointer({id, PointerButton::Left, phase, p});
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            Key key;
            // The platform's auto-repeat is dropped, so holding a key queues a single press.
            if (!e.key.repeat && MapKey(e.key.keysym.sym, key)) {
                InjectKey(key, e.type == SDL_KEYDOWN);
            }
            return;
        }
        case SDL_TEXTINPUT:
            InjectText(e.text.text);
            return;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                if (SDL_Window* window = SDL_GetWindowFromID(e.window.windowID)) {
                    int w = 0;
                    int h = 0;
                    // The drawable size is in pixels, which is what FromSdl scales window points
                    // to.
                    SDL_GL_GetDrawableSize(window, &w, &h);
                    Screen::SetSize(w, h);
                }
            }
            return;
        default:
            return;
    }
}

void Input::InjectPointer(const PointerSample& sample) {
    queue.push_back({Queued::Kind::Pointer, sample, Key::Count, false, {}});
}

void Input::InjectKey(Key key, bool down) {
    // Count is the length of the key arrays, so as an index it would be one past their end.
    if (key != Key::Count) {
        queue.push_back({Queued::Kind::Key, {}, key, down, {}});
    }
}

void Input::InjectText(const std::string& utf8) {
    queue.push_back({Queued::Kind::Text, {}, Key::Count, false, utf8});
}

void Input::Update() {
    frameEvents.clear();
    frameText.clear();
    primaryDown = false;
    primaryUp = false;
    std::fill(std::begin(keysDown), std::end(keysDown), false);
    // RemoveDragListener only empties `fn`. The entries are erased here, before this frame's
    // listeners run, so that Report's index does not shift under it.
    std::erase_if(listeners, [](const std::shared_ptr<Listener>& l) { return !l->fn; });

    // Listeners may inject more input; that waits for the next frame.
    std::vector<Queued> pending;
    pending.swap(queue);
    for (const Queued& q : pending) {
        switch (q.kind) {
            case Queued::Kind::Pointer:
                ApplyPointer(q.pointer);
                break;
            case Queued::Kind::Key: {
                const int k = static_cast<int>(q.key);
                // Stays set for the frame once a press is seen: down and up in one frame leave
                // keysDown true and keys false. A second press without a release in between does
                // not count as new.
                keysDown[k] = keysDown[k] || (q.down && !keys[k]);
                keys[k] = q.down;
                break;
            }
            case Queued::Kind::Text:
                frameText += q.text;
                break;
        }
    }
    pending.clear();
    // If listeners injected input meanwhile, the queue holds next frame's entries and must be left
    // alone.
    if (queue.empty()) {
        queue.swap(pending);  // keep the capacity for the next frame
    }
}

// Records the sample for the interface first, then updates the mouse buttons held, and lastly runs
// the drag logic, which only Left samples reach.
void Input::ApplyPointer(const PointerSample& s) {
    // The mouse moves without a button; its motion also belongs to the other mouse buttons held.
    if (s.pointerId < 0 && s.phase == PointerPhase::Move) {
        frameEvents.push_back({kMousePointerId, PointerButton::Left, PointerPhase::Move, s.position});
        for (PointerButton b : {PointerButton::Right, PointerButton::Middle}) {
            // Right is bit 1 (value 2) and Middle bit 2 (value 4), so with both held one motion
            // yields three events.
            if (mouseHeld & (1u << static_cast<unsigned>(b))) {
                frameEvents.push_back({MousePointerId(b), b, PointerPhase::Move, s.position});
            }
        }
    } else {
        frameEvents.push_back(s);
    }
    // Negative ids are the mouse; touches have no part in the button mask.
    if (s.pointerId < 0 && s.phase != PointerPhase::Move) {
        const unsigned bit = 1u << static_cast<unsigned>(s.button);
        mouseHeld = s.phase == PointerPhase::Down ? mouseHeld | bit : mouseHeld & ~bit;
    }
    if (s.button != PointerButton::Left) {
        return;  // only primary pointers drag
    }
    // Mouse motion counts too, so this follows the cursor even with no button held.
    lastPrimaryPosition = s.position;
    auto drag =
        std::find_if(drags.begin(), drags.end(), [&s](const Drag& d) { return d.pointerId == s.pointerId; });
    switch (s.phase) {
        case PointerPhase::Down: {
            primaryDown = true;
            if (drag != drags.end()) {
                drags.erase(drag);  // a press without its release: start over
            }
            // Decided once, at the press. A suppressed drag is still stored, so GetPointer() sees
            // it and its later moves and release stay silent, even once the pointer has left the
            // interface.
            const bool suppressed = uiCompatibility && overInterface && overInterface(s.position);
            drags.push_back(
                {s.pointerId, suppressed, {s.pointerId, DragPhase::Start, s.position, s.position, {}}});
            if (!suppressed) {
                Report(drags.back().gesture);
            }
            break;
        }
        case PointerPhase::Move:
            // A move to the position already recorded is not reported, and a move without a drag
            // is just hovering.
            if (drag != drags.end() && !(drag->gesture.position == s.position)) {
                drag->gesture.phase = DragPhase::Move;
                // Must come before the position is overwritten: from (10, 10) to (15, 12) the
                // delta is (5, 2).
                drag->gesture.deltaPosition = s.position - drag->gesture.position;
                drag->gesture.position = s.position;
                if (!drag->suppressed) {
                    Report(drag->gesture);
                }
            }
            break;
        case PointerPhase::Up:
            primaryUp = true;
            if (drag != drags.end()) {
                // Copied and removed before reporting, so a listener that gets End no longer finds
                // this drag counted in GetPointer().
                Drag ended = *drag;
                drags.erase(drag);
                ended.gesture.phase = DragPhase::End;
                // Covers the stretch since the last move, so the deltas of a drag add up to its
                // whole path from press to release.
                ended.gesture.deltaPosition = s.position - ended.gesture.position;
                ended.gesture.position = s.position;
                if (!ended.suppressed) {
                    Report(ended.gesture);
                }
            }
            break;
    }
}

void Input::Report(const DragGesture& g) {
    // Held by a counted pointer while it runs: the listener may add or remove listeners.
    for (std::size_t i = 0; i < listeners.size(); ++i) {
        std::shared_ptr<Listener> l = listeners[i];
        if (l->fn) {
            l->fn(g);
        }
    }
}

// Drags that began over the interface count as well.
bool Input::GetPointer() const {
    return !drags.empty();
}

bool Input::GetKey(Key key) const {
    return key != Key::Count && keys[static_cast<int>(key)];
}

bool Input::GetKeyDown(Key key) const {
    return key != Key::Count && keysDown[static_cast<int>(key)];
}

// Opposite keys cancel out: Left with Right gives x = 0. Diagonals are not normalised, so Up with
// Right gives (1, 1).
Vector2 Input::KeyHeading() const {
    const auto axis = [this](Key minus, Key plus) {
        return (GetKey(plus) ? 1.0f : 0.0f) - (GetKey(minus) ? 1.0f : 0.0f);
    };
    return {axis(Key::Left, Key::Right), axis(Key::Down, Key::Up)};
}

void Input::SetTextInput(bool on) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return;  // headless: tests inject the text
    }
    if (on) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

// Ids count up from 1 and are not reused, so -1 can stand for no listener, as DragReport does.
int Input::AddDragListener(DragListener listener) {
    const int id = nextListenerId++;
    listeners.push_back(std::make_shared<Listener>(Listener{id, std::move(listener)}));
    return id;
}

// Calls stop at once, while the entry itself stays until the next Update. An unknown id changes
// nothing.
void Input::RemoveDragListener(int id) {
    for (const std::shared_ptr<Listener>& l : listeners) {
        if (l->id == id) {
            l->fn = nullptr;
        }
    }
}

}  // namespace bumpfall
