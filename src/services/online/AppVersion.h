#pragma once

#include <string_view>

namespace bumpfall {

// Whether `candidate` is a later version than `installed`: dotted whole numbers compared part by
// part from the left, the first differing part deciding; missing parts count as 0 ("5.4" equals
// "5.4.0"). A part that is not a number makes the answer false, so no update is offered.
bool HasNewerVersion(std::string_view installed, std::string_view candidate);

}  // namespace bumpfall
