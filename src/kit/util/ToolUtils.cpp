/*
 * Gathers stateless helpers for delayed calls, pointer events, time, connectivity and number
 * lists. Delays run as routines of the component passed in, so their lifetime follows that owner.
 * List parsing cuts the text into views without copying and hands each non-empty piece to
 * ParseInt32, whose exceptions pass through to the caller and discard the numbers read so far.
 */
#include "util/ToolUtils.h"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/net/NetworkReachability.h"
#include "util/ParseErrors.h"

namespace bumpfall {

namespace {

// The range from tab to carriage return also takes in line feed, vertical tab and form feed.
bool IsWhiteSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Narrows begin and end past the outer white space and one sign, then reads what is left as
// digits. White space between the sign and the digits is therefore a format error.
std::int32_t ParseInt32(std::string_view piece) {
    std::size_t begin = 0;
    std::size_t end = piece.size();
    while (begin < end && IsWhiteSpace(piece[begin])) {
        ++begin;
    }
    while (end > begin && IsWhiteSpace(piece[end - 1])) {
        --end;
    }
    const bool negative = begin < end && piece[begin] == '-';
    if (begin < end && (piece[begin] == '-' || piece[begin] == '+')) {
        ++begin;
    }
    // Catches blank text and a lone sign, which the digit loop would otherwise read as 0.
    if (begin == end) {
        throw FormatException("Input string was not in a correct format: \"" + std::string(piece) + "\"");
    }
    // Accumulate the magnitude in 64 bits, capped just past the 32-bit range so long texts cannot wrap.
    constexpr std::int64_t kCap = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 2;
    std::int64_t magnitude = 0;
    for (std::size_t i = begin; i < end; ++i) {
        const char c = piece[i];
        if (c < '0' || c > '9') {
            throw FormatException("Input string was not in a correct format: \"" + std::string(piece) + "\"");
        }
        // The cap is 2147483649, which is out of range with either sign, since the lowest value is
        // -2147483648. The loop goes on after reaching it, so a stray letter late in a long text
        // still raises FormatException and not OverflowException.
        magnitude = std::min(kCap, magnitude * 10 + (c - '0'));
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        throw OverflowException("Value was either too large or too small for an Int32: \"" +
                                std::string(piece) + "\"");
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace

RoutineHandle ToolUtils::DelayFunction(Component* owner, std::function<void()> functionWantDelay,
                                       float timeDelay) {
    // The owner is dereferenced unchecked, so it must not be null.
    return owner->StartRoutine(DelayedCall(std::move(functionWantDelay), timeDelay));
}

EventTrigger* ToolUtils::AddTriggersEvents(Component* theSelectable, EventTriggerType eventTriggerType,
                                           std::function<void(PointerEventData&)> onTriggerAction) {
    if (!theSelectable) {
        return nullptr;
    }
    EventTrigger* trigger = theSelectable->gameObject().AddComponent<EventTrigger>();
    if (trigger && onTriggerAction) {
        EventTrigger::Entry entry;
        entry.eventID = eventTriggerType;
        entry.callback.AddListener(std::move(onTriggerAction));
        trigger->triggers.push_back(std::move(entry));
    }
    return trigger;
}

std::int64_t ToolUtils::GetCurrentUnixTimestampSeconds() {
    return UnixTimestampSeconds(std::chrono::system_clock::now());
}

// A time 1.5 seconds before the epoch gives -1, not -2.
std::int64_t ToolUtils::UnixTimestampSeconds(std::chrono::system_clock::time_point time) {
    // system_clock counts from the Unix epoch; duration_cast truncates toward zero.
    return std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
}

bool ToolUtils::IsInternetAvailable() {
    return NetworkReachability::IsReachable();
}

std::vector<std::int32_t> ToolUtils::SplitStringToArrayInt(std::string_view s, char seperator) {
    std::vector<std::int32_t> numbers;
    std::size_t start = 0;
    // For "1,,2" split at commas, start goes 0, 2, 3 and then 5, past the size of 4, which ends
    // the loop.
    while (start <= s.size()) {
        std::size_t stop = s.find(seperator, start);
        if (stop == std::string_view::npos) {
            stop = s.size();
        }
        // Only zero-length pieces are dropped; one made of spaces reaches ParseInt32 and raises
        // FormatException.
        if (stop > start) {
            numbers.push_back(ParseInt32(s.substr(start, stop - start)));
        }
        start = stop + 1;
    }
    return numbers;
}

}  // namespace bumpfall
