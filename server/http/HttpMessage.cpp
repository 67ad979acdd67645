#include "HttpMessage.h"

#include <strings.h>

#include <algorithm>

namespace bumpfall::server {
namespace {

bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && strcasecmp(a.c_str(), b.c_str()) == 0;
}

const std::string* Find(const std::vector<std::pair<std::string, std::string>>& fields,
                        const std::string& name, bool ignoreCase) {
    for (const auto& [key, value] : fields) {
        if (ignoreCase ? SameName(key, name) : key == name) {
            return &value;
        }
    }
    return nullptr;
}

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

}  // namespace

bool HttpRequest::has_header(const std::string& name) const {
    return Find(headers, name, true) != nullptr;
}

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

void HttpResponse::set_header(const std::string& name, const std::string& value) {
    const auto control = [](char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\t'; };
    if (std::any_of(value.begin(), value.end(), control) || std::any_of(name.begin(), name.end(), control)) {
        return;
    }
    for (auto& [key, existing] : headers) {
        if (SameName(key, name)) {
            existing = value;
            return;
        }
    }
    headers.emplace_back(name, value);
}

void HttpResponse::set_content(const std::string& content, const std::string& contentType) {
    body = content;
    set_header("Content-Type", contentType);
}

void HttpResponse::set_redirect(const std::string& location) {
    status = 302;
    set_header("Location", location);
}

std::string PercentDecode(const std::string& text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2])));
            i += 2;
        } else {
            out.push_back(plusIsSpace && c == '+' ? ' ' : c);
        }
    }
    return out;
}

void ParseFormFields(const std::string& text, std::vector<std::pair<std::string, std::string>>& out) {
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('&', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string field = text.substr(start, end - start);
        if (!field.empty()) {
            const size_t equals = field.find('=');
            out.emplace_back(
                PercentDecode(field.substr(0, equals), true),
                equals == std::string::npos ? std::string() : PercentDecode(field.substr(equals + 1), true));
        }
        start = end + 1;
    }
}

}  // namespace bumpfall::server
