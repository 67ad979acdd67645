/*
 * Converts between JSON text and JsonValue, with nlohmann's ordered_json doing the reading and
 * writing of text. Parse checks the nesting, lets the library build its tree and copies that with
 * FromLibrary; Dump goes the other way through ToLibrary. Objects are lists of name and value
 * pairs in insertion order, searched from the front. Numbers are held as 64-bit integers or
 * doubles, and AsDouble and AsInteger bridge the two.
 */
#include "platform/json/JsonValue.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace bumpfall {

namespace {

using Ordered = nlohmann::ordered_json;

// Converts nlohmann's tree; false when it nests deeper than the limit.
bool FromLibrary(const Ordered& in, JsonValue& out, int depth) {
    // The root has depth 0, so a value inside kMaxDepth brackets is just within the limit.
    if (depth > JsonValue::kMaxDepth) {
        return false;
    }
    switch (in.type()) {
        case Ordered::value_t::boolean:
            out = JsonValue(in.get<bool>());
            return true;
        case Ordered::value_t::number_integer:
            out = JsonValue(in.get<std::int64_t>());
            return true;
        case Ordered::value_t::number_unsigned: {
            const auto value = in.get<std::uint64_t>();
            // The library parses non-negative integers as unsigned, so a plain 5 comes through
            // here and becomes an Integer. Values above INT64_MAX become doubles and may lose
            // their last digits.
            out = value <= static_cast<std::uint64_t>(INT64_MAX) ? JsonValue(static_cast<std::int64_t>(value))
                                                                 : JsonValue(static_cast<double>(value));
            return true;
        }
        case Ordered::value_t::number_float:
            out = JsonValue(in.get<double>());
            return true;
        case Ordered::value_t::string:
            out = JsonValue(in.get<std::string>());
            return true;
        case Ordered::value_t::array: {
            JsonValue array = JsonValue::MakeArray();
            for (const Ordered& item : in) {
                JsonValue converted;
                if (!FromLibrary(item, converted, depth + 1)) {
                    return false;
                }
                array.Push(std::move(converted));
            }
            // Assigned only after every item has converted, so a failure further down leaves `out`
            // as it was.
            out = std::move(array);
            return true;
        }
        case Ordered::value_t::object: {
            JsonValue object = JsonValue::MakeObject();
            for (const auto& [key, item] : in.items()) {
                JsonValue converted;
                if (!FromLibrary(item, converted, depth + 1)) {
                    return false;
                }
                object.Set(key, std::move(converted));
            }
            out = std::move(object);
            return true;
        }
        // JSON null ends up here.
        default:
            out = JsonValue();
            return true;
    }
}

Ordered ToLibrary(const JsonValue& in) {
    switch (in.type()) {
        case JsonValue::Type::Null:
            return nullptr;
        case JsonValue::Type::Bool:
            return in.AsBool();
        case JsonValue::Type::Integer:
            // AsInteger always holds a value for this type, so it can be dereferenced unchecked.
            return *in.AsInteger();
        case JsonValue::Type::Double:
            return in.AsDouble();
        case JsonValue::Type::String:
            return in.AsString();
        case JsonValue::Type::Array: {
            Ordered array = Ordered::array();
            for (const JsonValue& item : in.AsArray()) {
                array.push_back(ToLibrary(item));
            }
            return array;
        }
        case JsonValue::Type::Object:
            // Objects are built after the switch, which gives the function a return on its last
            // path.
            break;
    }
    Ordered object = Ordered::object();
    for (const auto& [key, item] : in.AsObject()) {
        object[key] = ToLibrary(item);
    }
    return object;
}

// Counts the deepest bracket nesting without building anything, so a hostile document is refused
// before the library recurses into it.
bool NestsTooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Skips the escaped character, so that \" does not end the string.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            // Brackets within strings are text and must not count.
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > JsonValue::kMaxDepth) {
                return true;
            }
        } else if (c == ']' || c == '}') {
            // Stray closing brackets can take this below zero; the parser then rejects the text at
            // the first of them.
            --depth;
        }
    }
    return false;
}

}  // namespace

// `error` may be null and is written only on failure.
std::optional<JsonValue> JsonValue::Parse(std::string_view text, std::string* error) {
    auto fail = [error](std::string reason) -> std::optional<JsonValue> {
        if (error != nullptr) {
            *error = std::move(reason);
        }
        return std::nullopt;
    };
    if (NestsTooDeep(text)) {
        return fail("nested deeper than " + std::to_string(kMaxDepth) + " levels");
    }
    // No callback and no exceptions: malformed text comes back as a discarded value, tested next.
    Ordered parsed = Ordered::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded()) {
        return fail("not valid JSON");
    }
    JsonValue out;
    if (!FromLibrary(parsed, out, 0)) {
        return fail("nested deeper than " + std::to_string(kMaxDepth) + " levels");
    }
    return out;
}

// Writes compact text on one line, with non-ASCII characters left as UTF-8. The library writes a
// NaN or infinite double as null.
std::string JsonValue::Dump() const {
    // Invalid UTF-8 in a string is replaced rather than thrown on: the text stays writable.
    return ToLibrary(*this).dump(-1, ' ', false, Ordered::error_handler_t::replace);
}

// Accepts both number types; an Integer beyond 2^53 may be rounded. For any other type std::get
// throws.
double JsonValue::AsDouble() const {
    if (type() == Type::Integer) {
        return static_cast<double>(std::get<std::int64_t>(data));
    }
    return std::get<double>(data);
}

// Takes a Double only if it is whole and fits: 3.0 gives 3, while 3.5, NaN and 1e19 give nothing.
std::optional<std::int64_t> JsonValue::AsInteger() const {
    if (type() == Type::Integer) {
        return std::get<std::int64_t>(data);
    }
    if (type() == Type::Double) {
        const double value = std::get<double>(data);
        // The bounds are -2^63, included, and 2^63, excluded. INT64_MAX itself has no exact
        // double, and casting a value outside the range would be undefined.
        if (std::isfinite(value) && value == std::trunc(value) && value >= -9.2233720368547758e18 &&
            value < 9.2233720368547758e18) {
            return static_cast<std::int64_t>(value);
        }
    }
    return std::nullopt;
}

// Null means either no such key or not an object. The result points into this value's own entries,
// so it should not be kept across changes to them.
const JsonValue* JsonValue::Find(std::string_view key) const {
    if (!IsObject()) {
        return nullptr;
    }
    for (const auto& [name, value] : AsObject()) {
        if (name == key) {
            return &value;
        }
    }
    return nullptr;
}

// An existing key keeps its place: setting a to 3 in {a: 1, b: 2} gives {a: 3, b: 2}. This also
// keeps names unique. On a value that is not an object std::get throws.
void JsonValue::Set(std::string_view key, JsonValue value) {
    auto& object = std::get<Object>(data);
    for (auto& [name, existing] : object) {
        if (name == key) {
            existing = std::move(value);
            return;
        }
    }
    object.emplace_back(std::string(key), std::move(value));
}

// The value must already be an array, as made by MakeArray; otherwise std::get throws.
void JsonValue::Push(JsonValue value) {
    std::get<Array>(data).push_back(std::move(value));
}

}  // namespace bumpfall
