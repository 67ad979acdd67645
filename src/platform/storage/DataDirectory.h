#pragma once

#include <filesystem>

namespace bumpfall {

// The directory that holds everything the game stores on the device (preferences and the like), as
// set for the current engine.
class DataDirectory {
public:
    // Uses `directory` from now on (the game passes --data-dir here at start); an empty path restores the
    // default.
    static void Set(std::filesystem::path directory);

    // The directory in use, created with its parents if missing. A directory that cannot be created is
    // logged and still returned; the stores opened in it then fall back as they document.
    static std::filesystem::path Get();

    // $XDG_DATA_HOME/bumpfall when that variable holds an absolute path, else <home>/.local/share/bumpfall.
    // Either argument may be null.
    static std::filesystem::path Default(const char* xdgDataHome, const char* home);
};

}  // namespace bumpfall
