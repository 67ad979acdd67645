/*
 * Splits a redirect URI into scheme, authority and the rest, and accepts it only if each part fits
 * a narrow form. The host and port are settled first, then the path and query are read character
 * by character.
 */
#include "LoopbackRedirect.h"

#include <cctype>

namespace bumpfall::server {
namespace {

constexpr size_t kMaxRedirectLength = 2048;

bool IsHex(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// RFC 3986 pchar, "/" and "?": what a path and query are made of, escapes aside.
bool IsPathOrQueryCharacter(char c) {
    constexpr std::string_view kOthers = "-._~!$&'()*+,;=:@/?";
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || kOthers.find(c) != std::string_view::npos;
}

// At most five digits keep the sum well inside an int; 65535 passes, 65536 and 0 do not, and 00080
// counts as 80.
bool IsPort(std::string_view digits) {
    if (digits.empty() || digits.size() > 5) {
        return false;
    }
    int port = 0;
    for (const char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            return false;
        }
        port = port * 10 + (c - '0');
    }
    return port >= 1 && port <= 65535;
}

}  // namespace

bool IsLoopbackRedirect(std::string_view uri) {
    constexpr std::string_view kScheme = "http://";
    if (uri.size() > kMaxRedirectLength || uri.substr(0, kScheme.size()) != kScheme) {
        return false;
    }
    const std::string_view rest = uri.substr(kScheme.size());
    const size_t authorityEnd = rest.find_first_of("/?#");
    const std::string_view authority = rest.substr(0, authorityEnd);
    bool knownHost = false;
    // Each prefix ends in its colon, so a longer host name that merely begins with localhost does
    // not match.
    for (const std::string_view host : {"127.0.0.1:", "[::1]:", "localhost:"}) {
        if (authority.substr(0, host.size()) == host && IsPort(authority.substr(host.size()))) {
            knownHost = true;
        }
    }
    if (!knownHost) {
        return false;  // also refuses user info: "@" is no port digit
    }
    const std::string_view pathAndQuery =
        authorityEnd == std::string_view::npos ? std::string_view() : rest.substr(authorityEnd);
    for (size_t i = 0; i < pathAndQuery.size(); ++i) {
        const char c = pathAndQuery[i];
        if (c == '%') {
            // Both digits must lie inside the text: in /%41 the escape ends on the last character,
            // while /%4 is refused.
            if (i + 2 >= pathAndQuery.size() || !IsHex(pathAndQuery[i + 1]) || !IsHex(pathAndQuery[i + 2])) {
                return false;
            }
            i += 2;
        } else if (!IsPathOrQueryCharacter(c)) {
            // A fragment ends here too, as # is not among the permitted characters.
            return false;
        }
    }
    return true;
}

}  // namespace bumpfall::server
