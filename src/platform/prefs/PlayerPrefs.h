#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace bumpfall {

class PreferenceStore;

// The game's key-value preference store: one PreferenceStore per engine, opened after the engine is
// made (a new engine on the same directory plays a restart). Writes raise PlayerPrefsException when
// the store refuses them or none is open; reads answer the default for a missing key, one that holds
// another kind of value, or when no store is open (also without an engine).
class PlayerPrefs {
public:
    // Opens the current engine's store on the file in `directory` (the data directory; tests pass
    // their own), closing any other it had.
    static void Open(const std::filesystem::path& directory);
    // Closes the current engine's store. Until the next Open, reads answer their defaults and writes raise.
    static void Close();
    // The current engine's open store, or null.
    static PreferenceStore* Store();

    static void SetInt(std::string_view key, std::int32_t value);
    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Every write is already committed when it returns; Save also makes them safe from power loss.
    static void Save();

    // Name of the store file inside the directory given to Open.
    static constexpr const char* kFileName = "playerprefs.db";
};

}  // namespace bumpfall
