/*
 * Reads a snapshot's children as text or numbers, giving nullopt when a child is missing or does
 * not convert whole. Both number readers start from ChildText, so 5 and "5" read alike.
 */
#include "platform/cloud/DataSnapshot.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace bumpfall {

std::optional<std::string> DataSnapshot::ChildText(std::string_view child) const {
    const JsonValue* found = value.Find(child);
    if (found == nullptr) {
        return std::nullopt;
    }
    return found->IsString() ? found->AsString() : found->Dump();
}

std::optional<std::int64_t> DataSnapshot::ChildInteger(std::string_view child) const {
    const auto text = ChildText(child);
    if (!text || text->empty()) {
        return std::nullopt;
    }
    std::int64_t number = 0;
    // from_chars rejects a leading plus sign, so it is stepped over. Trailing characters, as in
    // "12x", and values beyond 64 bits give nullopt.
    const char* begin = text->data() + (text->front() == '+' ? 1 : 0);
    const auto [end, error] = std::from_chars(begin, text->data() + text->size(), number);
    if (error != std::errc() || end != text->data() + text->size() || begin == end) {
        return std::nullopt;
    }
    return number;
}

std::optional<double> DataSnapshot::ChildDouble(std::string_view child) const {
    const auto text = ChildText(child);
    if (!text || text->empty()) {
        return std::nullopt;
    }
    char* end = nullptr;
    // strtod sets errno on a range error but never clears it, so an old ERANGE would reject a good
    // number.
    errno = 0;
    const double number = std::strtod(text->c_str(), &end);
    // strtod also accepts "inf" and "nan", which isfinite turns away.
    if (end != text->c_str() + text->size() || errno == ERANGE || !std::isfinite(number)) {
        return std::nullopt;
    }
    return number;
}

}  // namespace bumpfall
