/*
 * Finds the name at the first read and caches it per engine. While the cache holds kUnsetName, a
 * read takes the stored name or, without one, draws a new name and stores it.
 */
#include "progression/DefaultPlayerName.h"

#include <cstdio>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PlayerPrefsException.h"
#include "progression/KeyGame.h"

namespace bumpfall {

EngineLocal<std::string> DefaultPlayerName::nameDefault{kUnsetName};

std::string DefaultPlayerName::NameDefault() {
    if (nameDefault.value() == kUnsetName) {
        if (PlayerPrefs::HasKey(KeyGame::NAME_DEFAULT_KEY)) {
            nameDefault = PlayerPrefs::GetString(KeyGame::NAME_DEFAULT_KEY);
        } else {
            char digits[8];
            // Padding with zeros keeps the length: a draw of 111 gives "player0111".
            std::snprintf(digits, sizeof digits, "%04d", Random::Range(111, 10000));
            nameDefault = std::string("player") + digits;
            try {
                // The name is cached before this write, so a failure here still leaves one name
                // for the whole run.
                PlayerPrefs::SetString(KeyGame::NAME_DEFAULT_KEY, nameDefault.value());
            } catch (const PlayerPrefsException& error) {
                Log::Warning(std::string("PlayerName: default name not stored: ") + error.what());
            }
        }
    }
    return nameDefault;
}

void DefaultPlayerName::SetNameDefault(std::string value) {
    nameDefault = std::move(value);
}

}  // namespace bumpfall
