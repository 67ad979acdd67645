#include "TokenCrypto.h"
#include "server/ServerTest.h"

#include <cctype>

namespace bumpfall::server::test {
namespace {

using nlohmann::json;

std::string QueryEncode(const std::string& text) {
    constexpr std::string_view kHex = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte)) {
            out.push_back(c);
        } else {
            out += {'%', kHex[byte >> 4], kHex[byte & 0xF]};
        }
    }
    return out;
}

// The development issuer takes no storage: one engine is enough.
class DevIssuerTest : public ::testing::Test {
protected:
    void SetUp() override {
        server = std::make_unique<ServerProcess>(database.Url(), std::vector<std::string>{"--dev-issuer"});
    }

    Reply Authorize(const std::string& redirect, const std::string& extra = "") const {
        return server->Send("GET",
                            "/dev/authorize?client_id=bumpfall-dev&response_type=code&code_challenge=abc"
                            "&code_challenge_method=S256&redirect_uri=" +
                                QueryEncode(redirect) + extra);
    }

    TestDatabase database{Backend::Sqlite};
    std::unique_ptr<ServerProcess> server;
};

TEST_F(DevIssuerTest, RedirectsGoOnlyToLoopbackUrisThatParse) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"http://127.0.0.1:5555/callback", true},
        {"http://[::1]:5555/cb", true},
        {"http://localhost:5555/cb?from=desktop&x=1", true},
        {"http://127.0.0.1:65535", true},
        {"http://127.0.0.1:1@other.host/cb", false},  // user info "127.0.0.1:1", host other.host
        {"http://user@127.0.0.1:5555/cb", false},
        {"http://127.0.0.1:5555@other.host/", false},
        {"http://127.0.0.1:5555\\@other.host/", false},
        {"http://127.0.0.1.other.host:5555/cb", false},
        {"http://localhost.other.host:5555/cb", false},
        {"https://127.0.0.1:5555/cb", false},
        {"javascript:alert(1)//127.0.0.1:5555", false},
        {"http://127.0.0.1/cb", false},  // no port
        {"http://127.0.0.1:0/cb", false},
        {"http://127.0.0.1:65536/cb", false},
        {"http://127.0.0.1:5555/cb\r\nSet-Cookie: a=b", false},
        {"http://127.0.0.1:5555/cb\n", false},
        {"http://127.0.0.1:5555/a b", false},
        {"http://127.0.0.1:5555/cb#fragment", false},
        {"http://127.0.0.1:5555/%zz", false},
        {"http://127.0.0.1:5555/%4", false},
        {"", false},
    };
    for (const auto& [redirect, allowed] : cases) {
        const Reply reply = Authorize(redirect);
        if (allowed) {
            EXPECT_EQ(reply.status, 302) << redirect << ": " << reply.text;
            EXPECT_EQ(reply.location.rfind(redirect, 0), 0u) << reply.location;
        } else {
            EXPECT_EQ(reply.status, 400) << redirect << ": " << reply.text;
            EXPECT_EQ(reply.body.value("error", ""), "invalid_request") << redirect;
            EXPECT_EQ(reply.location, "") << redirect;
        }
    }
    // The test account's name is a plain word.
    for (const char* hint : {"", "two%20words", "a%0Ab", "%FF"}) {
        EXPECT_EQ(Authorize("http://127.0.0.1:5555/cb", std::string("&login_hint=") + hint).status, 400)
            << hint;
    }
}

TEST_F(DevIssuerTest, IdTokenLifetimesAreBounded) {
    const std::vector<std::pair<json, int>> cases = {
        {1, 200},     {86400, 200},     {0, 400},          {-1, 400},  {-3600, 400},
        {86401, 400}, {INT64_MAX, 400}, {UINT64_MAX, 400}, {1.5, 400}, {"60", 400},
    };
    for (const auto& [expiresIn, status] : cases) {
        const Reply reply =
            server->SendJson("POST", "/dev/id-token", {{"sub", "tester"}, {"expiresIn", expiresIn}});
        EXPECT_EQ(reply.status, status) << expiresIn;
        if (reply.status == 200) {
            const std::string token = reply.body["idToken"];
            const size_t first = token.find('.');
            const json claims = json::parse(
                *Base64UrlDecode(token.substr(first + 1, token.find('.', first + 1) - first - 1)));
            EXPECT_EQ(claims["exp"].get<int64_t>() - claims["iat"].get<int64_t>(), expiresIn.get<int64_t>());
        }
    }
}

TEST(DevIssuerStartTest, RefusesToListenBeyondLoopback) {
    const TestDatabase database(Backend::Sqlite);
    for (const char* host : {"0.0.0.0", "::"}) {
        try {
            ServerProcess server(database.Url(), {"--dev-issuer", "--host", host});
            ADD_FAILURE() << "started on " << host;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("--dev-issuer only listens on a loopback address"),
                      std::string::npos)
                << e.what();
        }
    }
    // Any address of 127.0.0.0/8 is this machine's.
    EXPECT_NO_THROW(ServerProcess(database.Url(), {"--dev-issuer", "--host", "127.0.0.2"}));
}

}  // namespace
}  // namespace bumpfall::server::test
