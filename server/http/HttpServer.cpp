/*
 * Accepts connections on the thread that calls Run() and spreads them in turn over a set of
 * contexts, each run by one thread of its own. Bind() comes first, then Run(), which blocks until
 * Stop() has ended the accepting and the contexts have run out of work. The connection table
 * decides on admission, and a map of weak pointers lets Stop() reach the sessions still open
 * without keeping them alive.
 */
#include "HttpServer.h"

#include <sys/resource.h>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/post.hpp>

#include <stdexcept>
#include <thread>
#include <vector>

namespace bumpfall::server {
namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

constexpr std::chrono::milliseconds kAcceptRetry{50};

// Every connection is a descriptor: take all the process may have.
void RaiseOpenFileLimit() {
    rlimit limit{};
    // Raising the soft limit up to the hard one needs no privilege; if it fails, the old limit
    // stays in force.
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

// "1.2.3.4" for IPv4 peers, also when they reach an IPv6 socket.
std::string PeerAddress(const tcp::socket& socket) {
    boost::system::error_code ec;
    const tcp::endpoint peer = socket.remote_endpoint(ec);
    // The peer may be gone already; such connections are counted together under the empty address.
    if (ec) {
        return "";
    }
    const asio::ip::address address = peer.address();
    if (address.is_v6() && address.to_v6().is_v4_mapped()) {
        return asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6()).to_string();
    }
    return address.to_string();
}

}  // namespace

HttpServer::HttpServer(const HttpLimits& limits, HttpHooks hooks)
    : shared_(limits, std::move(hooks)), io_(1), acceptor_(io_), acceptRetry_(io_) {
    // There is a context for each handler that may run at once, plus ioThreads more: 4 + 64 = 68
    // with the default limits.
    for (int i = 0; i < limits.ioThreads + limits.workers; ++i) {
        connectionContexts_.push_back(std::make_unique<asio::io_context>(1));
        // Without a work guard, run() would return at once on a context that has no connection
        // yet.
        keepRunning_.push_back(asio::make_work_guard(*connectionContexts_.back()));
    }
}

int HttpServer::Bind() {
    RaiseOpenFileLimit();
    const HttpLimits& limits = shared_.limits;
    try {
        const tcp::endpoint endpoint(asio::ip::make_address(limits.host),
                                     static_cast<unsigned short>(limits.port));
        acceptor_.open(endpoint.protocol());
        acceptor_.set_option(asio::socket_base::reuse_address(true));
        acceptor_.bind(endpoint);
        acceptor_.listen(asio::socket_base::max_listen_connections);
    } catch (const std::exception& e) {
        throw std::runtime_error("cannot listen on " + limits.host + ":" + std::to_string(limits.port) +
                                 ": " + e.what());
    }
    // Asked of the socket, as port 0 lets the system choose one.
    return acceptor_.local_endpoint().port();
}

void HttpServer::Run() {
    // Must come before io_.run(), which would return at once with nothing pending.
    Accept();
    std::vector<std::thread> threads;
    for (const auto& context : connectionContexts_) {
        threads.emplace_back([&context] { context->run(); });
    }
    io_.run();
    for (std::thread& t : threads) {
        t.join();
    }
}

void HttpServer::Stop() {
    // Posted to the accepting thread, so that closing the acceptor and cancelling the timer cannot
    // run beside OnAccept().
    asio::post(acceptor_.get_executor(), [this] {
        shared_.stopping = true;
        boost::system::error_code ignored;
        acceptor_.close(ignored);
        acceptRetry_.cancel();
        std::vector<std::shared_ptr<HttpSession>> open;
        {
            std::lock_guard lock(sessionsMutex_);
            for (const auto& [raw, weak] : sessions_) {
                // lock() gives null for a session whose last reference is gone but whose deleter
                // has not yet reached Forget().
                if (auto session = weak.lock()) {
                    open.push_back(std::move(session));
                }
            }
        }
        // Done after the mutex is released: dropping a last reference runs Forget(), which takes
        // the same mutex and would deadlock.
        for (const auto& session : open) {
            session->Shutdown();
        }
        // With the guards gone, each context's run() returns once its remaining work is done, and
        // Run() can join its thread.
        keepRunning_.clear();
    });
}

void HttpServer::Accept() {
    asio::io_context& context = *connectionContexts_[nextContext_++ % connectionContexts_.size()];
    // The new socket belongs to the chosen context, while this handler runs on the acceptor's own.
    acceptor_.async_accept(context, [this](boost::beast::error_code ec, tcp::socket socket) {
        OnAccept(ec, std::move(socket));
    });
}

void HttpServer::OnAccept(boost::beast::error_code ec, tcp::socket socket) {
    if (shared_.stopping || ec == asio::error::operation_aborted) {
        return;
    }
    if (ec) {
        // Out of descriptors or memory: wait a moment rather than spin on the same failure.
        acceptRetry_.expires_after(kAcceptRetry);
        acceptRetry_.async_wait([this](boost::beast::error_code waitError) {
            if (!waitError && !shared_.stopping) {
                Accept();
            }
        });
        return;
    }
    // Passing `ec` keeps a failure from throwing; the connection goes on without the option.
    socket.set_option(tcp::no_delay(true), ec);
    std::string address = PeerAddress(socket);
    // A refused connection gets a session as well, which is told the outcome.
    const ConnectionTable::Admission admission = shared_.connections.Admit(address);
    std::shared_ptr<HttpSession> session(
        new HttpSession(std::move(socket), std::move(address), shared_, admission), [this](HttpSession* s) {
            // Forget before freeing: a new session could otherwise be allocated at the same
            // address while the old entry still holds that key, and emplace() would leave the
            // stale entry in place.
            Forget(s);
            delete s;
        });
    {
        std::lock_guard lock(sessionsMutex_);
        sessions_.emplace(session.get(), session);
    }
    session->Start();
    Accept();
}

void HttpServer::Forget(HttpSession* session) {
    std::lock_guard lock(sessionsMutex_);
    sessions_.erase(session);
}

}  // namespace bumpfall::server
