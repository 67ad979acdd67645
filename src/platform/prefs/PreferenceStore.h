#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace bumpfall {

// Typed key-value entries (32-bit integers, floats, texts) in one SQLite file.
//
// Every write is its own committed transaction, so a write that has returned survives the process being
// killed. The file runs in WAL mode with synchronous=NORMAL: a commit is a plain write to the log, with
// no fsync on the main thread; the log is synced at checkpoints (and by Save), so power loss can at worst
// drop the latest writes, never corrupt the file.
//
// Keys and texts are bound as parameters: any bytes are stored as given. An entry has one kind; reading
// it as another kind answers nothing. Main thread only.
class PreferenceStore {
public:
    // Opens `file`, creating it if needed. Never throws: a corrupt file is renamed aside with a timestamp
    // suffix (kept) and a new one is started; a file that cannot be written is left alone and the
    // store lives in memory for this run, starting from the file's entries when it can be read (a
    // warning) or empty (an error).
    explicit PreferenceStore(std::filesystem::path file);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // Writes and deletes raise PlayerPrefsException when the store refuses them.
    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Empty when the key is missing or holds another kind of value; read errors are logged.
    std::optional<std::int32_t> GetInt(std::string_view key) const;
    std::optional<float> GetFloat(std::string_view key) const;
    std::optional<std::string> GetString(std::string_view key) const;
    bool HasKey(std::string_view key) const;

    // Checkpoints the log into the file and syncs both, making every write so far safe from power loss.
    void Save();

    // False when the file could not be used and the entries live in memory only.
    bool IsPersistent() const { return persistent; }
    const std::filesystem::path& File() const { return file; }

private:
    struct Connection;
    Connection& Writable();

    std::filesystem::path file;
    std::unique_ptr<Connection> connection;
    bool persistent = false;
};

}  // namespace bumpfall
