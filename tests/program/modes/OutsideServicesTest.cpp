#include "modes/OutsideServices.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "online/AuthenticationController.h"
#include "online/ServiceSettings.h"
#include "platform/cloud/GoogleSignIn.h"
#include "platform/core/GameObject.h"
#include "platform/system/ExternalUrl.h"
#include "services/online/OnlineFixture.h"

namespace bumpfall::test {
namespace {

using server::test::Backend;
using server::test::ServerProcess;
using server::test::TestDatabase;

// The game's start-up wiring with a stand-in browser: a script that notes every address it is given
// and fetches it, following redirects, as a browser would.
class OutsideServicesTest : public OnlineFixture {
protected:
    // The script and the settings file naming it must be on disk before InstallOutsideServices is
    // called with their directory. Each temporary ofstream closes at the end of its statement, so
    // the script is complete before it is made executable.
    void Install(const std::string& url) {
        const std::filesystem::path browser = dataDir.Path() / "browser.sh";
        std::ofstream(browser) << "#!/bin/sh\necho \"$1\" >> '" << Visited().string()
                               << "'\nexec curl -s -L -o /dev/null \"$1\"\n";
        std::filesystem::permissions(browser, std::filesystem::perms::owner_all);
        std::ofstream(dataDir.Path() / ServiceSettings::kFileName)
            << "browser_command=" << browser.string() << "\n";
        InstallOutsideServices(dataDir.Path(), url, engine->dispatcherShared());
    }
    std::filesystem::path Visited() const { return dataDir.Path() / "visited.txt"; }
    std::string VisitedText() const {
        std::ifstream in(Visited());
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(OutsideServicesTest, GoogleSignInRunsTheBrowserFlowAgainstTheServersDevelopmentIssuer) {
    TestDatabase db(Backend::Sqlite);
    ServerProcess server(db.Url(), {"--dev-issuer"});
    StartEngine(UrlOf(server));
    Install(UrlOf(server));
    auto* auth = GameObject::Create("AuthenticationController")->AddComponent<AuthenticationController>();
    // The anonymous user id must exist before the Google sign-in starts, since the test later
    // compares the id against it.
    ASSERT_TRUE(PlayUntil([&] { return auth->GetUserId().has_value(); }));
    const std::string anonymous = *auth->GetUserId();
    bool signedIn = false;
    auth->SignInWithGoogle([&] { signedIn = true; });
    ASSERT_TRUE(PlayUntil([&] { return signedIn; }));
    EXPECT_TRUE(auth->IsSignedInGoogle());
    EXPECT_EQ(auth->GetUserId(), anonymous);  // linked, not replaced
    // rfind with position 0 can match only at the start, so this checks that the first visited
    // address begins with the authorize path.
    EXPECT_EQ(VisitedText().rfind(UrlOf(server) + "/dev/authorize?", 0), 0u) << VisitedText();
}

TEST_F(OutsideServicesTest, WebPagesOpenInTheBrowserAndStorePagesAreOnlyRecorded) {
    TestDatabase db(Backend::Sqlite);
    ServerProcess server(db.Url());
    StartEngine(UrlOf(server));
    Install(UrlOf(server));
    // Clears earlier entries so that the count of 2 below covers just this test's two calls.
    ExternalUrl::ResetRecord();
    ExternalUrl::OpenURL(ServiceSettings::Current().StorePageUrl());
    ExternalUrl::OpenURL(ServiceSettings::Current().privacyPageUrl);
    ASSERT_TRUE(PlayUntil([&] { return !VisitedText().empty(); }));
    // The store page was opened first, yet the file must hold exactly the privacy page's line; the
    // record still lists both.
    EXPECT_EQ(VisitedText(), UrlOf(server) + "/game/privacy.html\n");
    EXPECT_EQ(ExternalUrl::opened().size(), 2u);
}

}  // namespace
}  // namespace bumpfall::test
