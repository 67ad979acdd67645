/*
 * Forwards static preference calls to the one PreferenceStore held in the current engine's
 * OpenStore service. Reads go through Opened() and fall back to the caller's default when it gives
 * null, while writes and deletes go through Writable(), which throws instead. Open() must
 * therefore come before the first write.
 */
#include "platform/prefs/PlayerPrefs.h"

#include <memory>

#include "platform/core/Engine.h"
#include "platform/prefs/PlayerPrefsException.h"
#include "platform/prefs/PreferenceStore.h"

namespace bumpfall {

namespace {

// The engine's open store.
struct OpenStore {
    std::unique_ptr<PreferenceStore> store;
};

std::unique_ptr<PreferenceStore>& Slot() {
    return Engine::Current().Service<OpenStore>().store;
}

// The current engine's store, or null (also without an engine).
PreferenceStore* Opened() {
    Engine* engine = Engine::CurrentOrNull();
    return engine != nullptr ? engine->Service<OpenStore>().store.get() : nullptr;
}

// The reference lasts only until the next Open() or Close(), which destroy the store, so callers
// use it at once and don't keep it.
PreferenceStore& Writable() {
    PreferenceStore* store = Opened();
    if (store == nullptr) {
        throw PlayerPrefsException("PlayerPrefs: no store is open");
    }
    return *store;
}

}  // namespace

void PlayerPrefs::Open(const std::filesystem::path& directory) {
    std::unique_ptr<PreferenceStore>& store = Slot();
    // The old store is destroyed before the new one is built; assignment alone would have both
    // open for a moment, possibly on the same file. If construction throws, the slot stays empty.
    store.reset();
    store = std::make_unique<PreferenceStore>(directory / kFileName);
}

void PlayerPrefs::Close() {
    if (Engine* engine = Engine::CurrentOrNull()) {
        engine->Service<OpenStore>().store.reset();
    }
}

PreferenceStore* PlayerPrefs::Store() {
    return Opened();
}

void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) {
    Writable().SetInt(key, value);
}

std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t defaultValue) {
    PreferenceStore* store = Opened();
    // An empty optional becomes the default too: with a default of 3, a key that holds a float
    // gives 3, while a stored integer 0 gives 0.
    return store != nullptr ? store->GetInt(key).value_or(defaultValue) : defaultValue;
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Writable().SetFloat(key, value);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    PreferenceStore* store = Opened();
    return store != nullptr ? store->GetFloat(key).value_or(defaultValue) : defaultValue;
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Writable().SetString(key, value);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    if (PreferenceStore* store = Opened()) {
        // Tests for presence, not content: a stored empty text is returned as it is, not replaced
        // by the default.
        if (auto value = store->GetString(key)) {
            return std::move(*value);
        }
    }
    return std::string(defaultValue);
}

bool PlayerPrefs::HasKey(std::string_view key) {
    PreferenceStore* store = Opened();
    return store != nullptr && store->HasKey(key);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    Writable().DeleteKey(key);
}

void PlayerPrefs::DeleteAll() {
    Writable().DeleteAll();
}

void PlayerPrefs::Save() {
    // Unlike the writes, saving with no open store does nothing and raises nothing.
    if (PreferenceStore* store = Opened()) {
        store->Save();
    }
}

}  // namespace bumpfall
