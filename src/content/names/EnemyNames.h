#pragma once

#include <string_view>

namespace bumpfall {

// The enemies' name lists (content/names/EnemyNames.json, compiled in): a JSON object from each
// country code that a random flag can show to an array of names that fit that country.
std::string_view EnemyNamesJson();

}  // namespace bumpfall
