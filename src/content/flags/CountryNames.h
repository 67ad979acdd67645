#pragma once

#include <string>
#include <string_view>

namespace bumpfall {

// The English name of a flag code of the atlas (from iso-codes); empty for a code without a flag.
std::string CountryName(std::string_view code);

}  // namespace bumpfall
