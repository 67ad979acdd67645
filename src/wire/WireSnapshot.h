#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bumpfall {

// One fighter as the arena sends it, already quantized: what is sent is exactly what arrives, so a
// delta against a snapshot both sides hold is exact.
struct WireFighter {
    int32_t x = 0;  // world position in 1/256 units, ±128 units
    int32_t y = 0;
    int32_t z = 0;
    uint32_t heading = 0;    // yaw in 1/65536 turns
    uint32_t scale = 1000;   // size in 1/1000
    uint32_t knockouts = 0;  // 0 to 255
    uint32_t charge = 0;     // the dash's charge, 0 to 255 for empty to full
    bool alive = true;
    bool dashing = false;

    bool operator==(const WireFighter&) const = default;
};

struct WireSnapshot {
    uint32_t tick = 0;                  // the arena's step; 0 is never a snapshot's
    uint32_t arenaScale = 1000;         // the platform's size in 1/1000 of its start
    std::vector<WireFighter> fighters;  // by seat

    bool operator==(const WireSnapshot&) const = default;
};

// At most one fighter per seat of the largest match.
inline constexpr size_t kMaxWireFighters = 64;

// Quantizing helpers for the arena's side; the inverses for the client's.
int32_t WirePosition(float units);
float WireUnits(int32_t position);
uint32_t WireHeading(float yawDegrees);
float WireYawDegrees(uint32_t heading);

// The snapshot as a packet, sending only what changed since `baseline` (a snapshot the client has
// acknowledged, of as many fighters) or everything without one. None when it does not fit a packet.
std::optional<std::string> EncodeSnapshot(const WireSnapshot& snapshot, const WireSnapshot* baseline);
// The tick of the baseline a snapshot body was made against, 0 for none.
std::optional<uint32_t> SnapshotBaselineTick(std::string_view body);
// The snapshot, given the baseline its body names (none needed for tick 0); none when the body is
// malformed or `baseline` is not the one it needs.
std::optional<WireSnapshot> DecodeSnapshot(std::string_view body, const WireSnapshot* baseline);

}  // namespace bumpfall
