#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bumpfall {

// Appends big-endian integers to a packet.
class WireWriter {
public:
    void U8(uint32_t value) { bytes_.push_back(static_cast<char>(value & 0xFF)); }
    void U16(uint32_t value) {
        U8(value >> 8);
        U8(value);
    }
    void U32(uint32_t value) {
        U16(value >> 16);
        U16(value);
    }
    void I16(int32_t value) { U16(static_cast<uint16_t>(static_cast<int16_t>(value))); }
    void Bytes(std::string_view bytes) { bytes_ += bytes; }

    const std::string& Data() const { return bytes_; }
    std::string Take() { return std::move(bytes_); }

private:
    std::string bytes_;
};

// Reads what WireWriter wrote. A read past the end fails the reader for good and reads zero, so a
// decoder checks Ok() once at the end instead of after every field.
class WireReader {
public:
    explicit WireReader(std::string_view bytes) : bytes_(bytes) {}

    uint32_t U8() { return Has(1) ? static_cast<uint8_t>(bytes_[at_++]) : 0; }
    uint32_t U16() {
        const uint32_t high = U8();
        return (high << 8) | U8();
    }
    uint32_t U32() {
        const uint32_t high = U16();
        return (high << 16) | U16();
    }
    int32_t I16() { return static_cast<int16_t>(static_cast<uint16_t>(U16())); }
    std::string_view Bytes(size_t size) {
        if (!Has(size)) {
            return {};
        }
        const std::string_view bytes = bytes_.substr(at_, size);
        at_ += size;
        return bytes;
    }
    std::string_view Rest() {
        const std::string_view rest = bytes_.substr(at_);
        at_ = bytes_.size();
        return rest;
    }
    // Marks the packet as malformed (a value out of its range).
    void Fail() { ok_ = false; }

    bool Ok() const { return ok_; }
    // All read, nothing left over.
    bool Done() const { return ok_ && at_ == bytes_.size(); }
    size_t Left() const { return bytes_.size() - at_; }

private:
    bool Has(size_t size) {
        ok_ = ok_ && bytes_.size() - at_ >= size;
        return ok_;
    }

    std::string_view bytes_;
    size_t at_ = 0;
    bool ok_ = true;
};

}  // namespace bumpfall
