#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "match/PlayerName.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "progression/UserDataManager.h"
#include "scenes/PersistentObjects.h"
#include "support/TempDirectory.h"

namespace bumpfall {

// A preference store of its own, and the persistent components started on it as the game starts
// them. Start again to play a restart of the program on the same store.
class ProfileFixture : public ::testing::Test {
protected:
    void SetUp() override { Stop(); }
    void TearDown() override { engine.reset(); }

    // Starts the program's persistent components, as after a fresh launch.
    UserDataManager& Start() {
        Stop();
        lines.clear();
        Log::AddListener([this](LogKind kind, const std::string& text) { lines.push_back({kind, text}); });
        BuildPersistentObjects();
        return *UserDataManager::Instance;
    }

    // Ends the run: the device in between is an engine without objects on the same store, for the
    // test to read and write.
    void Stop() {
        engine.reset();
        engine = std::make_unique<Engine>();
        PlayerPrefs::Open(directory.Path());
    }

    bool Logged(LogKind kind, const std::string& part) const {
        for (const auto& line : lines) {
            if (line.kind == kind && line.text.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    struct Line {
        LogKind kind;
        std::string text;
    };
    test::TempDirectory directory;
    std::unique_ptr<Engine> engine;
    std::vector<Line> lines;
};

}  // namespace bumpfall
