/*
 * Runs the consent dialog against a local HTTP server whose status and body each test picks. Start
 * rebuilds the engine on the same store directory, builds the dialog and steps frames until a log
 * line gives the outcome of the country check, so what one start stored carries over to the next.
 * The tests then compare the dialog's visibility, the stored consent flag and the number of
 * requests the server counted. UseEndpoint has to come before Start, because Start is where the
 * settings are applied.
 */
#include "dialogs/EULADialog.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "online/ServiceSettings.h"
#include "platform/cloud/CloudFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/system/ExternalUrl.h"
#include "platform/tween/TweenSystem.h"
#include "support/TempDirectory.h"
#include "support/WaitUntil.h"
#include "ui/ServiceDialogs.h"
#include "util/PlayerPrefX.h"
#include "widgets/AnimatedButton.h"

namespace bumpfall {
namespace {

// The consent dialog against a geolocation stand-in that answers what the test says.
class EULADialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The device before the first start, for the tests to set up its store.
        engine = std::make_unique<Engine>();
        PlayerPrefs::Open(directory.Path());
        // The handler reads status and body when a request arrives, so a test sets both before it
        // calls Start.
        geo.server.Get("/line/", [this](const httplib::Request& req, httplib::Response& res) {
            ++requests;
            query = req.get_param_value("fields");
            res.status = status;
            res.set_content(body, "text/plain");
        });
        UseEndpoint(geo.Url() + "/line/?fields=countryCode");
    }
    // Ends the engine while lines still exists: lines is declared after engine, so it would
    // otherwise be destroyed first although the log listener writes to it.
    void TearDown() override { engine.reset(); }

    // The device's settings from the next start on.
    void UseEndpoint(const std::string& url) {
        // Changes the fixture's copy only; Start hands it over once the new engine exists.
        settings = ServiceSettings::Defaults("");
        settings.geolocationUrl = url;
        settings.privacyPageUrl = "http://127.0.0.1:9/game/privacy.html";
    }
    // A new start of the game on the same store; returns once the check has an outcome, or a few frames
    // later when no check is expected.
    void Start(bool checks = true) {
        // The old engine goes first; the assignment below alone would construct the second one
        // while the first was still alive.
        engine.reset();
        engine = std::make_unique<Engine>();
        PlayerPrefs::Open(directory.Path());
        ServiceSettings::Set(settings);
        engine->AddSystem<TweenSystem>();
        // Keeps Logged to this start. An outcome left over from an earlier start would end the
        // wait below at once.
        lines.clear();
        Log::AddListener([this](LogKind, const std::string& text) { lines.push_back(text); });
        BuildEULADialog();
        if (!checks) {
            // The predicate counts its own calls and turns true on the 21st, since there is no
            // outcome to wait for here.
            PlayUntil([n = 0]() mutable { return ++n > 20; });
            return;
        }
        // A failed ASSERT leaves Start only; the calling test goes on.
        ASSERT_TRUE(PlayUntil([this] {
            return Logged("ahihi:") || Logged("no country from the geolocation service") ||
                   Logged("no geolocation endpoint");
        }));
    }
    bool PlayUntil(const std::function<bool()>& done) {
        return test::WaitUntil(done, std::chrono::seconds(15), [this] { engine->StepFrame(0.02f); });
    }
    bool Logged(const std::string& part) const {
        for (const std::string& line : lines) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    bool Shown() const { return EULADialog::Instance->goContainer->activeSelf(); }
    static bool Accepted() { return PlayerPrefX::GetBool(EULADialog::IS_ACCEPT_GDPR, false); }

    test::TempDirectory directory;
    test::StubServer geo;
    std::atomic<int> requests{0};
    std::string query;
    int status = 200;
    std::string body;
    ServiceSettings settings = ServiceSettings::Defaults("");
    std::unique_ptr<Engine> engine;
    std::vector<std::string> lines;
};

TEST_F(EULADialogTest, TheAnswerDecidesBetweenAskingAndStoringThatNoConsentIsNeeded) {
    struct Case {
        int status;
        std::string body;
        bool shown;
        bool stored;
        const char* log;
    };
    // Spaces, line ends and letter case around a code do not matter, and an empty 200 answer
    // counts as outside the list, while an error status asks the player. The last body is given
    // its length of 3, because the literal would otherwise end at its NUL and arrive as a plain
    // "D".
    const std::vector<Case> cases = {
        {200, "de\n", true, false, "ahihi: Is EU Guy"},
        {200, "GB", true, false, "ahihi: Is EU Guy"},
        {200, "  fr \r\n\r\n", true, false, "ahihi: Is EU Guy"},
        {200, "US", false, true, "ahihi: not EU guy"},
        {200, "", false, true, "ahihi: not EU guy"},
        {200, "DEU", false, true, "ahihi: not EU guy"},  // exact codes only
        {500, "DE", true, false, "no country from the geolocation service"},
        {404, "", true, false, "no country from the geolocation service"},
        {200, std::string("D\0E", 3), true, false, "no country from the geolocation service"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " '" + c.body + "'");
        // Drops the consent a case before may have stored; with it in place Start would wait for a
        // lookup that is not made.
        PlayerPrefs::DeleteAll();
        status = c.status;
        body = c.body;
        Start();
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(Accepted(), c.stored);
        EXPECT_TRUE(Logged(c.log));
    }
    EXPECT_EQ(query, "countryCode");
}

TEST_F(EULADialogTest, OutsideTheListTheLookupIsNeverMadeAgain) {
    body = "US";
    Start();
    ASSERT_TRUE(Accepted());
    // The answer "US" stored the flag without a tap on OK, so this start is played without
    // expecting an outcome, and the count stays at 1.
    Start(false);
    EXPECT_EQ(requests, 1);
    EXPECT_FALSE(Shown());
}

TEST_F(EULADialogTest, AFailedLookupStoresNothingSoTheNextStartAsksAgain) {
    UseEndpoint("http://127.0.0.1:1/line/?fields=countryCode");  // nothing listens there
    Start();
    EXPECT_TRUE(Shown());
    EXPECT_FALSE(Accepted());
    UseEndpoint(geo.Url() + "/line/?fields=countryCode");
    body = "IT";
    Start();
    // The first lookup went to another port, so this server has counted the second one only.
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(Shown());
}

TEST_F(EULADialogTest, ADialogDestroyedWhileItsLookupHangsNeverHearsTheAnswer) {
    test::SilentServer hung;
    UseEndpoint(hung.Url() + "/line/?fields=countryCode");
    Start(false);
    // The lookup must be under way before the dialog is destroyed, or the test would not cover an
    // answer that comes too late.
    ASSERT_TRUE(PlayUntil([&] { return hung.Accepted() == 1; }));
    Object::Destroy(&EULADialog::Instance->gameObject());
    // The destruction is awaited over frames, so that the connection drops only after the dialog
    // is gone.
    ASSERT_TRUE(PlayUntil([] { return EULADialog::Instance == nullptr; }));
    hung.DropAll();  // an answer of sorts: the connection closes
    PlayUntil([n = 0]() mutable { return ++n > 20; });
    EXPECT_FALSE(Logged("no country from the geolocation service"));
}

TEST_F(EULADialogTest, OkStoresTheConsentAndHidesThePolicyButtonOpensThePage) {
    body = "de\n";
    Start();
    ASSERT_TRUE(Shown());
    // Empties the record, so that the list compared below holds this click's page alone.
    ExternalUrl::ResetRecord();
    EULADialog::Instance->btnPolicy->onClick.Invoke();
    EXPECT_EQ(ExternalUrl::opened(), std::vector<std::string>{"http://127.0.0.1:9/game/privacy.html"});
    EXPECT_TRUE(Shown());
    EULADialog::Instance->btnOk->onClick.Invoke();
    PlayUntil([this] { return !Shown(); });
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(Accepted());
    Start(false);
    EXPECT_EQ(requests, 1);
    EXPECT_FALSE(Shown());
}

}  // namespace
}  // namespace bumpfall
