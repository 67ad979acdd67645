#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace bumpfall {

// A JSON document held as plain values. Objects keep their keys in insertion order, so a record
// written field by field comes out with its keys in declaration order.
class JsonValue {
public:
    enum class Type { Null, Bool, Integer, Double, String, Array, Object };
    using Array = std::vector<JsonValue>;
    using Object = std::vector<std::pair<std::string, JsonValue>>;

    // Nesting deeper than this is refused by Parse rather than risking the stack.
    static constexpr int kMaxDepth = 64;

    JsonValue() = default;
    JsonValue(bool value) : data(value) {}
    JsonValue(int value) : data(static_cast<std::int64_t>(value)) {}
    JsonValue(std::int64_t value) : data(value) {}
    JsonValue(double value) : data(value) {}
    JsonValue(std::string value) : data(std::move(value)) {}
    JsonValue(const char* value) : data(std::string(value)) {}
    JsonValue(Array value) : data(std::move(value)) {}
    JsonValue(Object value) : data(std::move(value)) {}

    static JsonValue MakeArray() { return JsonValue(Array{}); }
    static JsonValue MakeObject() { return JsonValue(Object{}); }

    // The document in `text`, or nothing (with the reason in `error`) for text that is not JSON.
    static std::optional<JsonValue> Parse(std::string_view text, std::string* error = nullptr);
    // Compact text: no white space, keys in order, strings escaped, doubles round-trip exactly.
    std::string Dump() const;

    Type type() const { return static_cast<Type>(data.index()); }
    bool IsNull() const { return type() == Type::Null; }
    bool IsString() const { return type() == Type::String; }
    bool IsNumber() const { return type() == Type::Integer || type() == Type::Double; }
    bool IsArray() const { return type() == Type::Array; }
    bool IsObject() const { return type() == Type::Object; }

    // Callers test the type first; these assert it.
    bool AsBool() const { return std::get<bool>(data); }
    const std::string& AsString() const { return std::get<std::string>(data); }
    const Array& AsArray() const { return std::get<Array>(data); }
    const Object& AsObject() const { return std::get<Object>(data); }
    // Either kind of number as a double.
    double AsDouble() const;
    // An integer, or a double with no fraction inside the 64-bit range.
    std::optional<std::int64_t> AsInteger() const;

    // The member `key` of an object, or null when absent or not an object.
    const JsonValue* Find(std::string_view key) const;
    // Sets `key` of an object (replacing it in place or appending it).
    void Set(std::string_view key, JsonValue value);
    // Appends to an array.
    void Push(JsonValue value);

private:
    std::variant<std::monostate, bool, std::int64_t, double, std::string, Array, Object> data;
};

}  // namespace bumpfall
