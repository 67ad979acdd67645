/*
 * Walks a JSON value depth first and stops at the first text or member name that holds U+0000;
 * numbers, booleans and null fall through to false.
 */
#include "JsonTexts.h"

namespace bumpfall::server {

bool HoldsNul(const nlohmann::json& value) {
    if (value.is_string()) {
        return value.get_ref<const std::string&>().find('\0') != std::string::npos;
    }
    if (value.is_object()) {
        for (const auto& [key, child] : value.items()) {
            if (key.find('\0') != std::string::npos || HoldsNul(child)) {
                return true;
            }
        }
    }
    if (value.is_array()) {
        for (const auto& child : value) {
            if (HoldsNul(child)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace bumpfall::server
