#include "platform/ui/TextDirection.h"

#include <fribidi.h>

#include <algorithm>
#include <numeric>

namespace bumpfall {
namespace {

bool In(std::uint32_t cp, std::uint32_t first, std::uint32_t last) {
    return cp >= first && cp <= last;
}

}  // namespace

BidiClass ClassOf(std::uint32_t cp) {
    const FriBidiCharType type = fribidi_get_bidi_type(cp);
    if (FRIBIDI_IS_RTL(type) && FRIBIDI_IS_LETTER(type)) {
        return BidiClass::Right;
    }
    // Numbers, Arabic-Indic ones included, keep their left-to-right order inside right-to-left text.
    if (type == FRIBIDI_TYPE_LTR || FRIBIDI_IS_NUMBER(type)) {
        return BidiClass::Left;
    }
    return BidiClass::Neutral;
}

const char* RightToLeftScript(std::uint32_t cp) {
    if (ClassOf(cp) != BidiClass::Right) {
        return nullptr;
    }
    if (In(cp, 0x0590, 0x05FF) || In(cp, 0xFB1D, 0xFB4F)) {
        return "Hebr";
    }
    if (In(cp, 0x0700, 0x074F)) {
        return "Syrc";
    }
    if (In(cp, 0x0780, 0x07BF)) {
        return "Thaa";
    }
    if (In(cp, 0x07C0, 0x07FF)) {
        return "Nkoo";
    }
    return "Arab";
}

bool IsDefaultIgnorable(std::uint32_t cp) {
    return cp == 0x00AD || cp == 0x034F || In(cp, 0x200B, 0x200F) || In(cp, 0x202A, 0x202E) ||
           In(cp, 0x2060, 0x206F) || cp == 0xFEFF || In(cp, 0xFE00, 0xFE0F) || In(cp, 0xE0000, 0xE0FFF);
}

std::vector<int> ResolveLevels(const std::vector<std::uint32_t>& paragraph) {
    const auto length = static_cast<FriBidiStrIndex>(paragraph.size());
    std::vector<FriBidiCharType> types(paragraph.size());
    std::vector<FriBidiBracketType> brackets(paragraph.size());
    std::vector<FriBidiLevel> levels(paragraph.size());
    fribidi_get_bidi_types(paragraph.data(), length, types.data());
    fribidi_get_bracket_types(paragraph.data(), length, types.data(), brackets.data());
    FriBidiParType direction = FRIBIDI_PAR_ON;
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &direction,
                                            levels.data()) == 0) {
        return std::vector<int>(paragraph.size(), 0);  // out of memory: leave the text in logical order
    }
    return {levels.begin(), levels.end()};
}

std::vector<std::size_t> VisualOrder(const std::vector<int>& levels) {
    const auto length = static_cast<FriBidiStrIndex>(levels.size());
    std::vector<FriBidiStrIndex> map(levels.size());
    std::iota(map.begin(), map.end(), 0);
    std::vector<FriBidiLevel> lineLevels(levels.begin(), levels.end());
    // The items are whole runs, not characters: typed as neutrals, none counts as the line's trailing
    // white space, so only the reversal by levels applies and the paragraph direction goes unused.
    const std::vector<FriBidiCharType> types(levels.size(), FRIBIDI_TYPE_ON);
    if (fribidi_reorder_line(0, types.data(), length, 0, FRIBIDI_PAR_LTR, lineLevels.data(), nullptr,
                             map.data()) == 0 &&
        !levels.empty()) {
        std::iota(map.begin(), map.end(), 0);  // out of memory: leave the runs in logical order
    }
    return {map.begin(), map.end()};
}

}  // namespace bumpfall
