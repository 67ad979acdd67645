/*
 * Maps booleans and 64-bit integers onto 32-bit preference entries. SetLong cuts a value in two
 * with SplitLong and stores the halves under suffixed keys; GetLong cuts the default the same way,
 * reads both halves and joins them again. The suffixes and the split must stay as they are, or
 * values already stored can no longer be read.
 */
#include "util/PlayerPrefX.h"

#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PlayerPrefsException.h"

namespace bumpfall {

namespace {

std::string LowKey(std::string_view key) {
    return std::string(key) + "_lowBits";
}
std::string HighKey(std::string_view key) {
    return std::string(key) + "_highBits";
}

}  // namespace

void PlayerPrefX::SplitLong(std::int64_t input, std::int32_t& lowBits, std::int32_t& highBits) {
    // Going through unsigned types keeps just the low 32 bits: 4294967298 splits into low 2 and
    // high 1, and -1 into -1 and -1.
    lowBits = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(input)));
    highBits = static_cast<std::int32_t>(input >> 32);
}

// Turns the store's exception into a false result, whereas SetLong lets it reach the caller.
bool PlayerPrefX::SetBool(std::string_view name, bool value) {
    try {
        PlayerPrefs::SetInt(name, value ? 1 : 0);
        return true;
    } catch (const PlayerPrefsException&) {
        return false;
    }
}

bool PlayerPrefX::GetBool(std::string_view name, bool defaultValue) {
    return PlayerPrefs::GetInt(name, defaultValue ? 1 : 0) == 1;
}

void PlayerPrefX::SetLong(std::string_view key, std::int64_t value) {
    std::int32_t lowBits = 0;
    std::int32_t highBits = 0;
    SplitLong(value, lowBits, highBits);
    PlayerPrefs::SetInt(LowKey(key), lowBits);
    PlayerPrefs::SetInt(HighKey(key), highBits);
}

std::int64_t PlayerPrefX::GetLong(std::string_view key, std::int64_t defaultValue) {
    std::int32_t lowDefault = 0;
    std::int32_t highDefault = 0;
    SplitLong(defaultValue, lowDefault, highDefault);
    const std::int32_t lowBits = PlayerPrefs::GetInt(LowKey(key), lowDefault);
    const std::int32_t highBits = PlayerPrefs::GetInt(HighKey(key), highDefault);
    // The low half joins as unsigned so its top bit does not spread into the high half.
    return static_cast<std::int64_t>(
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(highBits)) << 32) |
        static_cast<std::uint32_t>(lowBits));
}

std::int64_t PlayerPrefX::GetLong(std::string_view key) {
    return GetLong(key, 0);
}

}  // namespace bumpfall
