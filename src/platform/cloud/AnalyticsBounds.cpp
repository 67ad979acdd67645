/*
 * Checks one event or user property and returns the first broken rule as a phrase the caller can
 * put after its own words, or an empty text when all hold. Both checks test the name first, and an
 * event's parameter names follow the same rule as its own. Sizes are counted in bytes, and a size
 * exactly at a limit passes.
 */
#include "platform/cloud/AnalyticsBounds.h"

#include <cmath>

namespace bumpfall::AnalyticsBounds {

namespace {

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A letter, then up to 39 letters, digits or underscores.
bool IsValidName(const std::string& name) {
    // The empty test comes first because name[0] is read last.
    if (name.empty() || name.size() > kMaxNameLength || !IsAsciiLetter(name[0])) {
        return false;
    }
    for (const char c : name) {
        if (!IsAsciiLetter(c) && !(c >= '0' && c <= '9') && c != '_') {
            return false;
        }
    }
    return true;
}

// The intake refuses every request with a text holding U+0000.
bool HoldsNul(const std::string& text) {
    // Searching for the character covers the text's full length; a C string would end at the NUL
    // itself.
    return text.find('\0') != std::string::npos;
}

// The 39 is kMaxNameLength less the first letter; the two must change together.
const char* const kNameRule = "a letter followed by up to 39 letters, digits or underscores";

}  // namespace

std::string CheckEvent(const std::string& name, const JsonValue& params) {
    if (!IsValidName(name)) {
        return std::string("its name is not ") + kNameRule;
    }
    if (!params.IsObject() || params.AsObject().size() > kMaxParams) {
        return "it has more than " + std::to_string(kMaxParams) + " parameters";
    }
    for (const auto& [key, value] : params.AsObject()) {
        if (!IsValidName(key)) {
            return "the name of parameter \"" + key + "\" is not " + kNameRule;
        }
        if (value.IsString() && value.AsString().size() > kMaxTextBytes) {
            return "parameter \"" + key + "\" is a text of more than " + std::to_string(kMaxTextBytes) +
                   " bytes";
        }
        if (value.IsString() && HoldsNul(value.AsString())) {
            return "parameter \"" + key + "\" holds U+0000";
        }
        // Refuses booleans, null, arrays and objects, as well as NaN and the infinities, which
        // JSON cannot write.
        if (!value.IsString() && !(value.IsNumber() && std::isfinite(value.AsDouble()))) {
            return "parameter \"" + key + "\" is neither a text nor a finite number";
        }
    }
    return "";
}

std::string CheckUserProperty(const std::string& name, const std::string& value) {
    if (!IsValidName(name)) {
        return std::string("its name is not ") + kNameRule;
    }
    if (value.size() > kMaxPropertyBytes) {
        return "its value is longer than " + std::to_string(kMaxPropertyBytes) + " bytes";
    }
    if (HoldsNul(value)) {
        return "its value holds U+0000";
    }
    return "";
}

}  // namespace bumpfall::AnalyticsBounds
