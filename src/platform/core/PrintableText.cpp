/*
 * Reads the text one UTF-8 sequence at a time, copying printable sequences and escaping the
 * others. A sequence is decoded and validated first, then judged by its code point. A byte that
 * starts no well-formed sequence is escaped alone and reading resumes at the next byte, so a
 * broken sequence cannot swallow valid text after it.
 */
#include "platform/core/PrintableText.h"

#include <cstdint>
#include <cstdio>

namespace bumpfall {
namespace {

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Length of the well-formed UTF-8 sequence at the start of text (its code point in codePoint), or 0.
std::size_t SequenceLength(std::string_view text, std::uint32_t& codePoint) {
    // The cast matters where char is signed: bytes from 0x80 up would otherwise be negative and
    // fail the range tests. The text must not be empty, which the caller's loop ensures.
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = at(0);
    std::size_t length = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    // 0x80 to 0xBF are continuation bytes, and 0xC0 and 0xC1 could only begin overlong forms, so
    // none of them is accepted as a lead.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07u;
    } else {
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (!IsContinuation(at(i))) {
            return 0;
        }
        // Each continuation byte adds six bits. For E2 80 AE the value goes 0x2, 0x80, 0x202E,
        // which IsPrintable then refuses as a reordering control.
        codePoint = (codePoint << 6) | (at(i) & 0x3Fu);
    }
    // The lead byte alone does not rule these out: E0 80 80 would be an overlong zero, and F4 90
    // 80 80 decodes to 0x110000, past the last code point.
    const bool overlong = (length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000);
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    return overlong || surrogate || codePoint > 0x10FFFF ? 0 : length;
}

bool IsPrintable(std::uint32_t codePoint) {
    const bool control = codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F);
    const bool reordering = codePoint == 0x200E || codePoint == 0x200F ||
                            (codePoint >= 0x202A && codePoint <= 0x202E) ||
                            (codePoint >= 0x2066 && codePoint <= 0x2069);
    return !control && !reordering;
}

void AppendEscape(std::string& out, std::uint32_t codePoint, bool isByte) {
    switch (codePoint) {
        case '\n':
            out += "\\n";
            return;
        case '\r':
            out += "\\r";
            return;
        case '\t':
            out += "\\t";
            return;
        default:
            break;
    }
    char escape[12];
    std::snprintf(escape, sizeof escape, isByte || codePoint < 0x80 ? "\\x%02x" : "\\u%04x",
                  static_cast<unsigned>(codePoint));
    out += escape;
}

}  // namespace

std::string PrintableText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        std::uint32_t codePoint = 0;
        const std::size_t length = SequenceLength(text, codePoint);
        if (length == 0) {
            AppendEscape(out, static_cast<unsigned char>(text[0]), true);
            text.remove_prefix(1);
            continue;
        }
        if (IsPrintable(codePoint)) {
            out.append(text.substr(0, length));
        } else {
            AppendEscape(out, codePoint, false);
        }
        text.remove_prefix(length);
    }
    return out;
}

}  // namespace bumpfall
