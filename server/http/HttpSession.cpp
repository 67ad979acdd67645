/*
 * Serves one connection as a loop of callbacks on its stream's executor: wait, read the head,
 * check its framing, read the body, run the handler, write the answer, then wait again or close. A
 * callback in flight holds a shared pointer to the session, so a path that starts no new operation
 * lets the session go and thereby ends the connection. Request bytes pass from buffer_ through
 * parser_ into an HttpRequest, and bytes beyond the current request stay in buffer_ for the next.
 * state_ tells Shutdown whether an answer is still owed.
 */
#include "HttpSession.h"

#include <boost/asio/execution/outstanding_work.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/prefer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/bind_handler.hpp>
#include <boost/beast/core/buffers_range.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/core/string.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/serializer.hpp>
#include <boost/beast/http/write.hpp>

#include <algorithm>

namespace bumpfall::server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;

constexpr size_t kReadBytes = 1024;
// LingeringClose stops reading at this many bytes or after kDrainTime, whichever comes first, so a
// peer that keeps sending cannot hold the connection open.
constexpr size_t kMostDrainedBytes = 64 * 1024;
constexpr std::chrono::seconds kDrainTime{1};
constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";

beast::string_view Trimmed(beast::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// Every coding of a Content-Encoding list is "identity".
bool OnlyIdentity(beast::string_view list) {
    // For "identity, gzip" the first round passes and the second returns false. An empty list
    // passes, and so does a trailing comma, since nothing is left after it; an empty item before a
    // comma fails.
    while (!list.empty()) {
        const size_t comma = list.find(',');
        if (!beast::iequals(Trimmed(list.substr(0, comma)), "identity")) {
            return false;
        }
        list = comma == beast::string_view::npos ? beast::string_view() : list.substr(comma + 1);
    }
    return true;
}

// A request the parser could not make sense of, as opposed to a peer that left or was too slow.
bool IsMalformed(beast::error_code ec) {
    // Parser errors share one category, while timeouts and socket errors come from others. The two
    // excluded codes belong to the parser's category but mean that the peer closed, before a
    // request or in the middle of one.
    return ec.category() == make_error_code(http::error::bad_method).category() &&
           ec != http::error::end_of_stream && ec != http::error::partial_message;
}

}  // namespace

HttpSession::HttpSession(asio::ip::tcp::socket socket, std::string address, HttpShared& shared,
                         ConnectionTable::Admission admission)
    : stream_(std::move(socket)),
      address_(std::move(address)),
      shared_(shared),
      admitted_(admission == ConnectionTable::Admission::Admitted) {
    // Start reads this flag to tell the two refusals apart: a session not admitted answers 503
    // when it is set and 429 when it is not.
    if (admission == ConnectionTable::Admission::ProcessFull) {
        closeAfterAnswer_ = true;
    }
}

HttpSession::~HttpSession() {
    if (admitted_) {
        shared_.connections.Release(address_);
    }
}

void HttpSession::Start() {
    // Answers are first written straight from the handler's thread (WriteRest); never blocking.
    beast::error_code ignored;
    stream_.socket().non_blocking(true, ignored);
    // Posting makes the first step run on the connection's own executor, like the later ones, so
    // the session's members need no lock.
    asio::post(stream_.get_executor(), [self = shared_from_this()] {
        if (self->admitted_) {
            self->WaitForRequest(self->shared_.limits.headTimeout);
        } else if (self->closeAfterAnswer_) {
            self->Refuse(503, "server_busy", "the server is at its connection limit; try again shortly",
                         true);
        } else {
            self->Refuse(429, "too_many_connections", "too many open connections from this address", true);
        }
    });
}

// May be called from another thread, since state_ is looked at only inside the posted callback. In
// Waiting or Reading, closing the socket makes the pending operation fail, and its callback then
// drops the session. A session in Closing is left to finish its drain.
void HttpSession::Shutdown() {
    asio::post(stream_.get_executor(), [self = shared_from_this()] {
        if (self->state_ == State::Handling || self->state_ == State::Writing) {
            self->closeAfterAnswer_ = true;
        } else if (self->state_ != State::Closing) {
            beast::error_code ignored;
            self->stream_.socket().close(ignored);
        }
    });
}

void HttpSession::WaitForRequest(std::chrono::milliseconds timeout) {
    state_ = State::Waiting;
    if (shared_.stopping) {
        return;
    }
    if (buffer_.size() > 0) {
        // Pipelined: go on from the I/O loop, so that a long pipeline does not deepen the stack.
        asio::post(stream_.get_executor(), [self = shared_from_this()] { self->ReadHead(); });
        return;
    }
    // The caller picks the timeout: headTimeout for the first request of a connection, idleTimeout
    // between requests.
    stream_.expires_after(timeout);
    ReadMore(&HttpSession::ReadHead);
}

// Sets no deadline itself: the one the caller last set on the stream stays in force over repeated
// reads. The received bytes are committed before the next step runs, as that step looks at buffer_
// at once.
void HttpSession::ReadMore(void (HttpSession::*next)()) {
    stream_.async_read_some(buffer_.prepare(kReadBytes),
                            [self = shared_from_this(), next](beast::error_code ec, size_t bytes) {
                                // A peer that left or was too slow gets no answer.
                                if (!ec) {
                                    self->buffer_.commit(bytes);
                                    ((*self).*next)();
                                }
                            });
}

void HttpSession::ReadHead() {
    state_ = State::Reading;
    headRequest_ = false;
    // Each request needs a new parser, and the limits must be set before the first bytes are put
    // into it.
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(shared_.limits.maxHeadBytes));
    parser_->body_limit(shared_.limits.maxBodyBytes);
    foldScanned_ = 0;
    // The deadline runs from the head's first byte to its last, however slowly they come.
    stream_.expires_after(shared_.limits.headTimeout);
    ParseHead();
}

void HttpSession::ParseHead() {
    beast::error_code ec;
    if (buffer_.size() > 0) {
        if (FoldedLineArrived()) {
            Refuse(400, "malformed_request", "a header field is continued on a folded line", true);
            return;
        }
        // The parser may take only part of the buffer; the rest stays for the next round, the body
        // or a pipelined request. Running out of input is no failure here, so need_more is cleared
        // and reading goes on.
        const size_t used = parser_->put(buffer_.data(), ec);
        buffer_.consume(used);
        // foldScanned_ counts from the front of buffer_, so it moves back by what was consumed:
        // with 298 bytes scanned and 100 used, it becomes 198.
        foldScanned_ -= std::min(foldScanned_, used);
        if (ec == http::error::need_more) {
            ec = {};
        }
        if (ec || parser_->is_header_done()) {
            OnHead(ec);
            return;
        }
    }
    ReadMore(&HttpSession::ParseHead);
}

bool HttpSession::FoldedLineArrived() {
    const std::string_view bytes(static_cast<const char*>(buffer_.data().data()), buffer_.size());
    // Looks at three bytes at a time: a line end and the byte after it. Must run before the parser
    // consumes the bytes.
    for (size_t at = foldScanned_; at + 2 < bytes.size(); ++at) {
        if (bytes[at] != '\r' || bytes[at + 1] != '\n') {
            continue;
        }
        if (bytes[at + 2] == ' ' || bytes[at + 2] == '\t') {
            return true;
        }
        if (bytes[at + 2] == '\r') {
            foldScanned_ = bytes.size();  // the head ends here; what follows is the body
            return false;
        }
    }
    // The last two bytes are looked at again next time, because their third byte may not have
    // arrived. With "A: 1\r\n" buffered, 6 bytes, the scan resumes at 4, and a space arriving next
    // is seen right after the line end.
    foldScanned_ = std::max(foldScanned_, bytes.size() >= 2 ? bytes.size() - 2 : 0);
    return false;
}

void HttpSession::OnHead(beast::error_code ec) {
    if (ec) {
        RefuseFailedRead(ec);
        return;
    }
    const auto& head = parser_->get();
    // These three are copied out because Dispatch resets the parser long before the answer is
    // written, and Serialize and KeepsAlive still need them then.
    version_ = head.version();
    keepAlive_ = head.keep_alive();
    headRequest_ = head.method() == http::verb::head;

    // One length, or one "chunked" coding and nothing else: any other framing could be read
    // differently by a proxy in front of us.
    int lengths = 0;
    int codings = 0;
    bool wellFormed = true;
    bool encoded = false;
    for (const auto& field : head) {
        if (field.name() == http::field::content_length) {
            ++lengths;
            const beast::string_view digits = Trimmed(field.value());
            // Only plain digits pass, so "+5" and "5, 5" are refused even if the parser would take
            // them.
            wellFormed = wellFormed && std::all_of(digits.begin(), digits.end(),
                                                   [](char c) { return c >= '0' && c <= '9'; });
        } else if (field.name() == http::field::transfer_encoding) {
            ++codings;
            wellFormed = wellFormed && beast::iequals(Trimmed(field.value()), "chunked");
        } else if (field.name() == http::field::content_encoding) {
            encoded = encoded || !OnlyIdentity(field.value());
        }
    }
    // HTTP/1.0 has no chunked coding: a peer of that version may take the body for the next request.
    if (lengths > 1 || codings > 1 || !wellFormed || (codings > 0 && version_ < 11)) {
        Refuse(400, "malformed_request", "the request's length is not framed by exactly one header", true);
        return;
    }
    if (encoded) {
        Refuse(415, "unsupported_encoding", "request bodies are taken without Content-Encoding", true);
        return;
    }
    // Without a body the request is whole already, so an Expect header on it is not looked at.
    if (parser_->is_done()) {
        Dispatch();
        return;
    }
    const auto expect = head.find(http::field::expect);
    if (expect != head.end() && beast::iequals(Trimmed(expect->value()), "100-continue")) {
        // A peer that sent this header may hold its body back until it gets the interim answer, so
        // the body is read only after that write succeeds. The write has its own deadline, and
        // ReadBody sets a new one.
        stream_.expires_after(shared_.limits.writeTimeout);
        asio::async_write(stream_, asio::buffer(kContinue.data(), kContinue.size()),
                          [self = shared_from_this()](beast::error_code writeError, size_t) {
                              if (!writeError) {
                                  self->ReadBody();
                              }
                          });
        return;
    }
    ReadBody();
}

void HttpSession::ReadBody() {
    // One deadline covers the whole body, not each read. Body bytes that arrived along with the
    // head are taken from buffer_ first.
    stream_.expires_after(shared_.limits.bodyTimeout);
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code ec, size_t) { self->OnBody(ec); });
}

void HttpSession::OnBody(beast::error_code ec) {
    if (ec) {
        RefuseFailedRead(ec);
        return;
    }
    Dispatch();
}

void HttpSession::RefuseFailedRead(beast::error_code ec) {
    if (ec == http::error::body_limit) {
        Refuse(413, "body_too_large", "the request body is over the limit", true);
    } else if (ec == http::error::header_limit) {
        Refuse(431, "headers_too_large", "the request head is over the limit", true);
    } else if (IsMalformed(ec)) {
        Refuse(400, "malformed_request", "the request could not be parsed", true);
    }
    // Otherwise the peer left, was too slow or the server is stopping: nothing to answer.
}

HttpRequest HttpSession::RequestSoFar() const {
    HttpRequest req;
    req.remote_addr = address_;
    // Refuse also calls this before a head has been read, as when Start turns a connection away;
    // the request then carries just the address.
    if (parser_ && parser_->is_header_done()) {
        const auto& head = parser_->get();
        req.method = std::string(head.method_string());
        const std::string target(head.target());
        // The query is cut off before decoding, so an encoded question mark stays part of the
        // path. Without a query, find returns npos and substr takes the whole target.
        req.path = PercentDecode(target.substr(0, target.find('?')), false);
    }
    return req;
}

void HttpSession::Dispatch() {
    auto& message = parser_->get();
    HttpRequest req = RequestSoFar();
    const std::string target(message.target());
    if (const size_t query = target.find('?'); query != std::string::npos) {
        ParseFormFields(target.substr(query + 1), req.params);
    }
    for (const auto& field : message) {
        req.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
    }
    req.body = std::move(message.body());
    // A prefix test, so a charset parameter after the type does not matter. Fields of the body go
    // into the same params as those of the query.
    if (req.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) == 0) {
        ParseFormFields(req.body, req.params);
    }
    // message refers into the parser, so what the handler needs must be copied or moved out before
    // this line.
    parser_.reset();

    state_ = State::Handling;
    stream_.expires_never();
    auto request = std::make_shared<HttpRequest>(std::move(req));
    // The callback may be run by another connection's thread, from Leave in Handle, so it only
    // posts the work back to this connection's executor. When the request has to wait for a slot,
    // nothing more happens here: the callback keeps both session and request alive.
    const auto admission = shared_.handlers.Enter([self = shared_from_this(), request] {
        asio::post(self->stream_.get_executor(), [self, request] { self->Handle(std::move(*request)); });
    });
    if (admission == HandlerSlots::Admission::RunNow) {
        Handle(std::move(*request));
    } else if (admission == HandlerSlots::Admission::Full) {
        Refuse(503, "server_busy", "the server is saturated; try again shortly", false);
    }
}

// Gives the slot back before the answer is written, so a slow reader of the answer does not hold
// up waiting requests. A deferred response is not written here; the reply from DeferredReply does
// that later.
void HttpSession::Handle(HttpRequest request) {
    HttpResponse res;
    res.deferrer = [this] { return DeferredReply(); };
    shared_.hooks.handle(request, res);
    if (const auto next = shared_.handlers.Leave()) {
        next();
    }
    if (!res.deferred()) {
        Write(std::move(res), false);
    }
}

HttpReply HttpSession::DeferredReply() {
    // Pairs with Answered in the posted callback below, which runs before the answer is written.
    shared_.handlers.Owe();
    // Written on this connection's thread, whichever thread answers; its context runs on until then.
    auto executor = asio::prefer(stream_.get_executor(), asio::execution::outstanding_work.tracked);
    // The session moves on with the answer, so that its last owner lets go of it on its own thread.
    return [self = shared_from_this(), executor](HttpResponse res) mutable {
        asio::post(executor, [self = std::move(self), res = std::move(res)]() mutable {
            self->shared_.handlers.Answered();
            self->Write(std::move(res), false);
        });
    };
}

void HttpSession::Refuse(int status, const std::string& code, const std::string& message, bool close) {
    HttpResponse res;
    shared_.hooks.refuse(res, status, code, message);
    if (status == 503 || status == 429) {
        res.set_header("Retry-After", std::to_string(shared_.limits.retryAfterSeconds));
    }
    // The hook sees the finished response, Retry-After included, before Write moves it away.
    shared_.hooks.refused(RequestSoFar(), res);
    Write(std::move(res), close);
}

bool HttpSession::KeepsAlive(bool close) const {
    return keepAlive_ && !close && !closeAfterAnswer_ && !shared_.stopping;
}

std::string HttpSession::Serialize(HttpResponse response, bool keepAlive) const {
    http::response<http::string_body> out(static_cast<http::status>(response.status), version_);
    for (const auto& [name, value] : response.headers) {
        // set replaces a field of the same name, so of two equal names in the response the last
        // one wins.
        out.set(name, value);
    }
    out.body() = std::move(response.body);
    // Comes after the handler's headers, so the Connection field follows the server's decision.
    // prepare_payload then takes the length from the body, which must be in place by now.
    out.keep_alive(keepAlive);
    out.prepare_payload();
    if (headRequest_) {
        out.body().clear();  // the length stays that of the GET answer
    }
    // Straight from the serializer's buffers, without a stream in between.
    std::string text;
    // Leaves 256 bytes for the head: a body of 1000 bytes reserves 1256. A longer head just makes
    // the string grow.
    text.reserve(out.body().size() + 256);
    http::serializer<false, http::string_body> serializer(out);
    beast::error_code ec;
    while (!ec && !serializer.is_done()) {
        serializer.next(ec, [&](beast::error_code&, const auto& buffers) {
            for (const auto buffer : beast::buffers_range_ref(buffers)) {
                text.append(static_cast<const char*>(buffer.data()), buffer.size());
            }
            // Tells the serializer that these bytes are done; without it the next round would hand
            // out the same ones again.
            serializer.consume(beast::buffer_bytes(buffers));
        });
    }
    return text;
}

void HttpSession::Write(HttpResponse response, bool close) {
    // Decided once, so that the header sent and the step after the write rest on the same value.
    const bool keepAlive = KeepsAlive(close);
    WriteRest(std::make_shared<std::string>(Serialize(std::move(response), keepAlive)), 0, keepAlive);
}

void HttpSession::WriteRest(std::shared_ptr<std::string> bytes, size_t sent, bool keepAlive) {
    state_ = State::Writing;
    const auto then = [self = shared_from_this(), keepAlive](beast::error_code ec, size_t) {
        if (ec) {
            return;
        }
        // Checks the flag again because Shutdown may have set it while the answer was being
        // written.
        if (keepAlive && !self->closeAfterAnswer_) {
            self->WaitForRequest(self->shared_.limits.idleTimeout);
        } else {
            self->LingeringClose();
        }
    };
    // Most answers fit the socket's buffer: sent at once, they need no trip through the I/O loop.
    beast::error_code ec;
    auto& socket = stream_.socket();
    // Writes until everything is sent or the socket's buffer is full, which shows as would_block.
    // If 60000 of 100000 bytes fit, the asynchronous write below starts at 60000. Any other error
    // ends the session.
    while (!ec && sent < bytes->size()) {
        sent += socket.write_some(asio::buffer(bytes->data() + sent, bytes->size() - sent), ec);
    }
    if (ec && ec != asio::error::would_block) {
        return;
    }
    if (sent == bytes->size()) {
        then({}, 0);
        return;
    }
    stream_.expires_after(shared_.limits.writeTimeout);
    asio::async_write(
        stream_, asio::buffer(bytes->data() + sent, bytes->size() - sent),
        [bytes, then](beast::error_code writeError, size_t written) { then(writeError, written); });
}

void HttpSession::LingeringClose() {
    // Half-close and read what the peer still sends for a moment: closing a socket with unread data
    // would reset the connection and could destroy the answer before the peer reads it.
    state_ = State::Closing;
    beast::error_code ignored;
    stream_.socket().shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
    stream_.expires_after(kDrainTime);
    buffer_.clear();
    struct Drain {
        std::shared_ptr<HttpSession> self;
        size_t drained;
        void operator()(beast::error_code ec, size_t bytes) {
            drained += bytes;
            self->buffer_.clear();
            // Reads on until the peer closes, the deadline set above passes or the limit is
            // reached, which takes 16 full reads of 4096 bytes. Clearing the buffer each time
            // keeps it from growing.
            if (!ec && drained < kMostDrainedBytes) {
                self->stream_.async_read_some(self->buffer_.prepare(4096), std::move(*this));
            }
        }
    };
    stream_.async_read_some(buffer_.prepare(4096), Drain{shared_from_this(), 0});
}

}  // namespace bumpfall::server
