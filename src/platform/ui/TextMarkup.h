#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bumpfall {

struct Rgba8 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    friend bool operator==(const Rgba8&, const Rgba8&) = default;
};

// A stretch of text drawn in one colour.
struct TextRun {
    std::string text;  // UTF-8
    Rgba8 color;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Splits text into coloured runs. With markup, "<color=#RRGGBB>" or "<color=#RRGGBBAA>" … "</color>"
// (nestable) colour their contents and are not shown; anything that is not such a tag, including malformed or
// unclosed tags, shows as written. Without markup the whole text is one run, shown exactly as given: this is
// the mode for text that comes from outside, such as player names.
std::vector<TextRun> ParseTextRuns(std::string_view text, Rgba8 baseColor, bool markup);

// The text without its colour tags, as the player sees it.
std::string StripTextMarkup(std::string_view text);

}  // namespace bumpfall
