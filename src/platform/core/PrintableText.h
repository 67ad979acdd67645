#pragma once

#include <string>
#include <string_view>

namespace bumpfall {

// Text made safe to print on one log line: control characters (C0, DEL, C1), the bidirectional
// controls that reorder what follows, and bytes that are not UTF-8 are written as escapes
// ("\n", "\t", "\r", "\x01", "\u202e"); printable UTF-8 in any script is kept as it is.
std::string PrintableText(std::string_view text);

}  // namespace bumpfall
