/*
 * Describes one scripted answer as a value. The factories fix the kind with the data it needs;
 * after(), withHeader() and chunked() change a copy and return it, so calls can be chained and a
 * reply used as a base stays as it was.
 */
#include "support/runtime/PeerReply.h"

namespace bm::test {

PeerReply::PeerReply(Kind kind, int status, std::string body, std::string contentType)
    : _kind(kind), _status(status), _body(std::move(body)), _contentType(std::move(contentType)) {}

PeerReply PeerReply::respond(int status, std::string body, std::string contentType) {
    return {Kind::Respond, status, std::move(body), std::move(contentType)};
}

PeerReply PeerReply::redirect(std::string location, int status) {
    return {Kind::Redirect, status, std::move(location), {}};
}

PeerReply PeerReply::never() {
    // The status 0 is only a filler; the peer does not read it for this kind.
    return {Kind::Never, 0, {}, {}};
}

PeerReply PeerReply::closeConnection() {
    return {Kind::Close, 0, {}, {}};
}

PeerReply PeerReply::garbage() {
    return {Kind::Garbage, 0, {}, {}};
}

PeerReply PeerReply::after(std::chrono::milliseconds delay) const {
    PeerReply copy = *this;
    copy._delay = delay;
    return copy;
}

PeerReply PeerReply::withHeader(std::string name, std::string value) const {
    PeerReply copy = *this;
    // Appends, so giving a name twice keeps both entries.
    copy._headers.emplace_back(std::move(name), std::move(value));
    return copy;
}

PeerReply PeerReply::chunked() const {
    PeerReply copy = *this;
    copy._chunked = true;
    return copy;
}

}  // namespace bm::test
