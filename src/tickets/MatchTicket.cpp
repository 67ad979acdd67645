#include "MatchTicket.h"

namespace bumpfall {
namespace {

constexpr uint8_t kPayloadVersion = 1;

void PutInt(std::string& out, uint64_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

bool PutText(std::string& out, const std::string& text) {
    if (text.size() > kMaxTicketTextBytes) {
        return false;
    }
    PutInt(out, text.size(), 1);
    out += text;
    return true;
}

// Reads big-endian integers and short texts, failing (for good) at the first read past the end.
class PayloadReader {
public:
    explicit PayloadReader(std::string_view bytes) : bytes_(bytes) {}

    uint64_t Int(int bytes) {
        if (!Has(static_cast<size_t>(bytes))) {
            return 0;
        }
        uint64_t value = 0;
        for (int i = 0; i < bytes; ++i) {
            value = (value << 8) | static_cast<uint8_t>(bytes_[at_++]);
        }
        return value;
    }

    std::string Text() {
        const auto size = static_cast<size_t>(Int(1));
        if (!Has(size)) {
            return {};
        }
        std::string text(bytes_.substr(at_, size));
        at_ += size;
        return text;
    }

    bool Whole() const { return ok_ && at_ == bytes_.size(); }
    bool Ok() const { return ok_; }

private:
    bool Has(size_t size) {
        ok_ = ok_ && bytes_.size() - at_ >= size;
        return ok_;
    }

    std::string_view bytes_;
    size_t at_ = 0;
    bool ok_ = true;
};

}  // namespace

std::optional<std::string> EncodeTicketPayload(const MatchTicket& ticket) {
    if (ticket.outfit.size() > kMaxTicketOutfitItems || ticket.seat < 0 || ticket.seat > 0xFFFF) {
        return std::nullopt;
    }
    std::string out;
    PutInt(out, kPayloadVersion, 1);
    bool ok = PutText(out, ticket.ticketId) && PutText(out, ticket.uid) && PutText(out, ticket.matchId);
    PutInt(out, static_cast<uint64_t>(ticket.seat), 2);
    ok = ok && PutText(out, ticket.name) && PutText(out, ticket.flag);
    PutInt(out, ticket.outfit.size(), 1);
    for (const std::string& item : ticket.outfit) {
        ok = ok && PutText(out, item);
    }
    PutInt(out, static_cast<uint64_t>(ticket.expiresAt), 8);
    return ok ? std::optional<std::string>(std::move(out)) : std::nullopt;
}

std::optional<MatchTicket> DecodeTicketPayload(std::string_view bytes) {
    PayloadReader in(bytes);
    if (in.Int(1) != kPayloadVersion) {
        return std::nullopt;
    }
    MatchTicket ticket;
    ticket.ticketId = in.Text();
    ticket.uid = in.Text();
    ticket.matchId = in.Text();
    ticket.seat = static_cast<int>(in.Int(2));
    ticket.name = in.Text();
    ticket.flag = in.Text();
    const auto items = static_cast<size_t>(in.Int(1));
    if (items > kMaxTicketOutfitItems) {
        return std::nullopt;
    }
    for (size_t i = 0; i < items && in.Ok(); ++i) {
        ticket.outfit.push_back(in.Text());
    }
    ticket.expiresAt = static_cast<int64_t>(in.Int(8));
    if (!in.Whole()) {
        return std::nullopt;
    }
    return ticket;
}

}  // namespace bumpfall
