#pragma once

#include "HttpLimits.h"
#include "HttpSession.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace bumpfall::server {

// HTTP/1.1 on Boost.Beast: threads wait on every connection at once and run a request's handler
// where it was read, so slow or idle connections cost memory, not threads.
class HttpServer {
public:
    HttpServer(const HttpLimits& limits, HttpHooks hooks);

    // Binds the listening socket and returns the port (useful with port 0); throws on failure.
    int Bind();
    // Serves until Stop(); returns once the requests in flight are answered.
    void Run();
    // Safe from any thread.
    void Stop();

private:
    void Accept();
    void OnAccept(boost::beast::error_code ec, boost::asio::ip::tcp::socket socket);
    void Forget(HttpSession* session);

    HttpShared shared_;
    // Before the I/O context: sessions it still holds forget themselves here when it goes.
    std::mutex sessionsMutex_;
    std::unordered_map<HttpSession*, std::weak_ptr<HttpSession>> sessions_;
    // One context per thread: what a thread's poll finds ready it runs itself, with no queue shared
    // between threads. The acceptor has its own, which never runs a handler.
    boost::asio::io_context io_;
    std::vector<std::unique_ptr<boost::asio::io_context>> connectionContexts_;
    std::vector<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> keepRunning_;
    size_t nextContext_ = 0;
    boost::asio::ip::tcp::acceptor acceptor_;
    boost::asio::steady_timer acceptRetry_;
};

}  // namespace bumpfall::server
