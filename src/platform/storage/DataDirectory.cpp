/*
 * Works out where the game stores its data and makes sure the directory exists. Get prefers the
 * path given to Set for the current engine and otherwise asks Default, feeding it the environment
 * and the home directory.
 */
#include "platform/storage/DataDirectory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "platform/core/EngineLocal.h"
#include "platform/core/Log.h"

namespace bumpfall {

namespace {

EngineLocal<std::filesystem::path> chosen;

// An unset or empty HOME falls back to the user's passwd entry; null when that is missing too. The
// caller must not free the result.
const char* HomeDirectory() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') {
        return home;
    }
    const passwd* entry = getpwuid(getuid());
    return entry != nullptr ? entry->pw_dir : nullptr;
}

}  // namespace

void DataDirectory::Set(std::filesystem::path directory) {
    chosen = std::move(directory);
}

std::filesystem::path DataDirectory::Get() {
    const std::filesystem::path& set = chosen;
    std::filesystem::path directory =
        set.empty() ? Default(std::getenv("XDG_DATA_HOME"), HomeDirectory()) : set;
    // With an error code the call reports failure here instead of throwing.
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error) {
        Log::Error("DataDirectory: cannot create " + directory.string() + ": " + error.message());
    }
    return directory;
}

std::filesystem::path DataDirectory::Default(const char* xdgDataHome, const char* home) {
    // The XDG base-directory rules say a relative value is invalid and must be ignored.
    if (xdgDataHome != nullptr && std::filesystem::path(xdgDataHome).is_absolute()) {
        return std::filesystem::path(xdgDataHome) / "bumpfall";
    }
    // Without a home the path is relative to the working directory. For example, XDG "data" and
    // home "/home/u" give "/home/u/.local/share/bumpfall".
    const std::filesystem::path base = (home != nullptr && home[0] != '\0') ? home : ".";
    return base / ".local" / "share" / "bumpfall";
}

}  // namespace bumpfall
