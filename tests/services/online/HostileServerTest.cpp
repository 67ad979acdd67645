/*
 * Feeds the game answers a proper server would not send, such as cut-off JSON, oversized bodies,
 * wrong types and plain silence, and checks that the local profile, the last board, the session
 * and the default configuration survive them. A stub server inside the test process answers from a
 * table that tests rewrite between requests. The game is stepped until a log line or an event
 * shows that the answer was dealt with; checking any sooner could pass before the bad answer had
 * even arrived.
 */
#include <atomic>
#include <limits>
#include <map>
#include <mutex>

#include "online/GameConfig.h"
#include "online/RemoteConfig.h"
#include "platform/cloud/GoogleSignIn.h"
#include "progression/KeyGame.h"
#include "services/online/OnlineFixture.h"

namespace bumpfall::test {
namespace {

constexpr const char* kOk = R"({"status":"ok"})";
// Breaks off after the colon, so it starts like a proper object and fails only where the value is
// missing.
constexpr const char* kMalformed = "{\"username\": ";

// The padding alone is as long as the client's body limit, so the text around it pushes the answer
// over. The JSON itself is valid, which leaves size as the only reason to refuse it.
std::string Huge() {
    return "{\"rows\":[],\"pad\":\"" + std::string(HttpClient::kMaxBodyBytes, 'x') + "\"}";
}

// The tokens are made from the uid, so u2 gets a-u2 and r-u2. The /v1/auth/me handler relies on
// this to tell the two accounts apart.
std::string Session(const std::string& uid) {
    return R"({"uid":")" + uid + R"(","accessToken":"a-)" + uid + R"(","refreshToken":"r-)" + uid +
           R"(","isNewAccount":false})";
}

// The game against a fake server that signs in properly and answers what the test sets for the
// rest. Answers may be changed between requests.
class HostileServerTest : public OnlineFixture {
protected:
    void SetUp() override {
        OnlineFixture::SetUp();
        // Every route is there from the start; tests change only what they answer.
        Answer("GET", "/healthz", 200, kOk);
        Answer("POST", "/v1/auth/anonymous", 200, Session("u1"));
        // With linking refused as a conflict, a Google sign-in goes on to /v1/auth/google and the
        // player changes from u1 to u2.
        Answer("POST", "/v1/auth/link", 409, R"({"error":"credential_already_in_use"})");
        Answer("POST", "/v1/auth/google", 200, Session("u2"));
        Answer("GET", "/v1/db/userdata/u2", 200, "null");
        Answer("GET", "/v1/db/leaderboards", 200, R"({"rows":[]})");
        Answer("GET", "/v1/config", 200, R"({"values":{}})");
        // Registered outside the table because the answer depends on the request's token. Any
        // token but that of u2 is answered as u1.
        stub.server.Get("/v1/auth/me", [](const httplib::Request& req, httplib::Response& res) {
            const std::string uid = req.get_header_value("Authorization") == "Bearer a-u2" ? "u2" : "u1";
            res.set_content(R"({"uid":")" + uid + R"(","isAnonymous":true,"providers":[]})",
                            "application/json");
        });
        // Writes to any path succeed and are only counted, so a test can show that nothing was
        // sent.
        stub.server.Patch(".*", [this](const httplib::Request&, httplib::Response& res) {
            ++writes;
            res.set_content("{}", "application/json");
        });
    }

    // Sets what `method path` answers from now on; a new route only before the game starts.
    void Answer(const std::string& method, const std::string& path, int status, std::string body) {
        std::lock_guard<std::mutex> lock(mutex);
        // Must be looked up before the assignment below, which creates the entry.
        const bool routed = answers.count(method + path) != 0;
        answers[method + path] = {status, std::move(body)};
        if (routed) {
            return;
        }
        // The handler keeps the key, not the answer, and looks the answer up at each request. That
        // is why a known route needs only its table entry replaced.
        auto handler = [this, key = method + path](const httplib::Request&, httplib::Response& res) {
            // The references taken below point into the table, so the lock has to last until the
            // body is handed over.
            std::lock_guard<std::mutex> held(mutex);
            const auto& [code, text] = answers[key];
            res.status = code;
            res.set_content(text, "application/json");
        };
        if (method == "GET") {
            stub.server.Get(path, handler);
        } else {
            stub.server.Post(path, handler);
        }
    }

    std::string LogText() const {
        std::string text;
        for (const std::string& line : lines) {
            text += line + "\n";
        }
        return text;
    }

    // Returns once the player is signed in and the database is ready. The wait uses EXPECT because
    // GoogleTest's ASSERT macros cannot be used in a function that returns a value, so a failed
    // start is recorded but does not end the test.
    UserDataManager& StartGame(const std::filesystem::path& device = {}) {
        StartEngine(stub.Url(), device);
        BuildPersistentObjects();
        EXPECT_TRUE(PlayUntil([] {
            return UserDataManager::Instance->isDatabaseReady() &&
                   AuthenticationController::Instance->GetUserId().has_value();
        }));
        return *UserDataManager::Instance;
    }

    // Guards the table, which the test changes while the stub's threads read it.
    std::mutex mutex;
    // Status and body, keyed by method and path run together, as in "GET/healthz".
    std::map<std::string, std::pair<int, std::string>> answers;
    // Raised on the stub's threads and read by the test, hence atomic.
    std::atomic<int> writes{0};
    // Last, so it is destroyed first: its handlers use the members above until it has stopped.
    StubServer stub;
};

TEST_F(HostileServerTest, ProfileReadsThatAreNotProfilesNeverSpoilTheMerge) {
    // Takes the place of the browser step and succeeds inside the call, so the outcome rests on
    // the server's answers alone.
    googleFlow = [](GoogleSignIn::Done done) {
        GoogleSignInResult result;
        result.status = GoogleSignInResult::Status::Succeeded;
        result.idToken = "google-token";
        done(result);
    };
    const std::string items = R"({"listHatOwn":["03"],"hatIdUse":"03"})";
    struct Case {
        const char* name;
        std::string answer;
        bool merged;  // the answer holds children, so the merge runs on what could be read
    };
    for (const Case& c :
         {Case{
              "wrong types",
              R"({"username":7,"trophy":"lots","level":"inf","coin":[900],"countrycode":false,"gamedata":")" +
                  std::string(400, 'z') + "\"}",
              true},
          Case{"malformed", kMalformed, false}, Case{"huge", Huge(), false}}) {
        SCOPED_TRACE(c.name);
        Answer("GET", "/v1/db/userdata/u2", 200, c.answer);
        // A new data directory for each case, so no profile or session is carried over from the
        // one before.
        TempDirectory device;
        UserDataManager& profile = StartGame(device.Path());
        profile.UpdateUserData(std::string("Mine"), 12, std::nullopt, 340);
        profile.userData.GameData = items;
        // GameData is JSON text; this brings the parsed UserGameData into line with it, which the
        // hat check at the end reads.
        profile.userData.RefreshUserGameData();
        profile.UpdateUserGameData(false);
        // Taken before the sign-in and compared as text afterwards, with both the profile in
        // memory and the stored copy.
        const std::string before = profile.userData.ToJson();
        int synced = 0;
        profile.eventSyncUserData.AddListener([&](UserDataManager*, const UserDataArgs&) { ++synced; });
        bool signedIn = false;
        AuthenticationController::Instance->SignInWithGoogle([&] { signedIn = true; });

        // The callback speaks only for the sign-in. The log line is awaited as well, since an
        // unchanged profile proves nothing until the profile step has run.
        ASSERT_TRUE(PlayUntil([&] { return signedIn && Logged("GetLocalUserDataAsync Result"); }));
        EXPECT_EQ(AuthenticationController::Instance->GetUserId(), "u2");
        // The answer with wrong types is still an object, so the merge runs and reports once, yet
        // coin [900] must not replace 340 nor username 7 replace "Mine". The other two answers
        // give the merge nothing to run on.
        EXPECT_EQ(synced, c.merged ? 1 : 0);
        EXPECT_EQ(profile.userData.ToJson(), before);
        EXPECT_EQ(PlayerPrefs::GetString(KeyGame::USER_DATA_KEY), before);
        EXPECT_EQ(profile.userData.UserGameData.hatIdUse, "03");
    }
}

TEST_F(HostileServerTest, BoardAnswersThatAreNotBoardsKeepTheLastBoard) {
    const std::string board =
        R"({"rows":[{"uid":"a","username":"Ann","trophy":30,"level":0,"countrycode":"fr","timestamp":5},)"
        R"({"uid":"b","username":"Bob","trophy":20,"level":0,"countrycode":"de","timestamp":6}]})";
    Answer("GET", "/v1/db/leaderboards", 200, board);
    StartGame();
    LeaderboardController& leaderboard = *LeaderboardController::Instance;
    int events = 0;
    // Tells accepted boards from refused ones: the count is 1 after the good board, stays 1
    // through the bad answers and reaches 2 with the last one.
    leaderboard.eventListTopUserByTrophyUpdated.AddListener([&](const std::vector<UserScore>&) { ++events; });
    const auto ids = [&] {
        std::vector<std::string> list;
        for (const UserScore& row : leaderboard.listTopUserScoreByTrophy) {
            list.push_back(row.UserID);
        }
        return list;
    };
    // A good board has to be in place first, or there would be nothing to keep.
    leaderboard.GetTopUserScoreByTrophyAsync();
    ASSERT_TRUE(PlayUntil([&] { return events == 1; }));

    for (const std::string& answer : {std::string(kMalformed), std::string(R"({"rows":5})"), Huge()}) {
        // Twenty characters are enough to tell the cases apart and keep the oversized body out of
        // failure messages.
        SCOPED_TRACE(answer.substr(0, 20));
        Answer("GET", "/v1/db/leaderboards", 200, answer);
        // Faults from earlier rounds stay in the log, so the wait is for one more than the count
        // taken before this request.
        const size_t faults = CountOf(LogText(), "GetTopUserScoreByTrophyAsync task.IsFaulted");
        leaderboard.GetTopUserScoreByTrophyAsync();
        ASSERT_TRUE(PlayUntil(
            [&] { return CountOf(LogText(), "GetTopUserScoreByTrophyAsync task.IsFaulted") == faults + 1; }));
        EXPECT_EQ(ids(), (std::vector<std::string>{"a", "b"}));
        EXPECT_EQ(events, 1);
    }

    // Rows with children of the wrong kind stay, with the values that sort them last; rows
    // without a text key are not rows.
    Answer(
        "GET", "/v1/db/leaderboards", 200,
        R"({"rows":[{"uid":"b","username":5,"trophy":"lots","level":"x","timestamp":"soon"},{"uid":9,"trophy":99},)"
        R"("junk",{"uid":"a","username":"Ann","trophy":30,"level":0,"countrycode":"fr","timestamp":5}]})");
    leaderboard.GetTopUserScoreByTrophyAsync();
    ASSERT_TRUE(PlayUntil([&] { return events == 2; }));
    // Two of the four entries remain: uid 9 is not text and "junk" is not an object. The answer
    // had b ahead of a, so this order also shows that the game sorts the rows itself.
    EXPECT_EQ(ids(), (std::vector<std::string>{"a", "b"}));
    const UserScore& odd = leaderboard.listTopUserScoreByTrophy[1];
    EXPECT_EQ(odd.Trophy, std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(odd.Level, std::numeric_limits<double>::lowest());
    // The largest value here, where trophies and level get the smallest, because the earlier time
    // ranks higher.
    EXPECT_EQ(odd.Timestamp, std::numeric_limits<std::int64_t>::max());
}

TEST_F(HostileServerTest, SignInAnswersThatAreNotSessionsLeaveThePlayerLocal) {
    Answer("POST", "/v1/auth/anonymous", 200, R"({"uid":7,"accessToken":["x"],"refreshToken":null})");
    StartEngine(stub.Url());
    BuildPersistentObjects();
    // Waiting for a second error shows that the game tries again after a malformed answer, which
    // the recovery below depends on.
    ASSERT_TRUE(PlayUntil([&] { return CountOf(LogText(), "encountered an error: malformed_answer") >= 2; }));
    // Made while nobody is signed in: the coins must change locally, and the write count below
    // shows that they are not sent up later.
    UserDataManager::Instance->UpdateUserData(std::nullopt, std::nullopt, std::nullopt, 55);
    EXPECT_FALSE(AuthenticationController::Instance->GetUserId().has_value());
    EXPECT_EQ(UserDataManager::Instance->userData.Coin, 55);

    // A proper session at last; then a Google link whose answers are no account and no session.
    Answer("POST", "/v1/auth/anonymous", 200, Session("u1"));
    // Nothing is restarted here; the repeated attempts pick up the corrected answer by themselves.
    ASSERT_TRUE(PlayUntil([] { return AuthenticationController::Instance->GetUserId().has_value(); }));
    EXPECT_EQ(writes, 0) << "the change made before sign-in is not replayed";
    GoogleSignIn::SetFlow([](GoogleSignIn::Done done) {
        GoogleSignInResult result;
        result.status = GoogleSignInResult::Status::Succeeded;
        result.idToken = "google-token";
        done(result);
    });
    // This answer has status 200 but no uid. The failed link must lead on to the plain Google
    // sign-in, so both errors are expected in the log.
    Answer("POST", "/v1/auth/link", 200, R"({"providers":"google.com"})");
    Answer("POST", "/v1/auth/google", 200, R"({"uid":"u3","accessToken":5,"refreshToken":"r"})");
    bool succeeded = false;
    AuthenticationController::Instance->SignInWithGoogle([&] { succeeded = true; });
    ASSERT_TRUE(
        PlayUntil([&] { return Logged("SignInWithGoogleOnFirebase Error code = malformed_answer"); }));
    EXPECT_TRUE(Logged("LinkAnonymousWithGoogle encountered an error: malformed_answer"));
    EXPECT_FALSE(succeeded);
    EXPECT_FALSE(AuthenticationController::Instance->IsSignedInGoogle());
    // The bad answer did hold a readable uid, u3, next to a number as its access token. A session
    // is taken whole or not at all, so the player stays u1.
    EXPECT_EQ(AuthenticationController::Instance->GetUserId(), "u1");
}

struct ConfigCase {
    const char* name;
    int status;
    std::string answer;
    const char* line;  // what the remote configuration logs of the outcome
};

// GoogleTest picks this up when it prints the parameter; without it, failure output would show the
// raw bytes of the struct.
void PrintTo(const ConfigCase& c, std::ostream* out) {
    *out << c.name;
}

// The remote configuration lives once per process: one case a test.
class HostileConfigTest : public HostileServerTest, public ::testing::WithParamInterface<ConfigCase> {};

TEST_P(HostileConfigTest, RemoteConfigAnswersThatAreNotConfigsKeepTheDefaults) {
    const ConfigCase& c = GetParam();
    Answer("GET", "/v1/config", c.status, c.answer);
    StartEngine(stub.Url());
    const RemoteConfig& config = RemoteConfig::GetInstance();
    // IsFetched becomes true after a failed fetch as well, so the log line is what tells the
    // outcomes apart.
    ASSERT_TRUE(PlayUntil([&] { return config.IsFetched() && Logged(c.line); }));
    GameConfig view;
    view.UpdateConfigData(config.configData);
    // The wrong types come close to usable values: "2" as a number would force an update and 6.1
    // as text would be a new version. None is converted, so the defaults stand.
    EXPECT_TRUE(std::get<bool>(config.configData.at(RemoteConfig::kEnableReward)));
    EXPECT_TRUE(view.AllowGuide);
    EXPECT_EQ(view.NewVersion, "5.4");
    EXPECT_EQ(view.UpdateMode, UPDATE_MODE::Disable);
    EXPECT_FALSE(view.EnableNewMap);
}

// The throttled case gives only the start of its line, since the time that follows varies. The
// names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Answers, HostileConfigTest,
    testing::Values(
        ConfigCase{"Malformed", 200, kMalformed, "Fetch failed for unknown reason"},
        ConfigCase{"Huge", 200, Huge(), "Fetch failed for unknown reason"},
        ConfigCase{"Throttled", 429, R"({"error":"rate_limited"})", "Fetch throttled until "},
        ConfigCase{
            "WrongTypes", 200,
            R"({"values":{"EnableReward":"no","AllowGuide":0,"new_version":6.1,"update_mode":"2","enable_new_map":"true"}})",
            "Remote data loaded and ready"}),
    [](const testing::TestParamInfo<ConfigCase>& param) { return std::string(param.param.name); });

TEST_F(HostileServerTest, AServerThatNeverAnswersLeavesTheGamePlayingOffline) {
    SilentServer silent;
    StartEngine(silent.Url());
    BuildPersistentObjects();
    // One accepted connection shows that the request is under way and now waits for an answer.
    ASSERT_TRUE(PlayUntil([&] { return silent.Accepted() == 1; }));
    // Twenty steps of 0.1 make about two seconds of game time, during which the open request must
    // not hold up the frames.
    for (int i = 0; i < 20; ++i) {
        engine->StepFrame(0.1f);
    }
    UserDataManager::Instance->UpdateUserData(std::string("Patient"), 3);
    EXPECT_FALSE(FirebaseManager::GetInstance().IsInitSuccessful()) << "the check is still waiting";
    EXPECT_FALSE(Logged("Could not resolve all Firebase dependencies"));

    ASSERT_TRUE(PlayUntil([&] {
        // Repeated at each poll, so a connection opened after the first drop is closed too.
        silent.DropAll();
        return Logged("Could not resolve all Firebase dependencies: UnavailableUnreachable");
    }));
    // Gives anything set off by the failure time to appear before the checks that nothing did.
    for (int i = 0; i < 20; ++i) {
        engine->StepFrame(0.1f);
    }
    EXPECT_FALSE(Logged("FirebaseManager inited"));
    EXPECT_FALSE(AuthenticationController::Instance->GetUserId().has_value());
    EXPECT_FALSE(UserDataManager::Instance->isDatabaseReady());
    // Read from the stored preferences and not from memory, which shows that the change was saved
    // while offline.
    EXPECT_EQ(UserData::FromJson(PlayerPrefs::GetString(KeyGame::USER_DATA_KEY))->Username, "Patient");
}

}  // namespace
}  // namespace bumpfall::test
