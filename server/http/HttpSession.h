#pragma once

#include "ConnectionTable.h"
#include "HandlerSlots.h"
#include "HttpLimits.h"
#include "HttpMessage.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace bumpfall::server {

// What the server hands its handlers, and how refusals of the layer itself are worded and logged.
struct HttpHooks {
    std::function<void(HttpRequest&, HttpResponse&)> handle;
    std::function<void(HttpResponse&, int status, const std::string& code, const std::string& message)>
        refuse;
    std::function<void(const HttpRequest&, const HttpResponse&)> refused;  // after a refusal of the layer
};

// What every connection of one server shares.
struct HttpShared {
    HttpShared(const HttpLimits& l, HttpHooks h)
        : limits(l),
          hooks(std::move(h)),
          handlers(static_cast<size_t>(l.workers), l.maxQueuedRequests),
          connections(l.maxConnections, l.maxConnectionsPerAddress, l.uncappedAddress) {}

    HttpLimits limits;
    HttpHooks hooks;
    HandlerSlots handlers;
    ConnectionTable connections;
    std::atomic<bool> stopping{false};
};

// One connection: reads a whole request within its deadlines, runs its handler on the same thread
// once a handler slot is free, writes the answer (then, or when a deferred reply comes in on that
// thread), and waits for the next. Anything it cannot frame for
// certain ends the connection, so that no unread byte is ever taken for a request.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
public:
    HttpSession(boost::asio::ip::tcp::socket socket, std::string address, HttpShared& shared,
                ConnectionTable::Admission admission);
    ~HttpSession();

    void Start();
    // Closes the connection unless a request is being answered; that one ends after its answer.
    void Shutdown();

private:
    enum class State { Waiting, Reading, Handling, Writing, Closing };
    using Parser = boost::beast::http::request_parser<boost::beast::http::string_body>;

    void WaitForRequest(std::chrono::milliseconds timeout);
    // Reads what the peer sends next into the buffer, then goes on with `next`.
    void ReadMore(void (HttpSession::*next)());
    void ReadHead();
    // Feeds what has arrived to the parser and reads on until the head is whole.
    void ParseHead();
    // Obsolete line folding continues a field on the next line. A proxy that does not unfold it
    // reads another value than the parser does (an empty Transfer-Encoding, say), so it is refused.
    bool FoldedLineArrived();
    void OnHead(boost::beast::error_code ec);
    void ReadBody();
    void OnBody(boost::beast::error_code ec);
    void Dispatch();
    void Handle(HttpRequest request);
    // The reply of a handler that answers later; the connection waits for it in Handling.
    HttpReply DeferredReply();
    // A refusal of the layer; with `close` the connection ends after it.
    void Refuse(int status, const std::string& code, const std::string& message, bool close);
    void Write(HttpResponse response, bool close);
    void WriteRest(std::shared_ptr<std::string> bytes, size_t sent, bool keepAlive);
    bool KeepsAlive(bool close) const;
    std::string Serialize(HttpResponse response, bool keepAlive) const;
    void LingeringClose();
    // 400, 413 or 431 for a read that failed, or nothing when the peer left or was too slow.
    void RefuseFailedRead(boost::beast::error_code ec);
    HttpRequest RequestSoFar() const;

    boost::beast::tcp_stream stream_;
    std::string address_;
    HttpShared& shared_;
    bool admitted_;
    boost::beast::flat_buffer buffer_;
    std::optional<Parser> parser_;
    size_t foldScanned_ = 0;  // bytes of the buffered head already looked at for folded lines
    State state_ = State::Waiting;
    bool headRequest_ = false;
    bool closeAfterAnswer_ = false;
    bool keepAlive_ = true;
    unsigned version_ = 11;
};

}  // namespace bumpfall::server
