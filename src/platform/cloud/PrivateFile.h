#pragma once

#include <filesystem>
#include <string>

namespace bumpfall {

// Writes `text` beside `path` and renames it over, created 0600 so that no other account can read
// it even for a moment. False (and nothing changed) when any step fails.
bool WritePrivateFile(const std::filesystem::path& path, const std::string& text);

}  // namespace bumpfall
