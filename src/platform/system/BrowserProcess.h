#pragma once

#include <string>

namespace bumpfall {

// Starts `command` (a program name looked up on PATH, e.g. "xdg-open") with `url` as its one
// argument, without a shell, and reaps it in the background. False when it could not be started.
bool OpenInBrowser(const std::string& command, const std::string& url);

}  // namespace bumpfall
