/*
 * Quantizes fighter state and packs snapshots as deltas. The encoder compares each fighter with
 * the baseline's, or with a default one, and writes only the groups of fields that differ; the
 * decoder starts from the same fighters and overwrites those groups. Both sides must therefore use
 * the same baseline, which is why its tick travels in the body and is checked before a delta is
 * applied. The tick and arena scale are sent whole each time.
 */
#include "WireSnapshot.h"

#include "WireBuffer.h"
#include "WirePacket.h"

#include <algorithm>
#include <cmath>

namespace bumpfall {
namespace {

// Which fields of a fighter follow its mask.
constexpr uint32_t kPlanar = 1;  // x and z
constexpr uint32_t kHeight = 2;
constexpr uint32_t kHeading = 4;
constexpr uint32_t kScale = 8;
constexpr uint32_t kKnockouts = 16;
constexpr uint32_t kCharge = 32;
// Alive and dashing share one byte, so a change in either sends both.
constexpr uint32_t kFlags = 64;
constexpr uint32_t kAllFields = 127;

// Positions take 16 bits: 32767 / 256 is just under 128 units, and the negative side reaches one
// step further.
constexpr int32_t kPositionLimit = 32767;

uint32_t ChangedFields(const WireFighter& now, const WireFighter& before) {
    uint32_t mask = 0;
    mask |= (now.x != before.x || now.z != before.z) ? kPlanar : 0u;
    mask |= now.y != before.y ? kHeight : 0u;
    mask |= now.heading != before.heading ? kHeading : 0;
    mask |= now.scale != before.scale ? kScale : 0;
    mask |= now.knockouts != before.knockouts ? kKnockouts : 0;
    mask |= now.charge != before.charge ? kCharge : 0;
    mask |= (now.alive != before.alive || now.dashing != before.dashing) ? kFlags : 0;
    return mask;
}

// Holds each value to the width WriteFields sends it in, so that the decoder gets back exactly
// what was compared.
bool InRange(const WireFighter& f) {
    const auto position = [](int32_t v) { return v >= -kPositionLimit - 1 && v <= kPositionLimit; };
    return position(f.x) && position(f.y) && position(f.z) && f.heading <= 0xFFFF && f.scale <= 0xFFFF &&
           f.knockouts <= 0xFF && f.charge <= 0xFF;
}

// The fields must go out in the order ReadFields takes them, as the mask tells which are present
// but not where they lie.
void WriteFields(WireWriter& out, const WireFighter& f, uint32_t mask) {
    if (mask & kPlanar) {
        out.I16(f.x);
        out.I16(f.z);
    }
    if (mask & kHeight) {
        out.I16(f.y);
    }
    if (mask & kHeading) {
        out.U16(f.heading);
    }
    if (mask & kScale) {
        out.U16(f.scale);
    }
    if (mask & kKnockouts) {
        out.U8(f.knockouts);
    }
    if (mask & kCharge) {
        out.U8(f.charge);
    }
    if (mask & kFlags) {
        out.U8((f.alive ? 1 : 0) | (f.dashing ? 2 : 0));
    }
}

// Fields outside the mask keep what f already holds, so f must start as the baseline's fighter or
// a default one.
void ReadFields(WireReader& in, WireFighter& f, uint32_t mask) {
    if (mask & kPlanar) {
        f.x = in.I16();
        f.z = in.I16();
    }
    if (mask & kHeight) {
        f.y = in.I16();
    }
    if (mask & kHeading) {
        f.heading = in.U16();
    }
    if (mask & kScale) {
        f.scale = in.U16();
    }
    if (mask & kKnockouts) {
        f.knockouts = in.U8();
    }
    if (mask & kCharge) {
        f.charge = in.U8();
    }
    if (mask & kFlags) {
        const uint32_t flags = in.U8();
        // Only the two lowest bits have a meaning. This function returns nothing, so a bad value
        // is reported through the reader, which DecodeSnapshot checks.
        if (flags > 3) {
            in.Fail();
        }
        f.alive = flags & 1;
        f.dashing = flags & 2;
    }
}

}  // namespace

// 1.5 units become 384. Places beyond the range stick to its edge: 200 units would be 51200 and
// become 32767.
int32_t WirePosition(float units) {
    const float v = std::isfinite(units) ? units * 256 : 0;
    return static_cast<int32_t>(std::clamp<long>(std::lround(v), -kPositionLimit - 1, kPositionLimit));
}

float WireUnits(int32_t position) {
    return static_cast<float>(position) / 256;
}

// Whole turns are dropped and negative angles wrap: -90 degrees is -0.25 turns, less its floor of
// -1 gives 0.75, which is 49152.
uint32_t WireHeading(float yawDegrees) {
    const float turns = std::isfinite(yawDegrees) ? yawDegrees / 360 : 0;
    // An angle just below a full turn, such as 359.999, rounds up to 65536; the mask brings it
    // back to 0.
    return static_cast<uint32_t>(std::lround((turns - std::floor(turns)) * 65536)) & 0xFFFF;
}

float WireYawDegrees(uint32_t heading) {
    return static_cast<float>(heading) * 360 / 65536;
}

// Body: tick, baseline tick, arena scale, fighter count, a bit per fighter that changed, then each
// changed fighter's field mask and fields. A full snapshot is a delta against default fighters.
std::optional<std::string> EncodeSnapshot(const WireSnapshot& snapshot, const WireSnapshot* baseline) {
    const size_t count = snapshot.fighters.size();
    // A baseline must be older than the snapshot and have as many fighters, because fighters are
    // matched by index alone.
    if (snapshot.tick == 0 || count > kMaxWireFighters || snapshot.arenaScale > 0xFFFF ||
        (baseline &&
         (baseline->fighters.size() != count || baseline->tick == 0 || baseline->tick >= snapshot.tick)) ||
        !std::all_of(snapshot.fighters.begin(), snapshot.fighters.end(), InRange)) {
        return std::nullopt;
    }
    WireWriter out;
    out.U32(snapshot.tick);
    // 0 can stand for no baseline, as a baseline of tick 0 is refused above.
    out.U32(baseline ? baseline->tick : 0);
    out.U16(snapshot.arenaScale);
    out.U8(static_cast<uint32_t>(count));
    std::vector<uint32_t> masks(count);
    // The decoder fills a full snapshot with the same defaults, so WireFighter's default values
    // are part of the format.
    const WireFighter fresh;
    for (size_t i = 0; i < count; ++i) {
        masks[i] = ChangedFields(snapshot.fighters[i], baseline ? baseline->fighters[i] : fresh);
    }
    // Ten fighters take two bytes, and fighter 9 is bit 1 of the second one.
    for (size_t byte = 0; byte < (count + 7) / 8; ++byte) {
        uint32_t bits = 0;
        for (size_t i = byte * 8; i < std::min(count, byte * 8 + 8); ++i) {
            bits |= masks[i] ? 1u << (i % 8) : 0;
        }
        out.U8(bits);
    }
    for (size_t i = 0; i < count; ++i) {
        if (masks[i]) {
            out.U8(masks[i]);
            WriteFields(out, snapshot.fighters[i], masks[i]);
        }
    }
    return WrapPacket(PacketKind::Snapshot, out.Data());
}

// Lets a receiver find out which stored snapshot to pass to DecodeSnapshot before decoding the
// rest.
std::optional<uint32_t> SnapshotBaselineTick(std::string_view body) {
    WireReader in(body);
    in.U32();
    const uint32_t baseline = in.U32();
    return in.Ok() ? std::optional<uint32_t>(baseline) : std::nullopt;
}

std::optional<WireSnapshot> DecodeSnapshot(std::string_view body, const WireSnapshot* baseline) {
    WireReader in(body);
    WireSnapshot snapshot;
    snapshot.tick = in.U32();
    const uint32_t baselineTick = in.U32();
    snapshot.arenaScale = in.U16();
    const size_t count = in.U8();
    // Checked before the count sizes any vector. With a baseline tick of 0 a passed baseline is
    // simply ignored.
    if (!in.Ok() || snapshot.tick == 0 || count > kMaxWireFighters || baselineTick >= snapshot.tick ||
        (baselineTick != 0 &&
         (!baseline || baseline->tick != baselineTick || baseline->fighters.size() != count))) {
        return std::nullopt;
    }
    snapshot.fighters = baselineTick != 0 ? baseline->fighters : std::vector<WireFighter>(count);
    std::vector<bool> changed(count);
    for (size_t byte = 0; byte < (count + 7) / 8; ++byte) {
        const uint32_t bits = in.U8();
        // Runs over all eight bits, past the last fighter too, so that a bit set for a seat that
        // does not exist is refused.
        for (size_t i = byte * 8; i < byte * 8 + 8; ++i) {
            if (bits & (1u << (i % 8))) {
                if (i >= count) {
                    return std::nullopt;
                }
                changed[i] = true;
            }
        }
    }
    for (size_t i = 0; i < count && in.Ok(); ++i) {
        if (changed[i]) {
            const uint32_t mask = in.U8();
            // The encoder never lists a fighter with an empty mask, so 0 is as malformed as an
            // unknown bit.
            if (mask == 0 || mask > kAllFields) {
                return std::nullopt;
            }
            ReadFields(in, snapshot.fighters[i], mask);
        }
    }
    if (!in.Done()) {
        return std::nullopt;
    }
    return snapshot;
}

}  // namespace bumpfall
