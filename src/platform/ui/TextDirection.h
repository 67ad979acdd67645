#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bumpfall {

// How a code point orders itself in a line: Hebrew, Arabic and their kin read right to left; spaces,
// punctuation and symbols take the direction of the letters around them.
enum class BidiClass { Left, Right, Neutral };

BidiClass ClassOf(std::uint32_t cp);

// Four-letter shaping script of a right-to-left letter ("Arab", "Hebr", …); nullptr for anything else.
const char* RightToLeftScript(std::uint32_t cp);

// Formatting marks with no glyph of their own (joiners, variation selectors, direction marks); dropped
// when no font draws them.
bool IsDefaultIgnorable(std::uint32_t cp);

// Embedding levels of one paragraph: the first strong letter sets its direction; a run of neutrals between
// letters of one direction takes it, other neutrals take the paragraph's. Odd levels read right to left.
std::vector<int> ResolveLevels(const std::vector<BidiClass>& classes);

// Left-to-right display order of items with the given levels: every maximal run at or above each
// odd-or-higher level is reversed, from the highest level down to the lowest odd one.
std::vector<std::size_t> VisualOrder(const std::vector<int>& levels);

}  // namespace bumpfall
