#pragma once

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "online/AuthenticationController.h"
#include "online/FirebaseManager.h"
#include "online/LeaderboardController.h"
#include "platform/cloud/CloudFixture.h"
#include "platform/cloud/GoogleSignIn.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/storage/DataDirectory.h"
#include "progression/UserDataManager.h"
#include "scenes/PersistentObjects.h"
#include "support/WaitUntil.h"

namespace bumpfall::test {

inline size_t CountOf(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// A fresh engine on a data directory of its own, the cloud layer pointed at `url` and the service
// gate asked once; call again to play the next launch of the program on the same device.
class OnlineFixture : public CloudFixture {
protected:
    void SetUp() override { PlayerPrefs::Open(dataDir.Path()); }
    void TearDown() override {
        engine.reset();
        PlayerPrefs::Close();
    }

    // `device` holds the stored state (the fixture's own directory by default).
    void StartEngine(const std::string& url, const std::filesystem::path& device = {}) {
        const std::filesystem::path directory = device.empty() ? dataDir.Path() : device;
        engine.reset();
        engine = std::make_unique<Engine>();
        DataDirectory::Set(directory);
        PlayerPrefs::Open(directory);
        GoogleSignIn::SetFlow(googleFlow);
        lines.clear();
        Log::AddListener([this](LogKind, const std::string& text) { lines.push_back(text); });
        CloudAuth::GetInstance().Forget();
        CloudApp::GetInstance().Configure(url, directory, engine->dispatcherShared());
        if (!FirebaseManager::GetInstance().IsInitSuccessful()) {
            FirebaseManager::GetInstance().CheckAndFixDependenciesAsync();
        }
    }

    // The game's persistent components on `device`, signed in to `server` with the database ready.
    UserDataManager& StartSignedIn(const server::test::ServerProcess& server,
                                   const std::filesystem::path& device = {}) {
        StartEngine(UrlOf(server), device);
        BuildPersistentObjects();
        EXPECT_TRUE(PlayUntil([] {
            return UserDataManager::Instance->isDatabaseReady() &&
                   LeaderboardController::Instance->isFirebaseInitialized &&
                   AuthenticationController::Instance->GetUserId().has_value();
        }));
        return *UserDataManager::Instance;
    }

    // Plays frames of 0.1 s until `done` holds; false after 15 s of real time.
    bool PlayUntil(const std::function<bool()>& done) {
        return WaitUntil(done, std::chrono::seconds(15), [this] { engine->StepFrame(0.1f); });
    }

    // The session the game stored on the fixture's device; null when there is none.
    nlohmann::json StoredSession() const {
        std::ifstream file(dataDir.Path() / "cloud_session.json");
        std::stringstream text;
        text << file.rdbuf();
        const nlohmann::json session = nlohmann::json::parse(text.str(), nullptr, false);
        return session.is_object() ? session : nlohmann::json();
    }

    // The player's node as the server holds it, read with the session the game stored.
    server::test::Reply ServerCopy(const server::test::ServerProcess& server, const std::string& node) const {
        const nlohmann::json session = StoredSession();
        if (!session.is_object()) {
            return {};
        }
        return server.Send("GET", "/v1/db/" + node + "/" + session.value("uid", ""), "",
                           session.value("accessToken", ""));
    }

    // One child of that node; null while the node or the child is missing.
    nlohmann::json ServerChild(const server::test::ServerProcess& server, const std::string& node,
                               const std::string& child) const {
        const nlohmann::json body = ServerCopy(server, node).body;
        return body.is_object() && body.contains(child) ? body[child] : nlohmann::json();
    }

    // Google sign-in answered by the server's development issuer, always for the subject "dev-player".
    void UseDevGoogleAccount(const server::test::ServerProcess& server, const std::string& displayName = {}) {
        googleFlow = [&server, displayName](GoogleSignIn::Done done) {
            GoogleSignInResult result;
            result.status = GoogleSignInResult::Status::Succeeded;
            result.idToken = server.DevIdToken("dev-player");
            result.displayName = displayName;
            done(result);
        };
    }

    bool Logged(const std::string& part) const {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }

    std::unique_ptr<Engine> engine;
    std::vector<std::string> lines;
    // The device's Google sign-in, installed by each start (none when empty).
    GoogleSignIn::Flow googleFlow;
};

}  // namespace bumpfall::test
