/*
 * Packs a batch of match events into one packet and reads it back. Each event goes out as its
 * kind, its tick and its own fields; std::visit picks the Valid, Write or Read overload for the
 * kind, so a new kind needs all three. Both directions apply the same Valid rules, and one bad
 * event refuses the whole batch. DecodeEvents takes the body that starts at the count byte, not
 * the wrapped packet.
 */
#include "WireEvent.h"

#include "WireBuffer.h"
#include "WirePacket.h"
#include "WireSnapshot.h"

#include <algorithm>

namespace bumpfall {
namespace {

bool Seat(uint32_t seat) {
    return seat < kMaxWireFighters;
}

bool Valid(const BounceEvent& e) {
    return Seat(e.hitter) && Seat(e.victim);
}
bool Valid(const KnockOutEvent& e) {
    return Seat(e.victim) && (Seat(e.credited) || e.credited == kNoFighter);
}
bool Valid(const EliminationEvent& e) {
    return Seat(e.fighter) && e.place >= 1 && e.place <= kMaxWireFighters;
}
// U16 keeps the low 16 bits only, so 65536 would arrive as 0 if it were not refused here.
bool Valid(const ShrinkEvent& e) {
    return e.finalScale <= 0xFFFF && e.perSecond <= 0xFFFF;
}
// The places are 1 to n, each once; knock-outs fit a byte.
bool Valid(const MatchEndEvent& e) {
    if (e.places.empty() || e.places.size() > kMaxWireFighters || e.knockouts.size() != e.places.size() ||
        !std::all_of(e.knockouts.begin(), e.knockouts.end(), [](uint32_t k) { return k <= 0xFF; })) {
        return false;
    }
    // Slot 0 stays unused so that a place is its own index. With n entries, all in range and none
    // repeated, every place from 1 to n is present: 2, 1, 3 passes, while 1, 1, 3 stops at the
    // second 1.
    std::vector<bool> taken(e.places.size() + 1);
    for (uint32_t place : e.places) {
        if (place < 1 || place > e.places.size() || taken[place]) {
            return false;
        }
        taken[place] = true;
    }
    return true;
}

void Write(WireWriter& out, const BounceEvent& e) {
    out.U8(e.hitter);
    out.U8(e.victim);
}
void Write(WireWriter& out, const KnockOutEvent& e) {
    out.U8(e.victim);
    out.U8(e.credited);
}
void Write(WireWriter& out, const EliminationEvent& e) {
    out.U8(e.fighter);
    out.U8(e.place);
}
void Write(WireWriter& out, const ShrinkEvent& e) {
    out.U16(e.finalScale);
    out.U16(e.perSecond);
}
void Write(WireWriter& out, const MatchEndEvent& e) {
    out.U8(static_cast<uint32_t>(e.places.size()));
    for (size_t i = 0; i < e.places.size(); ++i) {
        out.U8(e.places[i]);
        out.U8(e.knockouts[i]);
    }
}

void Read(WireReader& in, BounceEvent& e) {
    e.hitter = in.U8();
    e.victim = in.U8();
}
void Read(WireReader& in, KnockOutEvent& e) {
    e.victim = in.U8();
    e.credited = in.U8();
}
void Read(WireReader& in, EliminationEvent& e) {
    e.fighter = in.U8();
    e.place = in.U8();
}
void Read(WireReader& in, ShrinkEvent& e) {
    e.finalScale = in.U16();
    e.perSecond = in.U16();
}
void Read(WireReader& in, MatchEndEvent& e) {
    const uint32_t count = in.U8();
    for (uint32_t i = 0; i < count && in.Ok(); ++i) {
        e.places.push_back(in.U8());
        e.knockouts.push_back(in.U8());
    }
}

using EventKinds = decltype(WireEvent::what);

// The alternative with index `index`, default made; false for an unknown index.
template <size_t I = 0>
bool MakeKind(size_t index, EventKinds& what) {
    // emplace needs its index at compile time, so the recursion tries I = 0, 1, 2 and so on until
    // it equals the index read.
    if constexpr (I < std::variant_size_v<EventKinds>) {
        if (index == I) {
            what.emplace<I>();
            return true;
        }
        return MakeKind<I + 1>(index, what);
    } else {
        return false;
    }
}

}  // namespace

std::optional<std::string> EncodeEvents(const std::vector<WireEvent>& events) {
    if (events.empty() || events.size() > 0xFF) {
        return std::nullopt;
    }
    WireWriter out;
    out.U8(static_cast<uint32_t>(events.size()));
    for (const WireEvent& event : events) {
        if (!std::visit([](const auto& e) { return Valid(e); }, event.what)) {
            return std::nullopt;
        }
        // The kind is the position in the variant, so reordering the alternatives changes the
        // format.
        out.U8(static_cast<uint32_t>(event.what.index()));
        out.U32(event.tick);
        std::visit([&out](const auto& e) { Write(out, e); }, event.what);
    }
    return WrapPacket(PacketKind::Events, out.Data());
}

std::optional<std::vector<WireEvent>> DecodeEvents(std::string_view body) {
    WireReader in(body);
    const uint32_t count = in.U8();
    if (count == 0) {
        return std::nullopt;
    }
    std::vector<WireEvent> events;
    for (uint32_t i = 0; i < count && in.Ok(); ++i) {
        WireEvent& event = events.emplace_back();
        if (!MakeKind(in.U8(), event.what)) {
            return std::nullopt;
        }
        event.tick = in.U32();
        std::visit([&in](auto& e) { Read(in, e); }, event.what);
        if (!std::visit([](const auto& e) { return Valid(e); }, event.what)) {
            return std::nullopt;
        }
    }
    // Reads past the end give zeros, which can form a valid event such as a bounce between seats 0
    // and 0, so a truncated body can get this far; this check refuses it, and a body with bytes
    // left over.
    if (!in.Done()) {
        return std::nullopt;
    }
    return events;
}

}  // namespace bumpfall
