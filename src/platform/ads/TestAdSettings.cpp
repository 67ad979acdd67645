/*
 * Reads the test ad settings from key=value text. Load applies each source to the same object in
 * turn, so a later entry overwrites an earlier one and a key that is not mentioned keeps its
 * default. Apply cuts the text into entries and ApplyEntry picks the parser for the key; a false
 * result becomes a warning, and reading goes on with the next entry.
 */
#include "platform/ads/TestAdSettings.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/Log.h"

namespace bumpfall {

namespace {

// Also strips the carriage return that Windows line ends leave before the newline. The result is a
// view into the caller's text.
std::string_view Trim(std::string_view s) {
    const std::size_t begin = s.find_first_not_of(" \t\r");
    if (begin == std::string_view::npos) {
        return {};
    }
    return s.substr(begin, s.find_last_not_of(" \t\r") - begin + 1);
}

// Matches exact lower-case words: "True" is refused and leaves out unchanged.
bool ParseBool(std::string_view text, bool& out) {
    if (text == "true" || text == "1" || text == "yes") {
        out = true;
        return true;
    }
    if (text == "false" || text == "0" || text == "no") {
        out = false;
        return true;
    }
    return false;
}

template <class T>
bool ParseNumber(std::string_view text, T& out) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "5s" yields 5 but stops at the s, so it is refused. On
    // failure out keeps its value.
    if (error != std::errc() || end != text.data() + text.size()) {
        return false;
    }
    out = value;
    return true;
}

bool ParseSeconds(std::string_view text, float& out) {
    float value = 0;
    // Written as a negated comparison so that NaN, which from_chars can parse, is refused along
    // with negative numbers.
    if (!ParseNumber(text, value) || !(value >= 0)) {
        return false;
    }
    out = value;
    return true;
}

bool ParseNetwork(std::string_view text, std::optional<bool>& out) {
    if (text == "device") {
        out.reset();
    } else if (text == "online") {
        out = true;
    } else if (text == "offline") {
        out = false;
    } else {
        return false;
    }
    return true;
}

bool ApplyEntry(TestAdSettings& settings, std::string_view key, std::string_view value) {
    if (key == "fill")
        return ParseBool(value, settings.fill);
    if (key == "countdown")
        return ParseSeconds(value, settings.countdown);
    if (key == "reward_delay")
        return ParseSeconds(value, settings.rewardDelay);
    if (key == "auto_close")
        return ParseBool(value, settings.autoClose);
    if (key == "show_fail")
        return ParseBool(value, settings.showFail);
    if (key == "fail_code")
        return ParseNumber(value, settings.failCode);
    if (key == "close_after_fail")
        return ParseBool(value, settings.closeAfterFail);
    if (key == "revenue")
        return ParseNumber(value, settings.revenue) && settings.revenue >= 0;
    if (key == "network")
        return ParseNetwork(value, settings.network);
    return false;
}

}  // namespace

void TestAdSettings::Apply(std::string_view text) {
    while (!text.empty()) {
        const std::size_t stop = text.find_first_of("\n;");
        std::string_view entry = text.substr(0, stop);
        text = stop == std::string_view::npos ? std::string_view() : text.substr(stop + 1);
        // The comment is cut after the split, so a ';' ends it too: in "# a; fill=false" the first
        // entry is empty and the second still applies.
        entry = Trim(entry.substr(0, entry.find('#')));
        if (entry.empty()) {
            continue;
        }
        const std::size_t equals = entry.find('=');
        const std::string_view key = Trim(entry.substr(0, equals));
        const std::string_view value = equals == std::string_view::npos ? "" : Trim(entry.substr(equals + 1));
        if (equals == std::string_view::npos || !ApplyEntry(*this, key, value)) {
            Log::Warning("TestAds: ignored setting \"" + std::string(entry) + "\"");
        }
    }
}

TestAdSettings TestAdSettings::Load(const std::filesystem::path& directory) {
    TestAdSettings settings;
    if (std::ifstream file(directory / kFileName); file) {
        std::ostringstream text;
        text << file.rdbuf();
        settings.Apply(text.str());
    }
    if (const char* environment = std::getenv(kEnvironmentVariable)) {
        settings.Apply(environment);
    }
    return settings;
}

}  // namespace bumpfall
