#pragma once

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cloud/CloudAnalytics.h"
#include "platform/core/Application.h"
#include "platform/json/JsonValue.h"
#include "progression/DateTimePlayGame.h"
#include "server/ServerHarness.h"
#include "services/online/OnlineFixture.h"

namespace bumpfall::test {

// A real game server on loopback that stores the analytics events, an engine connected to it and a
// signed-in session, so that what the game sends can be read back from the server.
class AnalyticsFixture : public OnlineFixture {
protected:
    // Starts the server and the engine and waits for the services' gate.
    void StartOnline() {
        db = std::make_unique<server::test::TestDatabase>(server::test::Backend::Sqlite);
        server = std::make_unique<server::test::ServerProcess>(db->Url());
        StartEngine(UrlOf(*server));
        ASSERT_TRUE(PlayUntil([] { return FirebaseManager::GetInstance().IsInitSuccessful(); }));
    }

    // Events go out only with a session.
    void SignIn() {
        std::optional<AuthResult> signedIn;
        CloudAuth::GetInstance().SignInAnonymously([&](const AuthResult& r) { signedIn = r; });
        ASSERT_TRUE(PlayUntil([&] { return signedIn.has_value(); }));
    }

    // Sends what is queued and returns every event the server holds, oldest first.
    std::vector<JsonValue> ServerEvents() {
        CloudAnalytics::GetInstance().Flush();
        EXPECT_TRUE(PlayUntil([] { return CloudAnalytics::GetInstance().queuedCount() == 0; }));
        std::istringstream lines(
            server::test::RunServerCommand({"events", "--since", "2000-01-01T00:00:00Z", "--db", db->Url()}));
        std::vector<JsonValue> events;
        for (std::string line; std::getline(lines, line);) {
            if (std::optional<JsonValue> event = JsonValue::Parse(line)) {
                events.push_back(std::move(*event));
            }
        }
        return events;
    }

    // The stored events called `name`, with their parameters as compact JSON.
    std::vector<std::string> ParamsOf(const std::vector<JsonValue>& events, const std::string& name) {
        std::vector<std::string> found;
        for (const JsonValue& event : events) {
            const JsonValue* eventName = event.Find("name");
            if (eventName != nullptr && eventName->IsString() && eventName->AsString() == name) {
                const JsonValue* params = event.Find("params");
                found.push_back(params != nullptr ? params->Dump() : "");
            }
        }
        return found;
    }

    std::unique_ptr<server::test::TestDatabase> db;
    std::unique_ptr<server::test::ServerProcess> server;
};

}  // namespace bumpfall::test
