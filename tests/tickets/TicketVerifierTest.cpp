/*
 * Seals match tickets with a key, hands the sealed text to a verifier and checks the verdict it
 * gives at a chosen moment. The helpers supply one key, one sound ticket and its sealed form, so a
 * test changes just the field it is about. Time goes in as a number instead of being read from a
 * clock, which makes the expiry edges exact. A verifier remembers what it admitted, so the order
 * of Verify calls matters, and each test that verifies makes its own.
 */
#include "TicketVerifier.h"

#include <gtest/gtest.h>

namespace bumpfall {
namespace {

constexpr int64_t kNow = 1'800'000'000;

// The secret has exactly kMinBytes characters, the shortest length the tests take as valid, so the
// result is dereferenced unchecked.
TicketKey Key(char fill) {
    return *TicketKey::FromSecret(std::string(TicketKey::kMinBytes, fill));
}

MatchTicket Ticket(const std::string& id = "t-1") {
    MatchTicket t;
    t.ticketId = id;
    t.uid = "uid-42";
    t.matchId = "m-7";
    t.seat = 12;
    t.name = "Mèo Béo 🐱";
    t.flag = "gb-sct";
    t.outfit = {"03", "00", "11", "07", "00", "02"};
    t.expiresAt = kNow + 60;
    return t;
}

std::string Sealed(const MatchTicket& t, char keyFill = 'k') {
    return *SealTicket(Key(keyFill), t);
}

TEST(TicketVerifierTest, AdmitsASoundTicketWithEveryField) {
    TicketVerifier verifier(Key('k'), 120);
    const TicketCheck check = verifier.Verify(Sealed(Ticket()), kNow);
    ASSERT_EQ(check.verdict, TicketVerdict::Admitted);
    const MatchTicket& t = check.ticket;
    EXPECT_EQ(t.ticketId, "t-1");
    EXPECT_EQ(t.uid, "uid-42");
    EXPECT_EQ(t.matchId, "m-7");
    EXPECT_EQ(t.seat, 12);
    EXPECT_EQ(t.name, "Mèo Béo 🐱");
    EXPECT_EQ(t.flag, "gb-sct");
    EXPECT_EQ(t.outfit, Ticket().outfit);
    EXPECT_EQ(t.expiresAt, kNow + 60);
}

TEST(TicketVerifierTest, RefusesForgedTickets) {
    TicketVerifier verifier(Key('k'), 120);
    std::string flipped = Sealed(Ticket());
    // Picks a letter that differs from whatever stands there, so the text surely changes while its
    // length stays the same.
    flipped[10] = flipped[10] == 'A' ? 'B' : 'A';
    // The same payload signed with a key of the forger's own.
    const std::string otherKey = Sealed(Ticket(), 'x');
    for (const std::string& forged : {flipped, otherKey, std::string("not base64 at all!"), std::string(),
                                      std::string(kMaxSealedTicketChars + 4, 'A')}) {
        EXPECT_EQ(verifier.Verify(forged, kNow).verdict, TicketVerdict::Malformed) << forged;
    }
}

TEST(TicketVerifierTest, RefusesEveryTruncationAndExtension) {
    TicketVerifier verifier(Key('k'), 120);
    const std::string sealed = Sealed(Ticket());
    for (size_t size = 0; size < sealed.size(); ++size) {
        EXPECT_EQ(verifier.Verify(sealed.substr(0, size), kNow).verdict, TicketVerdict::Malformed) << size;
    }
    EXPECT_EQ(verifier.Verify(sealed + "AAAA", kNow).verdict, TicketVerdict::Malformed);
}

TEST(TicketVerifierTest, RefusesExpiredTicketsAndOnesLongerThanAnyIssued) {
    TicketVerifier verifier(Key('k'), 120);
    MatchTicket t = Ticket();
    // The expiry second itself is already too late: a ticket holds only while the time is before
    // expiresAt.
    EXPECT_EQ(verifier.Verify(Sealed(t), t.expiresAt).verdict, TicketVerdict::Expired);
    EXPECT_EQ(verifier.Verify(Sealed(t), t.expiresAt + 3600).verdict, TicketVerdict::Expired);
    // One second past the 120 the verifier was built with, so a correctly sealed ticket that has
    // not run out is still refused.
    t.expiresAt = kNow + 121;
    EXPECT_EQ(verifier.Verify(Sealed(t), kNow).verdict, TicketVerdict::Expired);
    // Refused tickets are not remembered: the sound one is still admitted once.
    EXPECT_EQ(verifier.Verify(Sealed(Ticket()), kNow).verdict, TicketVerdict::Admitted);
}

TEST(TicketVerifierTest, AdmitsEachTicketOnceAndForgetsIdsOnceTheyExpire) {
    TicketVerifier verifier(Key('k'), 120);
    const std::string sealed = Sealed(Ticket("once"));
    EXPECT_EQ(verifier.Verify(sealed, kNow).verdict, TicketVerdict::Admitted);
    EXPECT_EQ(verifier.Verify(sealed, kNow + 1).verdict, TicketVerdict::Reused);
    // The same id re-sealed with other fields is still the same ticket.
    MatchTicket renamed = Ticket("once");
    renamed.seat = 3;
    EXPECT_EQ(verifier.Verify(Sealed(renamed), kNow + 2).verdict, TicketVerdict::Reused);

    EXPECT_EQ(verifier.Verify(Sealed(Ticket("other")), kNow + 3).verdict, TicketVerdict::Admitted);
    // Two ids, "once" and "other"; the Reused attempts added nothing.
    EXPECT_EQ(verifier.RememberedTickets(), 2u);
    MatchTicket later = Ticket("later");
    later.expiresAt = kNow + 100;
    // At kNow + 61 both earlier tickets, which ran out at kNow + 60, are dropped, leaving just
    // "later".
    EXPECT_EQ(verifier.Verify(Sealed(later), kNow + 61).verdict, TicketVerdict::Admitted);
    EXPECT_EQ(verifier.RememberedTickets(), 1u);
}

TEST(TicketVerifierTest, KeysAndFieldsHaveBounds) {
    EXPECT_FALSE(TicketKey::FromSecret(""));
    EXPECT_FALSE(TicketKey::FromSecret(std::string(TicketKey::kMinBytes - 1, 'k')));
    MatchTicket t = Ticket();
    t.name = std::string(kMaxTicketTextBytes + 1, 'n');
    EXPECT_FALSE(SealTicket(Key('k'), t));
    // Starts from a sound ticket again, so the refusal below comes from the outfit and not from
    // the long name.
    t = Ticket();
    t.outfit.assign(kMaxTicketOutfitItems + 1, "00");
    EXPECT_FALSE(SealTicket(Key('k'), t));
}

}  // namespace
}  // namespace bumpfall
