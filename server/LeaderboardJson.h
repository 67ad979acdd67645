#pragma once

#include "Store.h"

#include <string>
#include <vector>

namespace bumpfall::server {

// {"rows": [...]}, each row with its "uid": the answer to a top-of-leaderboard read, the largest
// answer the server sends often. Written straight into text, byte for byte what nlohmann::json dumps
// for the same object, without building one.
std::string TopRowsJson(const std::vector<LeaderboardRow>& rows);

}  // namespace bumpfall::server
