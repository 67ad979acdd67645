#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bumpfall {

// How a code point orders itself in a line: Hebrew, Arabic and their kin read right to left; letters of
// other scripts and digits left to right; spaces, punctuation, symbols and marks take their direction
// from the text around them.
enum class BidiClass { Left, Right, Neutral };

BidiClass ClassOf(std::uint32_t cp);

// Four-letter shaping script of a right-to-left letter ("Arab", "Hebr", …); nullptr for anything else.
const char* RightToLeftScript(std::uint32_t cp);

// Formatting marks with no glyph of their own (joiners, variation selectors, direction marks); dropped
// when no font draws them.
bool IsDefaultIgnorable(std::uint32_t cp);

// Embedding levels of one paragraph of code points, by the Unicode bidirectional algorithm: the first strong
// letter sets the paragraph's direction (left to right when there is none); numbers with their signs and
// units, bracket pairs and the other neutrals resolve as the algorithm says. Odd levels read right to left.
std::vector<int> ResolveLevels(const std::vector<std::uint32_t>& paragraph);

// Left-to-right display order of items (runs of text) with the given levels: every maximal run at or above
// each odd-or-higher level is reversed, from the highest level down to the lowest odd one.
std::vector<std::size_t> VisualOrder(const std::vector<int>& levels);

}  // namespace bumpfall
