#pragma once

#include <string_view>

namespace bumpfall::server {

// Whether `uri` is a redirect of the desktop flow back to this machine: http, host exactly 127.0.0.1,
// [::1] or localhost with a port, no user info, and a path and query of plain URI characters (no
// fragment, no white space or control characters, well-formed percent escapes).
bool IsLoopbackRedirect(std::string_view uri);

}  // namespace bumpfall::server
