/*
 * Serves scripted replies from an httplib server run by two threads: a listener that accepts
 * requests and a watchdog that stops the server. A request passes through handle(), which has
 * replyFor() record it and choose the reply, waits out the delay, then answers or cuts the
 * connection. _mutex guards the routes, the recorded requests and _stopping. Setting _stopping and
 * notifying _wake releases the watchdog and every handler that is waiting, whether the cause is
 * stop() or the end of the lifetime.
 */
#include "support/runtime/LoopbackPeer.h"

#include "support/runtime/TestCertificate.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <csignal>
#include <filesystem>
#include <stdexcept>

namespace bm::test {

namespace {

std::unique_ptr<httplib::Server> makeHttpsServer(const TestCertificate& certificate) {
    auto server = std::make_unique<httplib::SSLServer>(certificate.certificatePath().c_str(),
                                                       certificate.privateKeyPath().c_str());
    // The httplib constructor does not throw for a bad certificate or key; it only leaves the
    // server invalid.
    if (!server->is_valid()) throw std::runtime_error("loopback peer: certificate or key refused");
    return server;
}

int portOf(const sockaddr_storage& address) {
    // -1 equals no real port, so sockets other than IPv4 never match in connectionSocket().
    if (address.ss_family != AF_INET) return -1;
    return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
}

// httplib gives a handler no socket; find the connection's descriptor by its two ports.
int connectionSocket(const httplib::Request& request) {
    // With an error code, a directory that cannot be opened yields no entries instead of an
    // exception, and the result is -1.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        int fd = -1;
        try {
            fd = std::stoi(entry.path().filename().string());
        } catch (const std::exception&) {
            continue;
        }
        sockaddr_storage local{};
        sockaddr_storage peer{};
        socklen_t localSize = sizeof local;
        socklen_t peerSize = sizeof peer;
        // Descriptors that are not connected sockets fail one of these two calls and are skipped.
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) != 0) continue;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0) continue;
        // Both ports must match in this direction, because a client in the same process owns a
        // socket with the same pair reversed. With the server on 8080 and the client on 50000, the
        // wanted descriptor has local 8080 and peer 50000.
        if (portOf(local) == request.local_port && portOf(peer) == request.remote_port) return fd;
    }
    return -1;
}

// Only shut down: httplib still owns the descriptor and closes it.
void dropConnection(const httplib::Request& request, std::string_view lastWords = {}) {
    int fd = connectionSocket(request);
    if (fd < 0) return;
    // Written straight to the descriptor, past httplib and, on HTTPS, past TLS, so the client gets
    // these bytes raw.
    if (!lastWords.empty()) send(fd, lastWords.data(), lastWords.size(), MSG_NOSIGNAL);
    shutdown(fd, SHUT_RDWR);
}

PeerRequest recordOf(const httplib::Request& request) {
    PeerRequest record;
    record.method = request.method;
    record.path = request.path;
    record.target = request.target;
    record.body = request.body;
    for (const auto& [name, value] : request.params)
        record.fields.emplace(name, value);
    for (const auto& [name, value] : request.headers)
        record.headers.emplace_back(name, value);
    return record;
}

void respond(const PeerReply& reply, httplib::Response& response) {
    response.status = reply.status();
    for (const auto& [name, value] : reply.headers())
        response.set_header(name, value);
    if (!reply.isChunked()) {
        response.set_content(reply.body(), reply.contentType().c_str());
        return;
    }
    response.set_chunked_content_provider(reply.contentType(),
                                          [body = reply.body()](std::size_t, httplib::DataSink& sink) {
                                              // A zero-length chunk marks the end in chunked
                                              // encoding, so an empty body writes nothing and
                                              // leaves the ending to done().
                                              if (!body.empty()) sink.write(body.data(), body.size());
                                              sink.done();
                                              return true;
                                          });
}

}  // namespace

LoopbackPeer::LoopbackPeer(std::chrono::milliseconds lifetime)
    : LoopbackPeer(std::make_unique<httplib::Server>(), false, lifetime) {}

LoopbackPeer::LoopbackPeer(const TestCertificate& certificate, std::chrono::milliseconds lifetime)
    : LoopbackPeer(makeHttpsServer(certificate), true, lifetime) {}

LoopbackPeer::LoopbackPeer(std::unique_ptr<httplib::Server> server, bool https,
                           std::chrono::milliseconds lifetime)
    : _server(std::move(server)), _https(https) {
    // Dropped connections make httplib's TLS writes raise SIGPIPE, which would end the test program.
    std::signal(SIGPIPE, SIG_IGN);
    _server->set_tcp_nodelay(true);
    // These three time-outs are in seconds.
    _server->set_keep_alive_timeout(1);
    _server->set_read_timeout(5);
    _server->set_write_timeout(5);
    auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        handle(request, response);
    };
    // The patterns match every path, so the choice of route is left to replyFor() and routes can
    // be added while the server runs.
    _server->Get(".*", handler);
    _server->Post(".*", handler);
    // Binding happens here and not on the listener thread, so the port is known and url() works
    // once the constructor returns.
    _port = _server->bind_to_any_port("127.0.0.1");
    if (_port <= 0) throw std::runtime_error("loopback peer: cannot bind 127.0.0.1");
    _listener = std::thread([this] { _server->listen_after_bind(); });
    // stop() is lost on a server that has not begun listening; wait for it, briefly.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!_server->is_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    _watchdog = std::thread([this, lifetime] {
        {
            std::unique_lock lock(_mutex);
            _wake.wait_for(lock, lifetime, [this] { return _stopping; });
            // Also set when the lifetime ran out, so that held handlers wake and later requests
            // are dropped instead of answered.
            _stopping = true;
        }
        _wake.notify_all();
        _server->stop();
    });
    if (!_server->is_running()) {
        // The destructor will not run after this throw, and destroying a std::thread that is still
        // joinable ends the program, so both threads are joined first.
        stop();
        throw std::runtime_error("loopback peer: server did not start");
    }
}

LoopbackPeer::~LoopbackPeer() {
    stop();
}

void LoopbackPeer::on(std::string method, std::string path, PeerReply reply) {
    std::lock_guard lock(_mutex);
    // Replaces whatever the route had, including replies of a sequence not yet used.
    _routes.insert_or_assign({std::move(method), std::move(path)}, std::deque<PeerReply>{std::move(reply)});
}

void LoopbackPeer::onSequence(std::string method, std::string path, std::vector<PeerReply> replies) {
    // replyFor() takes the front of the queue without checking, so a route must never hold an
    // empty one.
    if (replies.empty()) throw std::invalid_argument("loopback peer: a sequence needs at least one reply");
    std::lock_guard lock(_mutex);
    _routes.insert_or_assign({std::move(method), std::move(path)},
                             std::deque<PeerReply>(replies.begin(), replies.end()));
}

std::string LoopbackPeer::url(std::string_view pathAndQuery) const {
    return std::string(_https ? "https" : "http") + "://127.0.0.1:" + std::to_string(_port) +
           std::string(pathAndQuery);
}

std::vector<PeerRequest> LoopbackPeer::requests() const {
    std::lock_guard lock(_mutex);
    return _requests;
}

std::size_t LoopbackPeer::requestCount() const {
    std::lock_guard lock(_mutex);
    return _requests.size();
}

void LoopbackPeer::stop() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    // The watchdog is joined first because it is the thread that calls _server->stop(), without
    // which the listener would not return. The joinable() checks make a second call harmless.
    if (_watchdog.joinable()) _watchdog.join();
    if (_listener.joinable()) _listener.join();
}

PeerReply LoopbackPeer::replyFor(const httplib::Request& request) {
    std::lock_guard lock(_mutex);
    // Recorded before the route lookup, so requests answered with 404 count too.
    _requests.push_back(recordOf(request));
    auto found = _routes.find({request.method, request.path});
    if (found == _routes.end()) return PeerReply::respond(404, "no route");
    auto& replies = found->second;
    PeerReply reply = replies.front();
    // The last reply stays in the queue. With 503 then 200 scripted, the first request gets 503
    // and all later ones 200.
    if (replies.size() > 1) replies.pop_front();
    return reply;
}

bool LoopbackPeer::waitFor(std::chrono::milliseconds delay) {
    std::unique_lock lock(_mutex);
    // wait_for() returns the predicate's value, hence the negation: true means the delay passed
    // undisturbed. A zero delay returns at once, with false if the peer is already stopping.
    return !_wake.wait_for(lock, delay, [this] { return _stopping; });
}

void LoopbackPeer::handle(const httplib::Request& request, httplib::Response& response) {
    PeerReply reply = replyFor(request);
    if (!waitFor(reply.delay())) {
        dropConnection(request);
        return;
    }
    switch (reply.kind()) {
        case PeerReply::Kind::Respond:
            respond(reply, response);
            break;
        case PeerReply::Kind::Redirect:
            response.set_redirect(reply.location(), reply.status());
            break;
        case PeerReply::Kind::Never: {
            std::unique_lock lock(_mutex);
            // The wait gives up the mutex while blocked, so other requests are still served. It is
            // unlocked again before the drop, which touches no shared state.
            _wake.wait(lock, [this] { return _stopping; });
            lock.unlock();
            dropConnection(request);
            break;
        }
        case PeerReply::Kind::Close:
            dropConnection(request);
            break;
        case PeerReply::Kind::Garbage:
            dropConnection(request, "SPLAT \x01\x02 this is not HTTP\r\n\r\n");
            break;
    }
}

}  // namespace bm::test
