#pragma once

#include "naming/PlayerNameCharacters.h"

#include <string_view>

namespace bumpfall {

// Longest player name the rename field takes, in Unicode code points.
inline constexpr int kMaxPlayerNameLength = 16;

// Characters a name may hold: no controls, format characters, line or paragraph separators or
// noncharacters, since they hide, reorder or break the text they sit in.
inline constexpr bool IsAllowedInPlayerName(char32_t cp) {
    const bool control = cp < 0x20 || (cp >= 0x7F && cp < 0xA0);
    return !control && !IsFormatCharacter(cp) && cp != 0x2028 && cp != 0x2029 && !IsNoncharacter(cp);
}

// A character that shows on its own: not a space, a combining mark or a blank glyph.
inline constexpr bool IsVisibleInPlayerName(char32_t cp) {
    return !IsSpaceSeparator(cp) && !IsCombiningMark(cp) && !IsBlankGlyph(cp);
}

// A player name is well-formed UTF-8, 1 to kMaxPlayerNameLength code points of allowed characters, at
// least one of them visible.
inline bool IsValidPlayerName(std::string_view name) {
    int codePoints = 0;
    bool visible = false;
    for (size_t i = 0; i < name.size();) {
        const auto lead = static_cast<unsigned char>(name[i]);
        int extra = 0;
        char32_t cp = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            cp = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            cp = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            cp = lead & 0x07;
        } else {
            return false;
        }
        if (i + extra >= name.size()) {
            return false;  // truncated sequence
        }
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(name[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            cp = (cp << 6) | (next & 0x3F);
        }
        constexpr char32_t kMinForLength[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMinForLength[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;  // overlong, out of range or a surrogate
        }
        if (!IsAllowedInPlayerName(cp)) {
            return false;
        }
        visible = visible || IsVisibleInPlayerName(cp);
        i += extra + 1;
        if (++codePoints > kMaxPlayerNameLength) {
            return false;
        }
    }
    return visible;
}

}  // namespace bumpfall
