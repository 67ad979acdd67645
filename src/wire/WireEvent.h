#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace bumpfall {

// What the arena tells every client once, on the reliable channel. Fighters are named by seat.
inline constexpr uint32_t kNoFighter = 0xFF;

struct BounceEvent {
    uint32_t hitter = 0;
    uint32_t victim = 0;
    bool operator==(const BounceEvent&) const = default;
};

struct KnockOutEvent {
    uint32_t victim = 0;
    uint32_t credited = kNoFighter;  // the last hitter within the credit window, or kNoFighter
    bool operator==(const KnockOutEvent&) const = default;
};

struct EliminationEvent {
    uint32_t fighter = 0;
    uint32_t place = 0;  // the place it finishes on
    bool operator==(const EliminationEvent&) const = default;
};

struct ShrinkEvent {
    uint32_t finalScale = 0;  // in 1/1000 of the platform's start
    uint32_t perSecond = 0;   // scale lost a second, in 1/1000
    bool operator==(const ShrinkEvent&) const = default;
};

struct MatchEndEvent {
    std::vector<uint32_t> places;     // by seat; 1 is the winner
    std::vector<uint32_t> knockouts;  // by seat
    bool operator==(const MatchEndEvent&) const = default;
};

struct WireEvent {
    uint32_t tick = 0;  // the arena step it happened on
    std::variant<BounceEvent, KnockOutEvent, EliminationEvent, ShrinkEvent, MatchEndEvent> what;
    bool operator==(const WireEvent&) const = default;
};

// None when the events do not fit one packet or a value is out of its range.
std::optional<std::string> EncodeEvents(const std::vector<WireEvent>& events);
std::optional<std::vector<WireEvent>> DecodeEvents(std::string_view body);

}  // namespace bumpfall
