#include "platform/prefs/PlayerPrefs.h"

#include <memory>

#include "platform/prefs/PlayerPrefsException.h"
#include "platform/prefs/PreferenceStore.h"

namespace bumpfall {

namespace {

std::unique_ptr<PreferenceStore> store;

PreferenceStore& Writable() {
    if (!store) {
        throw PlayerPrefsException("PlayerPrefs: no store is open");
    }
    return *store;
}

}  // namespace

void PlayerPrefs::Open(const std::filesystem::path& directory) {
    store.reset();
    store = std::make_unique<PreferenceStore>(directory / kFileName);
}

void PlayerPrefs::Close() {
    store.reset();
}

PreferenceStore* PlayerPrefs::Store() {
    return store.get();
}

void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) {
    Writable().SetInt(key, value);
}

std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t defaultValue) {
    return store ? store->GetInt(key).value_or(defaultValue) : defaultValue;
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Writable().SetFloat(key, value);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return store ? store->GetFloat(key).value_or(defaultValue) : defaultValue;
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Writable().SetString(key, value);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    if (store) {
        if (auto value = store->GetString(key)) {
            return std::move(*value);
        }
    }
    return std::string(defaultValue);
}

bool PlayerPrefs::HasKey(std::string_view key) {
    return store && store->HasKey(key);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    Writable().DeleteKey(key);
}

void PlayerPrefs::DeleteAll() {
    Writable().DeleteAll();
}

void PlayerPrefs::Save() {
    if (store) {
        store->Save();
    }
}

}  // namespace bumpfall
