/*
 * Finds the code by linear search; kFlagCodes and kFlagNames must stay in the same order.
 */
#include "flags/CountryNames.h"

#include "flags/FlagAtlas.h"

namespace bumpfall {

std::string CountryName(std::string_view code) {
    for (size_t i = 0; i < kFlagCodes.size(); ++i) {
        if (kFlagCodes[i] == code) {
            return std::string(kFlagNames[i]);
        }
    }
    return {};
}

}  // namespace bumpfall
