/*
 * Checks the wire format by encoding inputs, snapshots, events and hellos into packets, unwrapping
 * them and decoding the bodies again. Shared builders make a repeatable match state, its follow-up
 * and a list of events, so the same data serves the round trips, the refusal tests and the size
 * measurements. A snapshot travels either whole or as a delta, and a delta needs the same baseline
 * on both sides. Encoders and decoders report bad data through an empty result, which the tests
 * check alongside the values that survive.
 */
#include "WireEvent.h"
#include "WireInput.h"
#include "WirePacket.h"
#include "WireSnapshot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

namespace bumpfall {
namespace {

// The packet must be one that unwraps, since the result is used without a check. The view owns no
// bytes, so the packet has to outlive it; a temporary lasts to the end of the full expression,
// which is enough for the nested calls below.
std::string_view Body(const std::string& packet) {
    return UnwrapPacket(packet)->body;
}

// A 35-fighter match in full flow: every fighter somewhere on the platform, a few already out.
WireSnapshot MatchSnapshot(uint32_t tick, std::mt19937& random) {
    std::uniform_real_distribution<float> spot(-14, 14);
    std::uniform_real_distribution<float> yaw(0, 360);
    WireSnapshot s;
    s.tick = tick;
    s.arenaScale = 870;
    for (int i = 0; i < 35; ++i) {
        WireFighter f;
        f.x = WirePosition(spot(random));
        f.y = WirePosition(0.5f);
        f.z = WirePosition(spot(random));
        f.heading = WireHeading(yaw(random));
        f.scale = 1000 + 40 * (i % 4);
        f.knockouts = i % 4;
        // Spreads the charges over 0 to 255: fighter 6 gets 222, and fighter 7 gets 259 % 256 = 3.
        f.charge = (i * 37) % 256;
        // Fighters 0, 9, 18 and 27 are out, which leaves 31 that NextSnapshot will move.
        f.alive = i % 9 != 0;
        s.fighters.push_back(f);
    }
    return s;
}

// Two snapshots later (at 25 a second of a 50 Hz match): every fighter ran on and turned a little, and
// the dash meters charged.
WireSnapshot NextSnapshot(const WireSnapshot& before) {
    WireSnapshot s = before;
    s.tick += 2;
    for (WireFighter& f : s.fighters) {
        if (f.alive) {
            f.x += 30;
            f.z -= 12;
            // The mask wraps a heading past the full turn: 65400 + 300 = 65700 becomes 164. The
            // charge below stops at 255 instead of wrapping.
            f.heading = (f.heading + 300) & 0xFFFF;
            f.charge = std::min<uint32_t>(255, f.charge + 3);
        }
    }
    return s;
}

// Used for the round trip and as a source of valid bytes for the malformed packets. It includes a
// knock-out with kNoFighter as its second value and a match end whose two lists have equal length.
std::vector<WireEvent> EveryKindOfEvent() {
    return {{100, BounceEvent{3, 7}},
            {101, KnockOutEvent{7, 3}},
            {102, KnockOutEvent{8, kNoFighter}},
            {103, EliminationEvent{7, 12}},
            {104, ShrinkEvent{350, 12}},
            {105, MatchEndEvent{{2, 1, 3}, {1, 4, 0}}}};
}

TEST(WireProtocolTest, InputsRoundTripWithHeadingsQuantizedAndClampedToUnitLength) {
    // Sequences fall by one from 90, newest first. The headings cover an ordinary one, one far too
    // long, one that is not a number, a zero and a unit axis.
    InputPacket sent{41,
                     {{90, 0.6f, -0.8f, true},
                      {89, 3.0f, 4.0f, false},
                      {88, NAN, 1.0f, false},
                      {87, 0, 0, true},
                      {86, 1, 0, false}}};
    const auto packet = EncodeInput(sent);
    ASSERT_TRUE(packet);
    const auto got = DecodeInput(Body(*packet));
    ASSERT_TRUE(got);
    EXPECT_EQ(got->ackedSnapshot, 41u);
    ASSERT_EQ(got->frames.size(), kInputFramesPerPacket);
    // One quantization step is the error allowed on each axis. For example, 0.6 * 127 = 76.2
    // rounds to 76, which reads back as about 0.598.
    const float step = 1.0f / 127;
    EXPECT_NEAR(got->frames[0].headingX, 0.6f, step);
    EXPECT_NEAR(got->frames[0].headingZ, -0.8f, step);
    EXPECT_TRUE(got->frames[0].dash);
    // (3, 4) is clamped axis by axis to (1, 1), then to unit length.
    EXPECT_NEAR(got->frames[1].headingX, std::sqrt(0.5f), 1e-5);
    EXPECT_NEAR(std::hypot(got->frames[1].headingX, got->frames[1].headingZ), 1.0f, 1e-5);
    // NaN must arrive as plain zero, or it would spread through any arithmetic done on the
    // heading.
    EXPECT_EQ(got->frames[2].headingX, 0.0f);
    for (size_t i = 0; i < got->frames.size(); ++i) {
        EXPECT_EQ(got->frames[i].sequence, 90 - i);
        EXPECT_LE(std::hypot(got->frames[i].headingX, got->frames[i].headingZ), 1.0f + 1e-6f);
    }
    // A gap in the sequences, 5 then 3, is refused, and so is a packet without frames.
    EXPECT_FALSE(EncodeInput({0, {{5, 0, 0, false}, {3, 0, 0, false}}}));
    EXPECT_FALSE(EncodeInput({0, {}}));

    // A hostile heading of the most negative byte is still at most unit length.
    std::string hostile = *packet;
    // As a signed byte 0x80 is -128, and -128 / 127 is just past -1, so both axes together would
    // give a length near 1.43. The offsets count from the end of the packet header and must follow
    // any change to the input layout.
    hostile[kPacketHeaderBytes + 9] = static_cast<char>(0x80);
    hostile[kPacketHeaderBytes + 10] = static_cast<char>(0x80);
    const auto clamped = DecodeInput(Body(hostile));
    ASSERT_TRUE(clamped);
    EXPECT_LE(std::hypot(clamped->frames[0].headingX, clamped->frames[0].headingZ), 1.0f + 1e-6f);
}

TEST(WireProtocolTest, SnapshotsRoundTripWholeAndAsDeltasAgainstTheAcknowledgedOne) {
    std::mt19937 random(7);
    const WireSnapshot baseline = MatchSnapshot(10, random);
    const auto full = EncodeSnapshot(baseline, nullptr);
    ASSERT_TRUE(full);
    // A baseline tick of 0 marks a whole snapshot, which is why it decodes without a baseline.
    EXPECT_EQ(SnapshotBaselineTick(Body(*full)), 0u);
    EXPECT_EQ(DecodeSnapshot(Body(*full), nullptr), baseline);

    WireSnapshot next = NextSnapshot(baseline);
    // These edits reach fields that NextSnapshot leaves alone, so the delta has to carry them too.
    // Fighter 5 started with 1 knockout and a scale of 1040.
    next.fighters[4].alive = false;
    next.fighters[4].y = WirePosition(-3.5f);
    next.fighters[5].knockouts = 2;
    next.fighters[5].scale = 1150;
    next.arenaScale = 860;
    const auto delta = EncodeSnapshot(next, &baseline);
    ASSERT_TRUE(delta);
    EXPECT_LT(delta->size(), full->size());
    EXPECT_EQ(SnapshotBaselineTick(Body(*delta)), 10u);
    EXPECT_EQ(DecodeSnapshot(Body(*delta), &baseline), next);

    // A delta is only read against the snapshot it was made from.
    WireSnapshot other = baseline;
    // The contents still match the baseline; the tick alone makes the decoder refuse it.
    other.tick = 11;
    EXPECT_FALSE(DecodeSnapshot(Body(*delta), nullptr));
    EXPECT_FALSE(DecodeSnapshot(Body(*delta), &other));
    // Nothing changed: only the header and the change bits.
    WireSnapshot same = baseline;
    same.tick = 12;
    EXPECT_EQ(DecodeSnapshot(Body(*EncodeSnapshot(same, &baseline)), &baseline), same);

    WireSnapshot outOfRange = baseline;
    // A count of 256 is refused outright, whereas the position below is clamped to 32767 units and
    // the heading of -90 degrees wraps round to 270.
    outOfRange.fighters[0].knockouts = 256;
    EXPECT_FALSE(EncodeSnapshot(outOfRange, nullptr));
    EXPECT_EQ(WireUnits(WirePosition(1e9f)), WireUnits(32767));
    EXPECT_NEAR(WireYawDegrees(WireHeading(-90)), 270, 0.01);
}

TEST(WireProtocolTest, EventsRoundTripAndOutOfRangeOnesAreNotSent) {
    const auto packet = EncodeEvents(EveryKindOfEvent());
    ASSERT_TRUE(packet);
    EXPECT_EQ(DecodeEvents(Body(*packet)), EveryKindOfEvent());
    // In turn: a fighter number too high, a second fighter that is neither in range nor
    // kNoFighter, a zero second value, a repeated entry in the first list, and lists of different
    // lengths.
    for (const WireEvent& bad :
         {WireEvent{1, BounceEvent{64, 0}}, WireEvent{1, KnockOutEvent{0, 200}},
          WireEvent{1, EliminationEvent{0, 0}}, WireEvent{1, MatchEndEvent{{1, 1}, {0, 0}}},
          WireEvent{1, MatchEndEvent{{1, 2}, {0}}}}) {
        EXPECT_FALSE(EncodeEvents({bad}));
    }
}

TEST(WireProtocolTest, MalformedPacketsAreRefused) {
    std::mt19937 random(3);
    const WireSnapshot baseline = MatchSnapshot(10, random);
    const std::vector<std::string> packets = {
        *EncodeInput({5, {{9, 0.5f, 0.5f, false}, {8, 0, 1, true}}}), *EncodeSnapshot(baseline, nullptr),
        *EncodeSnapshot(NextSnapshot(baseline), &baseline), *EncodeEvents(EveryKindOfEvent()),
        *EncodeHello("sealed-ticket")};
    // Takes the same path for each kind: unwrap, then the decoder the header names. The baseline
    // is passed for whole snapshots as well, which must decode with or without one.
    const auto decodes = [&](const std::string& bytes) {
        const auto view = UnwrapPacket(bytes);
        if (!view) {
            return false;
        }
        switch (view->kind) {
            case PacketKind::Hello:
                return DecodeHello(view->body).has_value();
            case PacketKind::Input:
                return DecodeInput(view->body).has_value();
            case PacketKind::Snapshot:
                return DecodeSnapshot(view->body, &baseline).has_value();
            case PacketKind::Events:
                return DecodeEvents(view->body).has_value();
        }
        return false;
    };
    for (const std::string& packet : packets) {
        // The untouched packet has to decode first, so that each refusal below comes from the
        // change made to it.
        ASSERT_TRUE(decodes(packet));
        for (size_t size = 0; size < packet.size(); ++size) {
            // A hello holds whatever text came; the arena's ticket check refuses a cut one.
            if (UnwrapPacket(packet)->kind != PacketKind::Hello || size < kPacketHeaderBytes + 1) {
                EXPECT_FALSE(decodes(packet.substr(0, size))) << size << " of " << packet.size();
            }
        }
        if (UnwrapPacket(packet)->kind != PacketKind::Hello) {
            // Adding a char appends a real zero byte, so this checks that a body with bytes left
            // over is refused. A hello is exempt because its text may end in anything.
            EXPECT_FALSE(decodes(packet + '\0'));
        }
        std::string otherVersion = packet;
        // Byte 0 holds the version and byte 1 the kind, as the next two changes rely on.
        otherVersion[0] = static_cast<char>(kWireVersion + 1);
        EXPECT_FALSE(decodes(otherVersion));
        std::string unknownKind = packet;
        unknownKind[1] = 9;
        EXPECT_FALSE(decodes(unknownKind));
    }
    // The header takes at least two bytes, so this body is too long by one or more. The next
    // packet fills the limit exactly and is accepted, and one byte more is refused.
    EXPECT_FALSE(WrapPacket(PacketKind::Hello, std::string(kMaxPacketBytes - 1, 'x')));
    std::string oversized =
        *WrapPacket(PacketKind::Hello, std::string(kMaxPacketBytes - kPacketHeaderBytes, 'x'));
    EXPECT_TRUE(UnwrapPacket(oversized));
    EXPECT_FALSE(UnwrapPacket(oversized + 'x'));

    // Random bytes, and valid packets with random bytes changed: refused or read, never a crash.
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 20000; ++round) {
        std::string bytes;
        if (round % 2) {
            bytes.resize(std::uniform_int_distribution<size_t>(0, 64)(random));
            for (char& c : bytes) {
                c = static_cast<char>(byte(random));
            }
            bytes[0] = static_cast<char>(kWireVersion);
        } else {
            // Even rounds walk through the packets in turn: round 0 takes the first, 2 the second,
            // and 10 the first again.
            bytes = packets[round / 2 % packets.size()];
            for (int flips = 1 + round % 3; flips > 0; --flips) {
                // Positions start after the header, so version and kind stay valid and the damage
                // reaches the decoders.
                bytes[std::uniform_int_distribution<size_t>(kPacketHeaderBytes, bytes.size() - 1)(random)] =
                    static_cast<char>(byte(random));
            }
        }
        decodes(bytes);
    }
}

TEST(WireProtocolTest, ThirtyFiveFightersFitOnePacketAndADeltaFarLess) {
    std::mt19937 random(11);
    const WireSnapshot baseline = MatchSnapshot(10, random);
    const WireSnapshot next = NextSnapshot(baseline);
    // The same state is encoded both ways, so the two sizes compare directly.
    const size_t full = EncodeSnapshot(next, nullptr)->size();
    const size_t delta = EncodeSnapshot(next, &baseline)->size();
    const size_t input =
        EncodeInput({10, {{9, 0, 1, false}, {8, 0, 1, false}, {7, 0, 1, false}, {6, 0, 1, false}}})->size();
    EXPECT_LE(full, kMaxPacketBytes);
    EXPECT_LT(delta, full);
    std::printf(
        "35 fighters: full snapshot %zu bytes, delta %zu bytes (%.1f KB/s at 25 a second); input %zu "
        "bytes (%.1f KB/s at 50 a second); before transport headers\n",
        full, delta, delta * 25 / 1000.0, input, input * 50 / 1000.0);
}

}  // namespace
}  // namespace bumpfall
