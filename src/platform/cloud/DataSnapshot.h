#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/JsonValue.h"

namespace bumpfall {

// One node read once from the cloud realtime database: its key and its value (an object of
// children for a record).
struct DataSnapshot {
    std::string Key;
    JsonValue value;

    bool HasChild(std::string_view child) const { return value.Find(child) != nullptr; }
    int ChildrenCount() const { return value.IsObject() ? static_cast<int>(value.AsObject().size()) : 0; }
    // The child's value as text: strings as they are, other values as their JSON text. Nothing
    // when there is no such child.
    std::optional<std::string> ChildText(std::string_view child) const;
    // The child's text read as a whole number of the 64-bit range, or as a finite double; nothing
    // when there is no such child or its text is not such a number.
    std::optional<std::int64_t> ChildInteger(std::string_view child) const;
    std::optional<double> ChildDouble(std::string_view child) const;
};

}  // namespace bumpfall
