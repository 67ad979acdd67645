/*
 * Checks on the store itself, with no server process, that an access token stops being found once
 * its session ends by sign-out, rotation, reuse of a spent refresh token or expiry. Every case
 * gets its own account and session in one shared store, looks the token up, runs its end step and
 * looks it up again.
 */
#include "server/ServerTest.h"

#include "Store.h"

#include <functional>

namespace bumpfall::server::test {
namespace {

class SessionEndTest : public ServerTest {};

// The hash fields get plain readable text, as the store is only asked to match them. The values
// are positional and have to follow the field order of SessionRecord.
SessionRecord SessionFor(const std::string& uid, const std::string& name, int64_t now) {
    return {uid, "family-" + name, "access-" + name, "refresh-" + name, now, now + 3600, now + 86400};
}

// The store's token check is asked before and after each change, so a grant it keeps from the
// first answer must not outlive the session.
TEST_P(SessionEndTest, AnAccessTokenInUseStopsWorkingOnceItsSessionEnds) {
    constexpr int64_t kNow = 1700000000;
    struct Case {
        const char* what;
        std::function<void(Store&, const SessionRecord&)> end;
    } const cases[] = {
        {"signed out", [](Store& s, const SessionRecord& r) { s.DeleteSession(r.accessHash); }},
        {"rotated",
         [](Store& s, const SessionRecord& r) {
             SessionRecord next = SessionFor(r.uid, "next-" + r.accessHash, kNow);
             // A failed ASSERT returns from this lambda only; the final lookup in the test body
             // still runs.
             ASSERT_EQ(s.RotateSession(r.refreshHash, next, "salt", kNow, 0).outcome,
                       Rotation::Outcome::Rotated);
             EXPECT_TRUE(s.FindAccess(next.accessHash)) << "the successor works";
         }},
        {"family ended by a reuse",
         [](Store& s, const SessionRecord& r) {
             // This record names a family of its own, yet it is expected to end with the old
             // session, so the test relies on RotateSession tying a successor to the session it
             // replaces.
             const SessionRecord next = SessionFor(r.uid, "next-" + r.accessHash, kNow);
             ASSERT_EQ(s.RotateSession(r.refreshHash, next, "salt", kNow, 0).outcome,
                       Rotation::Outcome::Rotated);
             ASSERT_TRUE(s.FindAccess(next.accessHash));
             const SessionRecord again = SessionFor(r.uid, "again-" + r.accessHash, kNow);
             // The rotation above already spent this refresh hash, so a second use has to come
             // back as Reused.
             ASSERT_EQ(s.RotateSession(r.refreshHash, again, "salt", kNow, 0).outcome,
                       Rotation::Outcome::Reused);
             EXPECT_FALSE(s.FindAccess(next.accessHash)) << "the successor ends with its family";
         }},
        {"expired and removed",
         [](Store& s, const SessionRecord& r) {
             // Passes the session's refresh expiry itself, so the boundary is tested: the session
             // has to be gone at that very value.
             s.RemoveStale({r.refreshExpiresAt, 0, 0});
         }},
    };
    const auto store = OpenStore(database->Url(), "normal", 1);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A uid per case, such as uid0 with access-uid0, keeps the cases apart in the shared
        // store.
        const std::string uid = "uid" + std::to_string(n++);
        store->CreateAccount(uid, kNow);
        const SessionRecord session = SessionFor(uid, uid, kNow);
        store->InsertSession(session);
        const auto grant = store->FindAccess(session.accessHash);
        ASSERT_TRUE(grant);
        EXPECT_EQ(grant->uid, uid);
        c.end(*store, session);
        EXPECT_FALSE(store->FindAccess(session.accessHash));
    }
}

BUMPFALL_ON_BOTH_BACKENDS(SessionEndTest);

}  // namespace
}  // namespace bumpfall::server::test
