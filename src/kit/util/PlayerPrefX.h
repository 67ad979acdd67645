#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bumpfall {

// Booleans and 64-bit integers on top of the preference store's 32-bit entries.
//
// Stored layout (read by every later version):
//   bool K   -> int entry K: 1 true, 0 false (anything else reads as false)
//   int64 K  -> int entries K + "_lowBits" (low 32 bits, same bit pattern) and K + "_highBits" (V >> 32);
//               there is no entry K itself.
class PlayerPrefX {
public:
    PlayerPrefX() = delete;

    static void SplitLong(std::int64_t input, std::int32_t& lowBits, std::int32_t& highBits);

    // False when the store refused the write.
    static bool SetBool(std::string_view name, bool value);
    static bool GetBool(std::string_view name, bool defaultValue);

    // Low half first; a refused write raises PlayerPrefsException.
    static void SetLong(std::string_view key, std::int64_t value);
    // Each half falls back to the matching half of `defaultValue` on its own.
    static std::int64_t GetLong(std::string_view key, std::int64_t defaultValue);
    static std::int64_t GetLong(std::string_view key);
};

}  // namespace bumpfall
