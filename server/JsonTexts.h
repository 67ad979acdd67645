#pragma once

#include <nlohmann/json.hpp>

namespace bumpfall::server {

// Whether any text in `value`, a member name included, holds U+0000. Such texts are refused
// everywhere: PostgreSQL cannot store them, and C strings would cut them short.
bool HoldsNul(const nlohmann::json& value);

}  // namespace bumpfall::server
