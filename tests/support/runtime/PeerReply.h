#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace bm::test {

// What the loopback peer does with a request on one route. A value: build with a factory, then refine with
// after() (reply after a delay), withHeader() and chunked().
class PeerReply {
  public:
    enum class Kind { Respond, Redirect, Never, Close, Garbage };

    static PeerReply respond(int status, std::string body, std::string contentType = "text/plain");
    static PeerReply redirect(std::string location, int status = 302);
    // Holds the request until the peer stops, then closes the connection.
    static PeerReply never();
    // Closes the connection without a byte of reply.
    static PeerReply closeConnection();
    // Writes bytes that are not HTTP, then closes.
    static PeerReply garbage();

    PeerReply after(std::chrono::milliseconds delay) const;
    PeerReply withHeader(std::string name, std::string value) const;
    // Sends the body with chunked transfer encoding, so the client learns no length up front.
    PeerReply chunked() const;

    Kind kind() const { return _kind; }
    int status() const { return _status; }
    const std::string& body() const { return _body; }
    const std::string& contentType() const { return _contentType; }
    const std::string& location() const { return _body; }
    const std::vector<std::pair<std::string, std::string>>& headers() const { return _headers; }
    std::chrono::milliseconds delay() const { return _delay; }
    bool isChunked() const { return _chunked; }

  private:
    PeerReply(Kind kind, int status, std::string body, std::string contentType);

    Kind _kind;
    int _status;
    std::string _body;  // the location of a redirect
    std::string _contentType;
    std::vector<std::pair<std::string, std::string>> _headers;
    std::chrono::milliseconds _delay{0};
    bool _chunked = false;
};

}  // namespace bm::test
