#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/core/Routine.h"
#include "platform/ui/EventTrigger.h"

namespace bumpfall {

class Component;

// Small helpers shared across the game.
class ToolUtils {
public:
    ToolUtils() = delete;

    // Runs `functionWantDelay` (may be empty) once, in the first frame at or after `timeDelay` seconds of
    // game time from now, never in the frame of the call. It is a routine of `owner`: deactivating or
    // destroying the owner's object, StopAllRoutines, or stopping the returned handle cancels it.
    static RoutineHandle DelayFunction(Component* owner, std::function<void()> functionWantDelay,
                                       float timeDelay);

    // Adds a new pointer-event trigger to the control's object (always a new one) and, if the action is
    // present, an entry that hands the event data of `eventTriggerType` events to it. Returns the trigger;
    // null for a missing control.
    static EventTrigger* AddTriggersEvents(Component* theSelectable, EventTriggerType eventTriggerType,
                                           std::function<void(PointerEventData&)> onTriggerAction);

    // Whole seconds since 1970-01-01 00:00:00 UTC, the fraction cut off: the clock of every stored time.
    static std::int64_t GetCurrentUnixTimestampSeconds();
    // The same for a given time point; truncates toward zero (before 1970 too).
    static std::int64_t UnixTimestampSeconds(std::chrono::system_clock::time_point time);

    // True when the device has a network interface that could reach the internet; no server is probed.
    static bool IsInternetAvailable();

    // Splits `s` at every `seperator`, drops empty pieces and parses each piece as a decimal integer
    // (white space around it and a leading sign allowed). Raises FormatException for a piece that is not
    // a number and OverflowException for one outside the 32-bit range.
    static std::vector<std::int32_t> SplitStringToArrayInt(std::string_view s, char seperator);
};

}  // namespace bumpfall
