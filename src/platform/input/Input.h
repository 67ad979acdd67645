#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Vector2.h"

union SDL_Event;

namespace bumpfall {

enum class PointerButton {
    Left,  // the primary button; every touch counts as Left
    Right,
    Middle,
};

enum class PointerPhase { Down, Move, Up };

// Pointer ids: the mouse is -1 (left), -2 (right), -3 (middle); touches are 0, 1, … in order of contact,
// an id being reused once its finger has lifted.
inline constexpr int kMousePointerId = -1;

// One pointer event in screen pixels, x to the right, y up, origin at the lower left corner.
struct PointerSample {
    int pointerId = kMousePointerId;
    PointerButton button = PointerButton::Left;
    PointerPhase phase = PointerPhase::Down;
    Vector2 position;
};

enum class DragPhase { Start, Move, End };

// A primary-pointer drag from the press that began it; every new press begins a new drag.
struct DragGesture {
    int pointerId = kMousePointerId;
    DragPhase phase = DragPhase::Start;
    Vector2 startPosition;  // where the pointer went down, screen pixels, y up
    Vector2 position;       // where it is now
    Vector2 deltaPosition;  // since the previous report of this drag
};

enum class Key {
    Up,     // arrow up or W
    Down,   // arrow down or S
    Left,   // arrow left or A
    Right,  // arrow right or D
    Space,  // the skill button on desktop
    Escape,
    Return,
    Backspace,
    Count,
};

// Touches and the mouse as one kind of pointer, plus the few keys the game reads. Events are queued as they
// arrive (from SDL or injected by tests) and applied by Update() at the start of each frame, which is when
// the per-frame queries change and drag listeners are called. Positions use the Screen's size to flip SDL's
// y-down coordinates and to scale normalised touch positions.
class Input {
public:
    using DragListener = std::function<void(const DragGesture&)>;

    Input() = default;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // The game's input, fed by the window and read by the frame loop.
    static Input& Instance();

    void HandleSdlEvent(const SDL_Event& event);

    // Scripted input, in screen pixels with y up.
    void InjectPointer(const PointerSample& sample);
    void InjectKey(Key key, bool down);
    void InjectText(const std::string& utf8);
    // Queues a touch on the platform's own event queue, as a finger would (position as a fraction of the
    // window, y down); it reaches HandleSdlEvent when the window next polls its events.
    static void PushTouch(PointerPhase phase, std::int64_t fingerId, float x, float y);

    // Applies the queued events: per-frame flags restart, drag listeners run.
    void Update();

    // Pointer events applied this frame, in order (read by the UI's event system).
    const std::vector<PointerSample>& PointerEvents() const { return frameEvents; }
    // A primary pointer (touch or left button) went down / came up this frame.
    bool GetPointerDown() const { return primaryDown; }
    bool GetPointerUp() const { return primaryUp; }
    // Any primary pointer is held.
    bool GetPointer() const;
    // Where the last primary pointer event happened.
    Vector2 PointerPosition() const { return lastPrimaryPosition; }

    bool GetKey(Key key) const;
    bool GetKeyDown(Key key) const;
    // Arrow keys / WASD as a heading: x to the right, y up the screen, each -1, 0 or 1.
    Vector2 KeyHeading() const;
    // Asks the platform for typed text (the on-screen keyboard on phones) while a text field is focused.
    void SetTextInput(bool on);
    // Text typed this frame, UTF-8.
    const std::string& TextTyped() const { return frameText; }

    // Returns an id for RemoveDragListener.
    int AddDragListener(DragListener listener);
    void RemoveDragListener(int id);

    // With the test set and uiCompatibility on, a press that lands on the interface starts no drag.
    void SetOverInterfaceTest(std::function<bool(Vector2)> test) { overInterface = std::move(test); }
    bool uiCompatibility = false;

private:
    struct Queued {
        enum class Kind { Pointer, Key, Text } kind;
        PointerSample pointer;
        Key key = Key::Count;
        bool down = false;
        std::string text;
    };
    struct Drag {
        int pointerId;
        bool suppressed;  // began over the interface
        DragGesture gesture;
    };

    void ApplyPointer(const PointerSample& s);
    void Report(const DragGesture& g);
    Vector2 FromSdl(float x, float y, std::uint32_t windowId) const;
    int TouchPointer(std::int64_t fingerId, bool allocate);

    std::vector<Queued> queue;
    std::vector<PointerSample> frameEvents;
    std::string frameText;
    bool primaryDown = false;
    bool primaryUp = false;
    Vector2 lastPrimaryPosition;
    std::vector<Drag> drags;  // one per primary pointer held
    unsigned mouseHeld = 0;   // bit per PointerButton

    bool keys[static_cast<int>(Key::Count)] = {};
    bool keysDown[static_cast<int>(Key::Count)] = {};

    std::vector<std::int64_t> fingers;  // SDL finger id by touch pointer id; -1 when free

    struct Listener {
        int id;
        DragListener fn;
    };
    std::vector<std::shared_ptr<Listener>> listeners;
    int nextListenerId = 1;
    std::function<bool(Vector2)> overInterface;
};

}  // namespace bumpfall
