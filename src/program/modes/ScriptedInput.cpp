/*
 * Turns a text script into a list of events ordered by frame and feeds them to the input system as
 * the frames go by. Attach reads and parses the whole file before it creates the component, so a
 * bad script replays nothing. Update then walks the list once, with `next` marking the first event
 * not yet delivered.
 */
#include "modes/ScriptedInput.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace bumpfall {

bool ScriptedInput::Parse(const std::string& text, std::vector<Event>& events, std::string& error) {
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::istringstream fields(line);
        std::string phase;
        Event event;
        if (!(fields >> event.frame)) {
            // The failed number read leaves the stream in an error state; without clearing it the
            // first word could not be read, and a malformed line would pass for a blank one.
            fields.clear();
            std::string first;
            if (!(fields >> first) || first[0] == '#') {
                continue;  // blank or comment
            }
            error = "line " + std::to_string(number) + ": " + line;
            return false;
        }
        // The text is the rest of the line, inner spaces included: "30 type hello world" types
        // "hello world". With no text the line falls through to the touch check, which rejects it
        // because "type" is no touch phase.
        if ((fields >> phase) && phase == "type" && event.frame >= 0) {
            std::getline(fields >> std::ws, event.text);
            if (!event.text.empty()) {
                events.push_back(event);
                continue;
            }
        }
        std::string rest;
        // Reading into `rest` must fail: "10 down 0.5 0.5 1" has a word too many and is refused.
        if (!(fields >> event.x >> event.y) || (fields >> rest) || event.frame < 0 ||
            (phase != "down" && phase != "move" && phase != "up")) {
            error = "line " + std::to_string(number) + ": " + line;
            return false;
        }
        event.phase = phase == "down" ? PointerPhase::Down
                      : phase == "up" ? PointerPhase::Up
                                      : PointerPhase::Move;
        events.push_back(event);
    }
    // Lines may come in any frame order. The sort is stable so that a down and an up on the same
    // frame keep their order in the file.
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.frame < b.frame; });
    return true;
}

bool ScriptedInput::Attach(const std::string& file) {
    std::ifstream in(file);
    if (!in) {
        Log::Error("scripted input: cannot read " + file);
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<Event> parsed;
    std::string error;
    if (!Parse(text.str(), parsed, error)) {
        Log::Error("scripted input: " + file + ", " + error);
        return false;
    }
    GameObject::Create("ScriptedInput")->AddComponent<ScriptedInput>()->events = std::move(parsed);
    return true;
}

void ScriptedInput::Update() {
    // With events on frames 0, 0 and 5, the first update delivers two, the next four none and the
    // sixth the last one.
    for (; next < events.size() && events[next].frame <= frame; ++next) {
        const Event& e = events[next];
        if (!e.text.empty()) {
            Input::Instance().InjectText(e.text);
        } else {
            Input::PushTouch(e.phase, 0, e.x, e.y);
        }
    }
    ++frame;
}

}  // namespace bumpfall
