/*
 * Checks how the server finds the end of a request and what it does with bytes that follow a
 * refused one. Raw connections send hand-written requests with another request right behind or
 * inside them, and the number of answers shows whether the server stayed in step. The first two
 * tests use tables run by ExpectExchange, and the third hides a valid write in the body of refused
 * requests. The last covers which X-Forwarded-For entry counts as the client.
 */
#include "server/RawConnection.h"
#include "server/ServerTest.h"

namespace bumpfall::server::test {
namespace {

using namespace std::chrono_literals;

// Sent right behind each case on the same connection: answered only when the case left the
// connection in step.
const std::string kNext = "GET /v1/geo/country HTTP/1.1\r\nHost: t\r\n\r\n";

struct Exchange {
    const char* what;
    std::string request;
    // The status expected for `request` itself; the answer to `kNext` is only counted.
    int status;
    bool closes;  // the connection ends after the answer, so `kNext` is never read
};

void ExpectExchange(int port, const Exchange& e) {
    RawConnection connection(port);
    connection.Send(e.request + kNext);
    // When the server should close, a count of 0 reads until it does or 3 seconds pass, so an
    // unwanted second answer is caught too. Otherwise reading stops once two whole answers are in.
    const std::string answers = connection.Receive(3s, e.closes ? 0 : 2);
    EXPECT_EQ(FirstStatus(answers), e.status) << e.what << ":\n" << answers;
    // Interim answers are left out of the count, so a 100 Continue does not disturb the expected
    // two.
    EXPECT_EQ(CountAnswers(answers), e.closes ? 1 : 2) << e.what << ":\n" << answers;
    EXPECT_EQ(connection.Closed(), e.closes) << e.what;
}

// Each line in `headers` brings its own line end, and the one added here makes the blank line. No
// length is worked out, so a case can state one that does not fit its body.
std::string Post(const std::string& headers, const std::string& body = "") {
    return "POST /v1/auth/anonymous HTTP/1.1\r\nHost: t\r\n" + headers + "\r\n" + body;
}

// Writes each chunk as its size in hexadecimal, that many spaces and a line end, then the closing
// zero chunk. With 20 chunks of 100 bytes each size line reads "64" and the payload is 2000 bytes.
std::string Chunked(size_t chunks, size_t chunkBytes) {
    std::string body;
    for (size_t i = 0; i < chunks; ++i) {
        char size[16];
        std::snprintf(size, sizeof size, "%zx\r\n", chunkBytes);
        body += size + std::string(chunkBytes, ' ') + "\r\n";
    }
    return body + "0\r\n\r\n";
}

TEST(RequestFramingTest, BodiesAreBoundedHoweverTheyAreSent) {
    TestDatabase database(Backend::Sqlite);
    // A low limit of 1024 bytes keeps the cases small.
    ServerProcess server(database.Url(), {"--max-body-bytes", "1024"});
    // The 20 chunks are each far below 1024 bytes and only their sum of 2000 passes it, so the
    // server has to add up as it reads. Two other cases must be refused on the announced size
    // alone, because the bytes they promise never come.
    const std::vector<Exchange> cases = {
        {"chunked within the limit", Post("Transfer-Encoding: chunked\r\n", "2\r\n{}\r\n0\r\n\r\n"), 200,
         false},
        {"chunked over the limit", Post("Transfer-Encoding: chunked\r\n", Chunked(20, 100)), 413, true},
        {"one chunk claiming 4 GiB", Post("Transfer-Encoding: chunked\r\n", "ffffffff\r\n{}"), 413, true},
        {"length over the limit, body held back", Post("Content-Length: 2000\r\n"), 413, true},
        {"gzip", Post("Content-Encoding: gzip\r\nContent-Length: 4\r\n", "\x1f\x8b\x08\x00"), 415, true},
        {"deflate on chunks",
         Post("Content-Encoding: deflate\r\nTransfer-Encoding: chunked\r\n", Chunked(1, 4)), 415, true},
        {"gzip on a second encoding line",
         Post("Content-Encoding: identity\r\nContent-Encoding: gzip\r\nContent-Length: 2\r\n", "{}"), 415,
         true},
        {"identity encoding", Post("Content-Encoding: identity\r\nContent-Length: 2\r\n", "{}"), 200, false},
        {"head over its limit", Post("X-Pad: " + std::string(20000, 'a') + "\r\nContent-Length: 2\r\n", "{}"),
         431, true},
        {"waits for 100-continue", Post("Expect: 100-continue\r\nContent-Length: 2\r\n", "{}"), 200, false},
    };
    for (const Exchange& e : cases) {
        ExpectExchange(server.Port(), e);
    }
}

TEST(RequestFramingTest, AmbiguousFramingIsRefusedAndEndsTheConnection) {
    TestDatabase database(Backend::Sqlite);
    ServerProcess server(database.Url());
    // Every refused case has to close, or `kNext` might be read from the wrong place. Agreement
    // between the fields does not help: two equal lengths are refused, and so is a length of 5
    // beside a chunked body whose zero chunk is exactly 5 bytes long. The last case is the one
    // accepted, as coding names ignore case.
    const std::vector<Exchange> cases = {
        {"two equal lengths", Post("Content-Length: 2\r\nContent-Length: 2\r\n", "{}"), 400, true},
        {"two different lengths", Post("Content-Length: 2\r\nContent-Length: 40\r\n", "{}"), 400, true},
        {"a list of lengths", Post("Content-Length: 2, 2\r\n", "{}"), 400, true},
        {"a negative length", Post("Content-Length: -1\r\n", "{}"), 400, true},
        {"length then chunked", Post("Content-Length: 5\r\nTransfer-Encoding: chunked\r\n", "0\r\n\r\n"), 400,
         true},
        {"chunked then length", Post("Transfer-Encoding: chunked\r\nContent-Length: 5\r\n", "0\r\n\r\n"), 400,
         true},
        {"chunked twice", Post("Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n", "0\r\n\r\n"),
         400, true},
        {"chunked after another coding", Post("Transfer-Encoding: gzip, chunked\r\n", "0\r\n\r\n"), 400,
         true},
        {"a coding that is not chunked", Post("Transfer-Encoding: identity\r\n", "{}"), 400, true},
        {"a malformed chunk size", Post("Transfer-Encoding: chunked\r\n", "zz\r\n{}\r\n0\r\n\r\n"), 400,
         true},
        {"chunked on a folded line", Post("Transfer-Encoding:\r\n chunked\r\n", "2\r\n{}\r\n0\r\n\r\n"), 400,
         true},
        {"a length on a folded line", Post("Content-Length:\r\n\t2\r\n", "{}"), 400, true},
        {"another field folded", Post("X-Note: a\r\n b\r\nContent-Length: 2\r\n", "{}"), 400, true},
        {"chunked in HTTP/1.0",
         "POST /v1/auth/anonymous HTTP/1.0\r\nConnection: keep-alive\r\nTransfer-Encoding: chunked\r\n\r\n"
         "2\r\n{}\r\n0\r\n\r\n",
         400, true},
        {"a malformed request line", "GET /healthz HTTP/9\r\n\r\n", 400, true},
        {"chunked in capitals is one coding", Post("Transfer-Encoding: CHUNKED\r\n", "2\r\n{}\r\n0\r\n\r\n"),
         200, false},
    };
    for (const Exchange& e : cases) {
        ExpectExchange(server.Port(), e);
    }
}

class EarlyRefusalTest : public ServerTest {};

// A refused request's body is either read as its body or the connection ends: when the body is
// itself a request, that request never runs.
TEST_P(EarlyRefusalTest, TheBodyOfARefusedRequestIsNeverRun) {
    // One request per minute with a burst of one: the GET below uses it up, so the later PATCH by
    // the same account gets 429.
    const auto server = StartServer({"--account-per-minute", "1", "--account-burst", "1"});
    const Account spent = server->SignInAnonymous();
    ASSERT_EQ(server->Send("GET", "/v1/auth/me", "", spent.accessToken).status, 200);

    struct Case {
        const char* what;
        // Ends after its last header line; the loop adds Content-Length, the blank line and the
        // body.
        std::string head;  // the body follows
        int status;
    };
    const std::vector<Case> cases = {
        {"no token (401)", "POST /v1/analytics/events HTTP/1.1\r\nHost: t\r\n", 401},
        {"account over its rate (429)",
         "PATCH /v1/db/userdata/" + spent.uid + " HTTP/1.1\r\nHost: t\r\nAuthorization: Bearer " +
             spent.accessToken + "\r\n",
         429},
        {"unknown route (404)", "POST /v1/nowhere HTTP/1.1\r\nHost: t\r\n", 404},
        {"body over the limit (413)", "POST /v1/auth/anonymous HTTP/1.1\r\nHost: t\r\n", 413},
    };
    for (const Case& c : cases) {
        // A new account for each case, so a profile found at the end can only come from this case.
        const Account victim = server->SignInAnonymous();
        const std::string change = R"({"username":"Smuggled"})";
        // A complete write with the victim's own valid token: if the server ever read these bytes
        // as a request, it would succeed and leave a profile behind.
        const std::string smuggled =
            "PUT /v1/db/userdata/" + victim.uid + " HTTP/1.1\r\nHost: t\r\nAuthorization: Bearer " +
            victim.accessToken +
            "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(change.size()) +
            "\r\n\r\n" + change;
        // The padding goes behind the inner request, which therefore stands first in the body,
        // right where reading would go on after the refused head.
        const std::string body = c.status == 413 ? smuggled + std::string(70000, ' ') : smuggled;
        RawConnection connection(server->Port());
        connection.Send(c.head + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
        // No count is given, so this waits until the server closes or the full 1.5 seconds pass,
        // leaving time for a second answer to appear.
        const std::string answers = connection.Receive(1500ms);
        EXPECT_EQ(FirstStatus(answers), c.status) << c.what;
        EXPECT_EQ(CountAnswers(answers), 1) << c.what << ":\n" << answers;
        // Counting answers is not enough, since a write could run without its answer arriving; the
        // stored profile settles it.
        EXPECT_TRUE(
            server->Send("GET", "/v1/db/userdata/" + victim.uid, "", victim.accessToken).body.is_null())
            << c.what << ": the smuggled write ran";
    }
}

BUMPFALL_ON_BOTH_BACKENDS(EarlyRefusalTest);

// Each entry becomes a header line of its own, which lets a case spread addresses over several
// lines. "Connection: close" asks the server to hang up, so AnswerFrom need not sit out its 3
// seconds.
std::string LineRequest(const std::vector<std::string>& forwardedFor) {
    std::string request = "GET /line/?fields=countryCode HTTP/1.1\r\nHost: t\r\n";
    for (const std::string& line : forwardedFor) {
        request += "X-Forwarded-For: " + line + "\r\n";
    }
    return request + "Connection: close\r\n\r\n";
}

// Gives 0 when no final answer came, which no case expects.
int AnswerFrom(int port, const std::string& source, const std::string& request) {
    RawConnection connection(port, source);
    connection.Send(request);
    return FirstStatus(connection.Receive(3s));
}

// The proxy appends the peer it saw to the last line; every earlier entry, on any line, comes from
// the client. Only a loopback client gets a country from /line/.
TEST(ForwardedForTest, TheEntryTheProxyAddedIsTheClientOverAllLines) {
    TestDatabase database(Backend::Sqlite);
    // The burst of 2 is counted per client address and refills by one a minute, so the third quick
    // request from one client is refused.
    ServerProcess server(database.Url(), {"--trusted-proxy", "127.0.0.1", "--address-per-minute", "1",
                                          "--address-burst", "2"});
    struct Case {
        const char* what;
        std::string peer;
        std::vector<std::string> lines;
        int status;
    };
    // Here 200 means the server took the client for a loopback one, and 503 that it did not. The
    // clients all differ, so no case uses up another's burst. In the last case the peer is not the
    // trusted proxy, so its header is ignored and its own loopback address counts.
    const std::vector<Case> cases = {
        {"one line, a loopback client", "127.0.0.1", {"203.0.113.7, 127.0.0.5"}, 200},
        {"a loopback claim on a line of its own", "127.0.0.1", {"127.0.0.1", "203.0.113.8"}, 503},
        {"loopback claims in a list on the first line", "127.0.0.1", {"127.0.0.1, ::1", "203.0.113.9"}, 503},
        {"three lines, the last a loopback client",
         "127.0.0.1",
         {"203.0.113.10", "198.51.100.2", "127.0.0.6"},
         200},
        {"a peer that is not the proxy is itself", "127.0.3.1", {"203.0.113.11"}, 200},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AnswerFrom(server.Port(), c.peer, LineRequest(c.lines)), c.status) << c.what;
    }
    // Changing the client's own entries does not give a fresh rate bucket.
    for (int i = 0; i < 2; ++i) {
        // These two requests differ only in the client's own entry and share the last one. The 503
        // shows that they passed the rate limit, using up the burst of 2.
        EXPECT_EQ(AnswerFrom(server.Port(), "127.0.0.1",
                             LineRequest({"10.0.0." + std::to_string(i), "203.0.113.50"})),
                  503);
    }
    // A third invented first entry, yet the same client by its last line, so its empty bucket
    // answers 429 before the country lookup can answer 503.
    EXPECT_EQ(AnswerFrom(server.Port(), "127.0.0.1", LineRequest({"10.0.0.99", "203.0.113.50"})), 429);
}

}  // namespace
}  // namespace bumpfall::server::test
