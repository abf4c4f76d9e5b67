#pragma once
// A real HTTP server on 127.0.0.1 for tests of code that talks to the outside world through a socket.
// The routes are set up before it starts listening; the destructor releases handlers that wait for the
// end of the test (waitForStop) and joins the server.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

namespace quorvel::testing {

class LocalHTTPServer {
  public:
    explicit LocalHTTPServer(const std::function<void(httplib::Server&, LocalHTTPServer&)>& routes) {
        routes(server_, *this);
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0)
            throw std::runtime_error("no port on 127.0.0.1 for a test server");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() before the accept loop runs would leave the loop running for ever.
        while (!server_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    ~LocalHTTPServer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        stopped_.notify_all();
        server_.stop();
        thread_.join();
    }

    LocalHTTPServer(const LocalHTTPServer&) = delete;
    LocalHTTPServer& operator=(const LocalHTTPServer&) = delete;

    int port() const { return port_; }
    std::string url(std::string_view path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
    }

    // For handlers that stall: returns when the server is being stopped, or after at most `limit`.
    void waitForStop(std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex_);
        stopped_.wait_for(lock, limit, [this] { return stopping_; });
    }
    bool stopping() {
        std::lock_guard lock(mutex_);
        return stopping_;
    }

  private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
};

}  // namespace quorvel::testing
