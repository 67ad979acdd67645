/*
 * Splits a string with colour tags into runs of one colour each. ParseTextRuns scans once, keeping
 * a stack of open colours and the start of the plain text not yet emitted; each accepted tag
 * flushes that text in the colour that held before it. Malformed tags stay in the text as ordinary
 * characters.
 */
#include "platform/ui/TextMarkup.h"

#include <optional>

namespace bumpfall {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// "<color=#RRGGBB>" or "<color=#RRGGBBAA>" at the start of s: its colour and length.
std::optional<Rgba8> OpeningTag(std::string_view s, std::size_t& length) {
    constexpr std::string_view prefix = "<color=#";
    if (!s.starts_with(prefix)) {
        return std::nullopt;
    }
    const std::size_t close = s.find('>', prefix.size());
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view hex = s.substr(prefix.size(), close - prefix.size());
    if (hex.size() != 6 && hex.size() != 8) {
        return std::nullopt;
    }
    // Six digits leave alpha at 255; eight overwrite it.
    std::uint8_t channels[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int hi = HexDigit(hex[i]);
        const int lo = HexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) {
            return std::nullopt;
        }
        channels[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    // Set on success alone, counting the bracket: "<color=#FF0000>" gives 15.
    length = close + 1;
    return Rgba8{channels[0], channels[1], channels[2], channels[3]};
}

constexpr std::string_view kClosingTag = "</color>";

// Drops empty pieces and joins neighbours of equal colour, so runs are non-empty and adjacent ones
// differ in colour.
void Append(std::vector<TextRun>& runs, std::string_view text, Rgba8 color) {
    if (text.empty()) {
        return;
    }
    if (!runs.empty() && runs.back().color == color) {
        runs.back().text += text;
    } else {
        runs.push_back({std::string(text), color});
    }
}

}  // namespace

std::vector<TextRun> ParseTextRuns(std::string_view text, Rgba8 baseColor, bool markup) {
    std::vector<TextRun> runs;
    if (!markup) {
        Append(runs, text, baseColor);
        return runs;
    }
    // A tag only counts when it is closed later on; otherwise it is shown as written.
    std::vector<Rgba8> stack;
    std::size_t i = 0;
    std::size_t plainStart = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        const std::string_view rest = text.substr(i);
        std::size_t length = 0;
        // Read before the stack changes, because the text waiting to be flushed lies in front of
        // the tag.
        const Rgba8 current = stack.empty() ? baseColor : stack.back();
        if (std::optional<Rgba8> color = OpeningTag(rest, length)) {
            if (rest.find(kClosingTag, length) != std::string_view::npos) {
                Append(runs, text.substr(plainStart, i - plainStart), current);
                stack.push_back(*color);
                i += length;
                plainStart = i;
                continue;
            }
        } else if (!stack.empty() && rest.starts_with(kClosingTag)) {
            Append(runs, text.substr(plainStart, i - plainStart), current);
            stack.pop_back();
            i += kClosingTag.size();
            plainStart = i;
            continue;
        }
        ++i;
    }
    // The remainder after the last accepted tag; for "a<color=#FF0000>b</color>c" this adds "c" in
    // the base colour as the third run.
    Append(runs, text.substr(plainStart), stack.empty() ? baseColor : stack.back());
    return runs;
}

std::string StripTextMarkup(std::string_view text) {
    std::string out;
    // Goes through the same parser as drawing, so a tag that would be shown as written stays in
    // the result too. The base colour does not matter here.
    for (const TextRun& run : ParseTextRuns(text, {}, true)) {
        out += run.text;
    }
    return out;
}

}  // namespace bumpfall
