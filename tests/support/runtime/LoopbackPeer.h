#pragma once

#include "support/runtime/PeerReply.h"
#include "support/runtime/PeerRequest.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace bm::test {

class TestCertificate;

// An HTTP or HTTPS server on 127.0.0.1 at a free port, answering GET and POST routes as scripted and
// recording every request it gets. It stops by itself when its lifetime runs out, and at destruction.
// A request to a path without a route gets 404.
class LoopbackPeer {
  public:
    static constexpr std::chrono::milliseconds defaultLifetime{30'000};

    explicit LoopbackPeer(std::chrono::milliseconds lifetime = defaultLifetime);
    // HTTPS with the certificate, which must name 127.0.0.1 for a client to accept it.
    explicit LoopbackPeer(const TestCertificate& certificate,
                          std::chrono::milliseconds lifetime = defaultLifetime);
    ~LoopbackPeer();
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    // method "GET" or "POST"; path exact, without the query.
    void on(std::string method, std::string path, PeerReply reply);
    // The replies answer the route's requests in arrival order; the last one answers every later request.
    void onSequence(std::string method, std::string path, std::vector<PeerReply> replies);

    // "http(s)://127.0.0.1:port" followed by the path (and query) given.
    std::string url(std::string_view pathAndQuery) const;
    int port() const { return _port; }
    bool isHttps() const { return _https; }

    std::vector<PeerRequest> requests() const;
    std::size_t requestCount() const;

    // Wakes every held or delayed request and stops serving; idempotent.
    void stop();

  private:
    LoopbackPeer(std::unique_ptr<httplib::Server> server, bool https, std::chrono::milliseconds lifetime);
    void handle(const httplib::Request& request, httplib::Response& response);
    PeerReply replyFor(const httplib::Request& request);
    // false when the peer began stopping during the wait.
    bool waitFor(std::chrono::milliseconds delay);

    std::unique_ptr<httplib::Server> _server;
    bool _https;
    int _port = 0;
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    bool _stopping = false;
    std::map<std::pair<std::string, std::string>, std::deque<PeerReply>> _routes;
    std::vector<PeerRequest> _requests;
    std::thread _listener;
    std::thread _watchdog;
};

}  // namespace bm::test
