#include "platform/ui/TextDirection.h"

#include <algorithm>

namespace bumpfall {
namespace {

bool In(std::uint32_t cp, std::uint32_t first, std::uint32_t last) {
    return cp >= first && cp <= last;
}

}  // namespace

BidiClass ClassOf(std::uint32_t cp) {
    // Arabic-Indic digits keep their left-to-right order inside right-to-left text, like European ones.
    if (In(cp, 0x0660, 0x0669) || In(cp, 0x06F0, 0x06F9)) {
        return BidiClass::Left;
    }
    if (In(cp, 0x0590, 0x08FF) || In(cp, 0xFB1D, 0xFDFF) || In(cp, 0xFE70, 0xFEFF) ||
        In(cp, 0x10800, 0x10FFF) || In(cp, 0x1E800, 0x1EFFF)) {
        return cp == 0xFEFF ? BidiClass::Neutral : BidiClass::Right;
    }
    if (cp < 0x80) {
        const bool alnum = In(cp, '0', '9') || In(cp, 'A', 'Z') || In(cp, 'a', 'z');
        return alnum ? BidiClass::Left : BidiClass::Neutral;
    }
    if (In(cp, 0x00A0, 0x00BF) || cp == 0x00D7 || cp == 0x00F7 || In(cp, 0x2000, 0x2BFF) ||
        In(cp, 0x3000, 0x3003) || In(cp, 0x3008, 0x3011) || In(cp, 0xFE00, 0xFE0F) ||
        In(cp, 0xFF01, 0xFF0F) || In(cp, 0x1F000, 0x1FAFF) || In(cp, 0xE0000, 0xE01EF)) {
        return BidiClass::Neutral;
    }
    return BidiClass::Left;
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

std::vector<int> ResolveLevels(const std::vector<BidiClass>& classes) {
    const auto first =
        std::find_if(classes.begin(), classes.end(), [](BidiClass c) { return c != BidiClass::Neutral; });
    const bool rightBase = first != classes.end() && *first == BidiClass::Right;
    const int base = rightBase ? 1 : 0;
    const auto levelOf = [&](BidiClass c) {
        if (c == BidiClass::Right) {
            return 1;
        }
        return rightBase ? 2 : 0;  // left-to-right letters inside right-to-left text nest one level deeper
    };
    std::vector<int> levels(classes.size(), base);
    std::size_t i = 0;
    while (i < classes.size()) {
        if (classes[i] != BidiClass::Neutral) {
            levels[i] = levelOf(classes[i]);
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < classes.size() && classes[end] == BidiClass::Neutral) {
            ++end;
        }
        const bool bounded = i > 0 && end < classes.size();
        const bool before = bounded && classes[i - 1] == BidiClass::Right;
        const bool after = bounded && classes[end] == BidiClass::Right;
        const int level = bounded && before == after ? (before ? 1 : levelOf(BidiClass::Left)) : base;
        std::fill(levels.begin() + static_cast<std::ptrdiff_t>(i),
                  levels.begin() + static_cast<std::ptrdiff_t>(end), level);
        i = end;
    }
    return levels;
}

std::vector<std::size_t> VisualOrder(const std::vector<int>& levels) {
    std::vector<std::size_t> order(levels.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    if (levels.empty()) {
        return order;
    }
    const int highest = *std::max_element(levels.begin(), levels.end());
    int lowestOdd = highest + 1;
    for (int l : levels) {
        if (l % 2 == 1) {
            lowestOdd = std::min(lowestOdd, l);
        }
    }
    for (int level = highest; level >= lowestOdd; --level) {
        std::size_t i = 0;
        while (i < order.size()) {
            if (levels[order[i]] < level) {
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < order.size() && levels[order[end]] >= level) {
                ++end;
            }
            std::reverse(order.begin() + static_cast<std::ptrdiff_t>(i),
                         order.begin() + static_cast<std::ptrdiff_t>(end));
            i = end;
        }
    }
    return order;
}

}  // namespace bumpfall
