/*
 * Reads the arguments from left to right into one set of options and stops at the first error.
 * ParseLaunchOptions splits name from value, TakesValue tells whether the option needs one, and
 * Apply checks and stores it; plain switches are set in the loop itself. An option given twice
 * keeps its last value. After an error the options may be half filled, so callers test ok() before
 * using them.
 */
#include "modes/LaunchOptions.h"

#include <charconv>
#include <limits>

namespace bumpfall {

namespace {

// A whole decimal number in [min, max], nothing else.
std::optional<long long> ParseNumber(const std::string& text, long long min, long long max) {
    // from_chars skips no spaces and accepts no plus sign, and it reports a number too large for
    // the type through ec. Requiring ptr to reach the end refuses trailing text such as "12x".
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || value < min || value > max) {
        return std::nullopt;
    }
    return value;
}

// This list and the branches of Apply must agree: a name missing here is reported as unknown, and
// one missing there falls into the last branch and is stored as the screenshot file.
bool TakesValue(const std::string& name) {
    for (const char* option : {"--matches", "--enemies", "--seed", "--data-dir", "--server", "--screenshot",
                               "--frames", "--scene", "--script-input", "--window"}) {
        if (name == option) {
            return true;
        }
    }
    return false;
}

// Applies one option with its value; returns an error text, empty on success.
std::string Apply(LaunchOptions& o, const std::string& name, const std::string& value) {
    if (name == "--matches") {
        const auto n = ParseNumber(value, 1, 1000000);
        if (!n) {
            return "--matches needs a whole number of at least 1, not '" + value + "'";
        }
        o.matches = static_cast<int>(*n);
    } else if (name == "--enemies") {
        const auto n = ParseNumber(value, 0, 1000);
        // The range is only an outer bound; the three sizes are the real test, so 5 is refused
        // although it lies within it.
        if (!n || (*n != 4 && *n != 12 && *n != 34)) {
            return "--enemies must be 4, 12 or 34, not '" + value + "'";
        }
        o.enemies = static_cast<int>(*n);
    } else if (name == "--seed") {
        // The upper bound is the largest 32-bit value, so the cast below loses nothing.
        const auto n = ParseNumber(value, 0, std::numeric_limits<std::uint32_t>::max());
        if (!n) {
            return "--seed needs a whole number from 0 to 4294967295, not '" + value + "'";
        }
        o.seed = static_cast<std::uint32_t>(*n);
    } else if (name == "--frames") {
        const auto n = ParseNumber(value, 1, std::numeric_limits<int>::max());
        if (!n) {
            return "--frames needs a whole number of at least 1, not '" + value + "'";
        }
        o.frames = static_cast<int>(*n);
    } else if (name == "--window") {
        const size_t x = value.find('x');
        // Splits at the first x: "540x960" gives 540 and 960. Without an x both halves are empty;
        // "540x" fails on its empty height and "540x960x2" on the text after the second number.
        const auto w = x == std::string::npos ? std::nullopt : ParseNumber(value.substr(0, x), 64, 8192);
        const auto h = x == std::string::npos ? std::nullopt : ParseNumber(value.substr(x + 1), 64, 8192);
        if (!w || !h) {
            return "--window needs WIDTHxHEIGHT in pixels (64 to 8192 each), not '" + value + "'";
        }
        o.windowWidth = static_cast<int>(*w);
        o.windowHeight = static_cast<int>(*h);
    } else if (name == "--script-input") {
        // Stored without a check; an empty name counts as no script when main reads it.
        o.scriptInput = value;
    } else if (name == "--scene") {
        if (value == "lobby") {
            o.scene = LaunchOptions::StartScene::Lobby;
        } else if (value == "match") {
            o.scene = LaunchOptions::StartScene::Match;
        } else if (value == "wardrobe") {
            o.scene = LaunchOptions::StartScene::Wardrobe;
        } else {
            return "--scene must be lobby or match (or wardrobe for a screenshot), not '" + value + "'";
        }
    } else if (name == "--server") {
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        if (value.rfind("http://", 0) != 0 && value.rfind("https://", 0) != 0) {
            return "--server needs an http:// or https:// address, not '" + value + "'";
        }
        o.serverUrl = value;
    } else if (value.empty()) {
        // Just the data directory and the screenshot file get this far. Both take any text but an
        // empty one, as "--data-dir=" would give.
        return name + " needs a value";
    } else if (name == "--data-dir") {
        o.dataDir = value;
    } else {
        o.screenshotFile = value;
    }
    return {};
}

}  // namespace

LaunchParseResult ParseLaunchOptions(const std::vector<std::string>& args) {
    LaunchParseResult result;
    LaunchOptions& o = result.options;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        // "--frames=20" becomes the name "--frames" and the value "20". The first equals sign
        // splits, so a value may hold more of them. The value is copied out before the name is cut
        // short.
        if (const size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
        }
        if (TakesValue(name)) {
            if (!value) {
                // A following argument that starts with two dashes is taken for the next option,
                // so "--frames --bots" is an error. A value that begins that way has to be joined
                // with an equals sign.
                if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                    result.error = name + " needs a value";
                    return result;
                }
                // Moves the index on as well, so the value is not read again as an option.
                value = args[++i];
            }
            result.error = Apply(o, name, *value);
            if (!result.ok()) {
                return result;
            }
            continue;
        }
        // Points at the switch to set, so that the checks for unknown names and unwanted values
        // are written once for all of them.
        bool* flag = nullptr;
        if (name == "--headless") {
            flag = &o.headless;
        } else if (name == "--bots") {
            flag = &o.bots;
        } else if (name == "--dev") {
            flag = &o.dev;
        } else if (name == "--gles") {
            flag = &o.gles;
        } else if (name == "--startup-report") {
            flag = &o.startupReport;
        } else if (name == "--player-report") {
            flag = &o.playerReport;
        } else if (name == "--view-report") {
            flag = &o.viewReport;
        } else if (name == "--help" || name == "-h") {
            flag = &o.help;
        }
        if (!flag) {
            // Quotes the argument as it was typed, with the part after an equals sign, which name
            // has lost by now.
            result.error = "unknown option '" + args[i] + "'";
            return result;
        }
        // "--bots=0" is refused, since setting the switch regardless would do the opposite of what
        // was asked.
        if (value) {
            result.error = name + " takes no value";
            return result;
        }
        *flag = true;
    }
    // Tested after the loop, so the order in which the two were given makes no difference.
    if (!o.screenshotFile.empty() && o.headless) {
        result.error = "--screenshot needs a window; it cannot be combined with --headless";
    }
    return result;
}

// The defaults and limits in this text are written by hand, so a change to the option defaults or
// to the checks in Apply has to be repeated here.
std::string LaunchUsage() {
    return "Usage: bumpfall [options]\n"
           "  --headless          run without a window, GL or audio device\n"
           "  --bots              a bot steers the player's fighter\n"
           "  --matches N         matches to play with --bots (default 1)\n"
           "  --enemies 4|12|34   enemies per match (default 12)\n"
           "  --seed N            fix the random source (0..4294967295)\n"
           "  --data-dir DIR      keep all stored state in DIR\n"
           "  --dev               the development environment\n"
           "  --server URL        game services address (default: offline)\n"
           "  --screenshot FILE   write a PNG of the window after --frames frames\n"
           "  --frames N          play N frames, then exit\n"
           "  --scene lobby|match the scene to open on (default lobby); wardrobe: dressed cats, for "
           "screenshots\n"
           "  --gles              use an OpenGL ES context\n"
           "  --startup-report    print start-up timings\n"
           "  --script-input FILE replay the timed touches in FILE\n"
           "  --player-report     print the player's screen position and heading at exit\n"
           "  --view-report       with --bots: after each match, the rivals the camera showed and how\n"
           "                      many fell with no bounce before\n"
           "  --window WxH        window (and screenshot) size in pixels (default 540x960)\n"
           "  --help              show this text\n";
}

}  // namespace bumpfall
