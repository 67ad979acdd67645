#pragma once

#include <string>

#include "platform/core/EngineLocal.h"

namespace bumpfall {

// The device's default player name: "player" and four digits, drawn once and kept under
// "NAME_DEFAULT_KEY" so that it comes back the same on every start. The profile and the leaderboard
// read it for a player without a chosen name; the player's name tag shows it too.
class DefaultPlayerName {
public:
    static std::string NameDefault();
    // Replaces the name for this run only; nothing is stored.
    static void SetNameDefault(std::string value);

    // The value before the first read; setting it makes the next read consult the store again.
    static constexpr const char* kUnsetName = "playerxxxx";

private:
    static EngineLocal<std::string> nameDefault;
};

}  // namespace bumpfall
