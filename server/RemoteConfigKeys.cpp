/*
 * Holds the table of known configuration keys and checks proposed values against it: a key is
 * looked up by name, its type then picks the rule, and the result is an empty string or an error
 * text.
 */
#include "RemoteConfigKeys.h"

#include <algorithm>

namespace bumpfall::server {
namespace {

constexpr size_t kMaxStringValueBytes = 256;

}  // namespace

const std::vector<RemoteConfigKey>& RemoteConfigKeys() {
    using Type = RemoteConfigKey::Type;
    // Built once, on the first call, with thread-safe initialization as a function-local static;
    // the returned reference stays valid until program exit.
    static const std::vector<RemoteConfigKey> keys = {
        {"EnableReward", Type::Boolean, true}, {"AllowGuide", Type::Boolean, true},
        {"new_version", Type::String, "5.4"},  {"update_mode", Type::Integer, 0},
        {"enemy_item_rate", Type::Integer, 0}, {"enable_new_map", Type::Boolean, false},
    };
    return keys;
}

bool IsRemoteConfigKey(const std::string& key) {
    const auto& keys = RemoteConfigKeys();
    return std::any_of(keys.begin(), keys.end(), [&key](const RemoteConfigKey& k) { return key == k.name; });
}

std::string CheckRemoteConfigValue(const std::string& key, const nlohmann::json& value) {
    const auto& keys = RemoteConfigKeys();
    const auto found =
        std::find_if(keys.begin(), keys.end(), [&key](const RemoteConfigKey& k) { return key == k.name; });
    if (found == keys.end()) {
        return "unknown key \"" + key + "\"";
    }
    switch (found->type) {
        case RemoteConfigKey::Type::Boolean:
            return value.is_boolean() ? "" : "\"" + key + "\" must be a boolean";
        // is_number_integer holds for signed and unsigned values but not for 1.0;
        // 9223372036854775807 passes and 9223372036854775808 is refused.
        case RemoteConfigKey::Type::Integer:
            // Unsigned values above the signed range do not fit the 64-bit integer the game reads.
            return value.is_number_integer() &&
                           !(value.is_number_unsigned() && value.get<uint64_t>() > INT64_MAX)
                       ? ""
                       : "\"" + key + "\" must be a 64-bit integer";
        case RemoteConfigKey::Type::String:
            // The type test must come first, since get_ref throws on a value that is not a string.
            // size() counts bytes, so 128 two-byte UTF-8 characters fill the limit.
            return value.is_string() && value.get_ref<const std::string&>().size() <= kMaxStringValueBytes
                       ? ""
                       : "\"" + key + "\" must be a text of at most " + std::to_string(kMaxStringValueBytes) +
                             " bytes";
    }
    return "unknown key type";
}

}  // namespace bumpfall::server
