#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/input/Input.h"

namespace bumpfall {

// Replays timed touches from a file through the platform's event queue, as a finger on the screen
// would, for end-to-end runs. One event a line: `FRAME down|move|up X Y`, FRAME counted from the
// first update, X and Y fractions of the window with y down, or `FRAME type TEXT`, typed into the
// focused field; '#' starts a comment line.
class ScriptedInput : public Component {
public:
    struct Event {
        int frame = 0;
        PointerPhase phase = PointerPhase::Down;
        float x = 0;
        float y = 0;
        std::string text;  // typed text; a touch when empty
    };

    // Parses a script; false, with the line at fault in `error`, when a line is malformed.
    static bool Parse(const std::string& text, std::vector<Event>& events, std::string& error);

    // Reads the script and starts replaying it on an object of its own; false, said in the log,
    // when the file cannot be read or parsed.
    static bool Attach(const std::string& file);

    std::vector<Event> events;  // in frame order

    void Update() override;

private:
    int frame = 0;
    std::size_t next = 0;
};

}  // namespace bumpfall
