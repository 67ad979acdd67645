/*
 * Looks up and edits the name and value lists of requests and responses, and decodes form text
 * into such a list. Lookups scan from the front and take the first match, ignoring case for header
 * names but not for parameter names. A malformed percent escape is kept as plain text rather than
 * refused.
 */
#include "HttpMessage.h"

#include <strings.h>

#include <algorithm>
#include <charconv>
#include <optional>

namespace bumpfall::server {
namespace {

bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && strcasecmp(a.c_str(), b.c_str()) == 0;
}

// The result points into `fields`, so it holds until that list changes.
const std::string* Find(const std::vector<std::pair<std::string, std::string>>& fields,
                        const std::string& name, bool ignoreCase) {
    for (const auto& [key, value] : fields) {
        if (ignoreCase ? SameName(key, name) : key == name) {
            return &value;
        }
    }
    return nullptr;
}

// The byte of the two hex digits at `at`, or none.
std::optional<char> HexByte(const std::string& text, size_t at) {
    if (at + 2 > text.size()) {
        return std::nullopt;
    }
    unsigned value = 0;
    const char* end = text.data() + at + 2;
    // Parsing stops at the first character that is no hex digit: for "4G" the pointer ends one
    // short of `end`, so the pair is refused.
    if (std::from_chars(text.data() + at, end, value, 16).ptr != end) {
        return std::nullopt;
    }
    return static_cast<char>(value);
}

}  // namespace

HttpReply HttpResponse::Defer() {
    // `deferrer` must have been set before this: calling an empty std::function throws.
    deferred_ = true;
    return deferrer();
}

bool HttpRequest::has_header(const std::string& name) const {
    return Find(headers, name, true) != nullptr;
}

// A missing header and an empty one look the same here; has_header() tells them apart.
std::string HttpRequest::get_header_value(const std::string& name) const {
    const std::string* value = Find(headers, name, true);
    return value ? *value : std::string();
}

std::string HttpRequest::joined_header_value(const std::string& name) const {
    std::string joined;
    for (const auto& [key, value] : headers) {
        if (SameName(key, name)) {
            joined += (joined.empty() ? "" : ", ") + value;
        }
    }
    return joined;
}

bool HttpRequest::has_param(const std::string& name) const {
    return Find(params, name, false) != nullptr;
}

std::string HttpRequest::get_param_value(const std::string& name) const {
    const std::string* value = Find(params, name, false);
    return value ? *value : std::string();
}

bool HttpResponse::set_header(const std::string& name, const std::string& value) {
    // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 text, would be
    // negative and count as control characters.
    const auto control = [](char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\t'; };
    if (std::any_of(value.begin(), value.end(), control) || std::any_of(name.begin(), name.end(), control)) {
        return false;
    }
    // A name already present, in whatever case, keeps its place and spelling and gets the new
    // value, so setting a header twice does not send it twice.
    for (auto& [key, existing] : headers) {
        if (SameName(key, name)) {
            existing = value;
            return true;
        }
    }
    headers.emplace_back(name, value);
    return true;
}

void HttpResponse::set_content(std::string content, const std::string& contentType) {
    body = std::move(content);
    set_header("Content-Type", contentType);
}

void HttpResponse::set_redirect(const std::string& location) {
    if (set_header("Location", location)) {
        status = 302;
    }
}

std::string PercentDecode(const std::string& text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const std::optional<char> escaped = c == '%' ? HexByte(text, i + 1) : std::nullopt;
        if (escaped) {
            out.push_back(*escaped);
            // Skips the two digits; the loop's own step passes the '%'. Decoded bytes are not
            // looked at again, so "%2541" gives "%41".
            i += 2;
        } else {
            out.push_back(plusIsSpace && c == '+' ? ' ' : c);
        }
    }
    return out;
}

void ParseFormFields(const std::string& text, std::vector<std::pair<std::string, std::string>>& out) {
    size_t start = 0;
    // The last field sets `start` to size + 1, which ends the loop. After a trailing '&' it equals
    // the size, and the empty field found there is skipped.
    while (start <= text.size()) {
        size_t end = text.find('&', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string field = text.substr(start, end - start);
        if (!field.empty()) {
            const size_t equals = field.find('=');
            // Split before decoding, so an escaped '&' or '=' stays inside its name or value. The
            // first '=' divides: "a=b=c" gives "a" and "b=c", and a bare "a" gets an empty value.
            out.emplace_back(
                PercentDecode(field.substr(0, equals), true),
                equals == std::string::npos ? std::string() : PercentDecode(field.substr(equals + 1), true));
        }
        start = end + 1;
    }
}

}  // namespace bumpfall::server
