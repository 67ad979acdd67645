/*
 * Drives matchmaking from outside, through its HTTP routes: accounts sign in and join, while
 * ArenaClient plays the arena, whose heartbeat has to come before a join can succeed. The
 * parameterized tests start a server with both keys and shrink seat count, search time or arena
 * lifetime by flags, so that filling and expiry happen within seconds. The last test puts two
 * server processes on one PostgreSQL database and joins from eight threads. Steps within a test
 * build on each other: seat numbers and match ids depend on who joined or cancelled before.
 */
#include "TicketVerifier.h"
#include "server/ServerTest.h"

#include <chrono>
#include <ctime>
#include <map>
#include <set>
#include <thread>

namespace bumpfall::server::test {
namespace {

using nlohmann::json;

// Used on both sides: the server gets it under BUMPFALL_TICKET_KEY and the first test verifies a
// ticket with it, so both must read the same constant.
const std::string kTicketKey = "ticket-key-for-the-matchmaking-tests-0123456789";
const std::string kArenaKey = "arena-key-for-the-matchmaking-tests-0123456789";
// A server started without these answers every join in this suite's check with
// matchmaking_unavailable.
const std::vector<std::pair<std::string, std::string>> kKeys = {{"BUMPFALL_TICKET_KEY", kTicketKey},
                                                                {"BUMPFALL_ARENA_KEY", kArenaKey}};
// The name is not ASCII and the outfit entries have leading zeros; the first test compares both
// with the ticket, so any re-encoding or number conversion on the way would show.
const json kFighter = {{"name", "Mèo Mập"}, {"flag", "vn"}, {"outfit", {"03", "00", "11", "07", "00", "02"}}};

// Every caller sends the same fighter, so the access token alone tells one player from another.
Reply Join(const ServerProcess& server, const Account& a) {
    return server.SendJson("POST", "/v1/match/join", kFighter, a.accessToken);
}

// Expiry needs real time to pass: the tests steer the server by flags and requests and have no
// hold on its clock.
void Pause(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// An arena as the server sees it: its heartbeat and its report.
struct ArenaClient {
    // A reference, so the server process has to outlive the client. The temporaries built below
    // live for one statement only.
    const ServerProcess& server;
    std::string id;
    // Counts matches, not people: with 1, a second person can still join the open match, but no
    // second match is offered.
    int capacity = 4;

    // Serves as both set-up and query: it makes the arena known or keeps it alive, and the answer
    // lists the matches it is to host. The address is built from the id, so a test can tell from a
    // join's answer which arena was picked.
    Reply Beat() const {
        return server.SendJson("POST", "/v1/arena/heartbeat",
                               {{"arenaId", id}, {"address", id + ".example:7777"}, {"capacity", capacity}},
                               kArenaKey);
    }
    // The arena key alone is not enough: the server also matches `arenaId` against the match's
    // host, and answers unknown_match to another arena.
    Reply Report(const std::string& matchId, const json& seats) const {
        return server.SendJson("POST", "/v1/arena/result",
                               {{"arenaId", id}, {"matchId", matchId}, {"seats", seats}}, kArenaKey);
    }
};

class MatchmakingTest : public ServerTest {
protected:
    std::unique_ptr<ServerProcess> StartMatchServer(std::vector<std::string> args = {}) {
        // Zero does not block sign-ups: the test about sharing a match creates seven accounts on
        // one such server.
        args.insert(args.end(), {"--signups-per-hour", "0"});
        return StartServer(args, kKeys);
    }
};

TEST_P(MatchmakingTest, JoinAnswersTheArenaAndASignedTicketAndCancelGivesTheSeatUp) {
    const auto server = StartMatchServer();
    const Account a = server->SignInAnonymous();
    // Has to run before the first heartbeat, while the server knows no arena at all.
    EXPECT_EQ(Join(*server, a).body["error"], "no_arena");

    const ArenaClient arena{*server, "arena-1"};
    ASSERT_EQ(arena.Beat().status, 200);
    const Reply joined = Join(*server, a);
    ASSERT_EQ(joined.status, 200) << joined.text;
    EXPECT_EQ(joined.body["arena"], "arena-1.example:7777");
    EXPECT_EQ(joined.body["seat"], 0);
    // The default match size, since this server gets no --match-seats. The group sizes in the
    // two-process test rest on the same number.
    EXPECT_EQ(joined.body["seats"], 13);
    // A lower bound instead of an exact value, because part of the search time may already have
    // run when the answer is made.
    EXPECT_GT(joined.body["startsInMs"].get<int64_t>(), 3000);

    // The check needs the shared key and the current time but no request to the server; the fields
    // compared below all come out of the ticket itself.
    TicketVerifier verifier(*TicketKey::FromSecret(kTicketKey), 60);
    const TicketCheck check = verifier.Verify(joined.body["ticket"].get<std::string>(), std::time(nullptr));
    ASSERT_EQ(check.verdict, TicketVerdict::Admitted);
    EXPECT_EQ(check.ticket.uid, a.uid);
    EXPECT_EQ(check.ticket.matchId, joined.body["matchId"]);
    EXPECT_EQ(check.ticket.seat, 0);
    EXPECT_EQ(check.ticket.name, "Mèo Mập");
    EXPECT_EQ(check.ticket.flag, "vn");
    EXPECT_EQ(check.ticket.outfit, kFighter["outfit"].get<std::vector<std::string>>());

    // The arena learns who holds which seat, and with which ticket.
    const json roster = arena.Beat().body["matches"];
    ASSERT_EQ(roster.size(), 1u);
    EXPECT_EQ(roster[0]["matchId"], joined.body["matchId"]);
    // Comparing the whole array also shows that the twelve seats without a person are left out of
    // the roster.
    EXPECT_EQ(roster[0]["people"],
              json::array({{{"seat", 0}, {"uid", a.uid}, {"ticketId", check.ticket.ticketId}}}));

    // Joining again while searching is the same seat.
    EXPECT_EQ(Join(*server, a).body["matchId"], joined.body["matchId"]);

    ASSERT_EQ(server->SendJson("POST", "/v1/match/cancel", json::object(), a.accessToken).status, 200);
    // Cancelling is not idempotent: once the seat is given up, a repeat is refused.
    EXPECT_EQ(server->SendJson("POST", "/v1/match/cancel", json::object(), a.accessToken).body["error"],
              "not_searching");
    EXPECT_EQ(arena.Beat().body["matches"], json::array());
    // The match nobody searches in is gone; the next join makes a new one.
    EXPECT_NE(Join(*server, a).body["matchId"], joined.body["matchId"]);
}

TEST_P(MatchmakingTest, RoutesRefuseBadCallers) {
    const auto server = StartMatchServer();
    const Account a = server->SignInAnonymous();
    // With an arena alive, none of the refusals below can be a plain no_arena.
    ASSERT_EQ(ArenaClient({*server, "arena-1"}).Beat().status, 200);
    EXPECT_EQ(server->SendJson("POST", "/v1/match/join", kFighter).status, 401);
    // The right key with one character added, so a comparison that stopped at the key's own length
    // would let it through.
    EXPECT_EQ(server
                  ->SendJson("POST", "/v1/arena/heartbeat",
                             {{"arenaId", "x"}, {"address", "x:1"}, {"capacity", 1}}, kArenaKey + "x")
                  .body["error"],
              "unauthenticated");
    // A valid player token is no arena credential.
    EXPECT_EQ(server
                  ->SendJson("POST", "/v1/arena/heartbeat",
                             {{"arenaId", "x"}, {"address", "x:1"}, {"capacity", 1}}, a.accessToken)
                  .status,
              401);
    // The flaws are an empty name, a flag with capitals and a mark, an empty outfit, an outfit
    // entry with a space, and an extra seat field. The last one keeps a player from naming a seat
    // of their own.
    for (const json& fighter : {json({{"name", ""}, {"flag", "vn"}, {"outfit", {"00"}}}),
                                json({{"name", "ok"}, {"flag", "VN!"}, {"outfit", {"00"}}}),
                                json({{"name", "ok"}, {"flag", ""}, {"outfit", json::array()}}),
                                json({{"name", "ok"}, {"flag", ""}, {"outfit", {"a b"}}}),
                                json({{"name", "ok"}, {"flag", ""}, {"outfit", {"00"}}, {"seat", 1}})}) {
        EXPECT_EQ(server->SendJson("POST", "/v1/match/join", fighter, a.accessToken).body["error"],
                  "invalid_value")
            << fighter;
    }

    // Without the keys there are no online matches.
    TestDatabase otherDatabase(GetParam());
    // Built directly and not through StartMatchServer, which would pass the keys.
    const ServerProcess closed(otherDatabase.Url());
    EXPECT_EQ(closed.SendJson("POST", "/v1/match/join", kFighter, closed.SignInAnonymous().accessToken)
                  .body["error"],
              "matchmaking_unavailable");
}

TEST_P(MatchmakingTest, PeopleWhoSearchWithinOneWaitShareAMatchThatStartsWhenFullOrWhenTheWaitEnds) {
    // Three seats let five people fill one match and open a second. The 1.5 seconds must outlast
    // all the joins up to `again`, yet be short enough to sleep through.
    const auto server = StartMatchServer({"--match-seats", "3", "--match-search-seconds", "1.5"});
    // The default capacity of 4 is enough for the three matches this test opens on its single
    // arena.
    ASSERT_EQ(ArenaClient({*server, "arena-1"}).Beat().status, 200);
    std::vector<Reply> joins;
    std::vector<Account> people;
    for (int i = 0; i < 5; ++i) {
        people.push_back(server->SignInAnonymous());
        joins.push_back(Join(*server, people.back()));
        ASSERT_EQ(joins.back().status, 200) << joins.back().text;
    }
    // Three seats fill the first match, which starts at once; the next two share a second.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(joins[i].body["matchId"], joins[0].body["matchId"]);
        EXPECT_EQ(joins[i].body["seat"], i);
    }
    EXPECT_EQ(joins[2].body["startsInMs"], 0);
    // Starting ends the right to cancel, even for the person who joined first.
    EXPECT_EQ(
        server->SendJson("POST", "/v1/match/cancel", json::object(), people[0].accessToken).body["error"],
        "match_started");
    EXPECT_NE(joins[3].body["matchId"], joins[0].body["matchId"]);
    EXPECT_EQ(joins[4].body["matchId"], joins[3].body["matchId"]);
    EXPECT_EQ(joins[4].body["seat"], 1);

    // A cancelled seat is taken again by the next person within the wait.
    ASSERT_EQ(server->SendJson("POST", "/v1/match/cancel", json::object(), people[3].accessToken).status,
              200);
    const Reply again = Join(*server, server->SignInAnonymous());
    EXPECT_EQ(again.body["matchId"], joins[3].body["matchId"]);
    // Person 3 gave up seat 0 while person 4 kept seat 1, so the match lived on. The newcomer gets
    // the freed seat 0, not seat 2, which nobody has held yet.
    EXPECT_EQ(again.body["seat"], 0);

    // Once the wait since the match's first person has passed, it starts with bots; a new person
    // searches in a new match.
    Pause(1.6);
    EXPECT_EQ(
        server->SendJson("POST", "/v1/match/cancel", json::object(), people[4].accessToken).body["error"],
        "match_started");
    EXPECT_NE(Join(*server, server->SignInAnonymous()).body["matchId"], joins[3].body["matchId"]);
}

TEST_P(MatchmakingTest, ADeadArenaIsNotOffered) {
    const auto server = StartMatchServer({"--arena-dead-seconds", "1"});
    const ArenaClient dying{*server, "arena-dying"};
    const ArenaClient alive{*server, "arena-alive", 1};
    // Only this arena has sent a heartbeat so far; `alive` is unknown to the server until its own
    // Beat, so the first join can land nowhere else.
    ASSERT_EQ(dying.Beat().status, 200);
    const Reply first = Join(*server, server->SignInAnonymous());
    ASSERT_EQ(first.body["arena"], "arena-dying.example:7777");

    // Longer than the one second after which a silent arena counts as dead.
    Pause(1.2);
    // Its search is not offered either, and nothing else is alive.
    EXPECT_EQ(Join(*server, server->SignInAnonymous()).body["error"], "no_arena");
    // The next two joins have to follow within a second of this beat, or this arena would count as
    // dead too.
    ASSERT_EQ(alive.Beat().status, 200);
    const Reply moved = Join(*server, server->SignInAnonymous());
    EXPECT_EQ(moved.body["arena"], "arena-alive.example:7777");
    EXPECT_NE(moved.body["matchId"], first.body["matchId"]);

    // Once it hosts as many matches as it has room for, it is offered no new one.
    EXPECT_EQ(Join(*server, server->SignInAnonymous()).body["matchId"], moved.body["matchId"]);
    TestDatabase otherDatabase(GetParam());
    // With one seat per match, the first join fills and starts its match. The second person would
    // need a new match, and the started one still takes up the arena's only room.
    const ServerProcess full(otherDatabase.Url(), {"--signups-per-hour", "0", "--match-seats", "1"}, kKeys);
    ASSERT_EQ(ArenaClient({full, "arena-small", 1}).Beat().status, 200);
    EXPECT_EQ(Join(full, full.SignInAnonymous()).status, 200);
    EXPECT_EQ(Join(full, full.SignInAnonymous()).body["error"], "no_arena");
}

TEST_P(MatchmakingTest, TheArenaReportsTheResultAndTheServerKeepsIt) {
    // Two people join a match of three, so seat 2 stays without a person and appears in the record
    // with a null uid.
    const auto server = StartMatchServer({"--match-seats", "3"});
    const ArenaClient arena{*server, "arena-1"};
    ASSERT_EQ(arena.Beat().status, 200);
    const Account a = server->SignInAnonymous();
    const Account b = server->SignInAnonymous();
    const std::string matchId = Join(*server, a).body["matchId"];
    ASSERT_EQ(Join(*server, b).body["matchId"], matchId);

    const json result = {{{"seat", 0}, {"place", 2}, {"knockouts", 1}},
                         {{"seat", 1}, {"place", 3}, {"knockouts", 0}},
                         {{"seat", 2}, {"place", 1}, {"knockouts", 2}}};
    // In turn: seat 2 is missing; seat 0 comes twice and seat 1 not at all; place 2 is given twice
    // and place 1 to nobody; seat 2 claims three knockouts though it has only two opponents.
    for (const json& bad :
         {json::array({result[0], result[1]}), json::array({result[0], result[0], result[2]}),
          json::array({result[0], result[1], {{"seat", 2}, {"place", 2}, {"knockouts", 0}}}),
          json::array({result[0], result[1], {{"seat", 2}, {"place", 1}, {"knockouts", 3}}})}) {
        EXPECT_EQ(arena.Report(matchId, bad).body["error"], "invalid_value") << bad;
    }
    EXPECT_EQ(ArenaClient({*server, "arena-other"}).Report(matchId, result).body["error"], "unknown_match");

    // Also shows that the refused reports above left the match open for a valid one.
    ASSERT_EQ(arena.Report(matchId, result).status, 200);
    // Even an identical repeat is refused, so a result is taken once.
    EXPECT_EQ(arena.Report(matchId, result).body["error"], "already_reported");
    const Reply record = server->Send("GET", "/v1/match/" + matchId, "", b.accessToken);
    ASSERT_EQ(record.status, 200) << record.text;
    // The record is ordered by place and not by seat: the report listed seats 0, 1, 2 and the
    // answer lists 2, 0, 1.
    EXPECT_EQ(record.body, json({{"matchId", matchId},
                                 {"seats", 3},
                                 {"finished", true},
                                 {"result",
                                  {{{"seat", 2}, {"uid", nullptr}, {"place", 1}, {"knockouts", 2}},
                                   {{"seat", 0}, {"uid", a.uid}, {"place", 2}, {"knockouts", 1}},
                                   {{"seat", 1}, {"uid", b.uid}, {"place", 3}, {"knockouts", 0}}}}}));
    // A reported match holds no room and is no longer the arena's to host.
    EXPECT_EQ(arena.Beat().body["matches"], json::array());
    EXPECT_EQ(server->Send("GET", "/v1/match/nothing", "", b.accessToken).body["error"], "unknown_match");
}

BUMPFALL_ON_BOTH_BACKENDS(MatchmakingTest);

TEST(MatchmakingMultiProcessTest, TwoProcessesOnOneDatabaseNeverSeatOneSeatTwice) {
    if (!TestDatabase::PostgresAvailable()) {
        GTEST_SKIP() << "BUMPFALL_TEST_PG_URL is not set: the PostgreSQL server tests are skipped";
    }
    TestDatabase database(Backend::Postgres);
    // A search of 60 seconds keeps matches from starting by time while the 40 joins run; an early
    // start would leave a match short and change the sizes expected below.
    const std::vector<std::string> args = {"--signups-per-hour", "0", "--match-search-seconds", "60"};
    ServerProcess first(database.Url(), args, kKeys);
    ServerProcess second(database.Url(), args, kKeys);
    // Each arena beats to one process only. A capacity of 100 is far above the number of matches,
    // so room never limits the outcome.
    ASSERT_EQ(ArenaClient({first, "arena-a", 100}).Beat().status, 200);
    ASSERT_EQ(ArenaClient({second, "arena-b", 100}).Beat().status, 200);

    constexpr int kPeople = 40;
    std::vector<Account> people;
    for (int i = 0; i < kPeople; ++i) {
        // Odd accounts sign in on the second process and even ones on the first, and each later
        // joins through the same process.
        people.push_back((i % 2 ? second : first).SignInAnonymous());
    }
    // Sized up front: each thread writes only its own elements and nothing reallocates, so no lock
    // is needed.
    std::vector<Reply> joins(kPeople);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            // Thread 3 takes people 3, 11, 19, 27 and 35. A step of 8 keeps the parity, so four
            // threads press on each process at the same time.
            for (int i = t; i < kPeople; i += 8) {
                joins[i] = Join(i % 2 ? second : first, people[i]);
            }
        });
    }
    // Must come before the first ASSERT below: a failed ASSERT returns from the test, and
    // destroying a thread that is still joinable terminates the program.
    for (std::thread& t : threads) {
        t.join();
    }
    std::set<std::pair<std::string, int>> seats;
    std::set<std::string> tickets;
    std::map<std::string, int> peopleByMatch;
    for (const Reply& join : joins) {
        ASSERT_EQ(join.status, 200) << join.text;
        // The insertion fails when a pair of match and seat was already handed out, by either
        // process.
        EXPECT_TRUE(seats.emplace(join.body["matchId"], join.body["seat"]).second) << join.text;
        EXPECT_TRUE(tickets.insert(join.body["ticket"]).second);
        ++peopleByMatch[join.body["matchId"]];
    }
    // Everyone searched within one wait: the matches fill one after another, 13 seats each.
    EXPECT_EQ(peopleByMatch.size(), 4u);
    // Which match ends up short depends on timing, so only the sizes are compared: 40 people make
    // three full matches of 13 and one of 1.
    std::multiset<int> sizes;
    for (const auto& [match, count] : peopleByMatch) {
        sizes.insert(count);
    }
    EXPECT_EQ(sizes, std::multiset<int>({1, 13, 13, 13}));
}

}  // namespace
}  // namespace bumpfall::server::test
