#pragma once

#include <string>

namespace rt {

enum class HttpFailureKind {
    BadRequest,  // never sent: the address or a header is unusable
    Connect,     // host not found or connection refused
    Timeout,     // the connect or the total time-out ran out
    Tls,         // handshake failed or the certificate was not trusted
    Status,      // the peer answered with a status outside 2xx
    TooLarge,    // the body exceeded the configured cap
    Redirects,   // more redirects than allowed
    Transfer,    // anything else: connection closed, reply not HTTP, read error
};

struct HttpFailure {
    HttpFailureKind kind = HttpFailureKind::Transfer;
    long status = 0;      // set for Status
    std::string message;  // for logs; never holds bodies, tokens or field values
};

const char* failureKindName(HttpFailureKind kind);

}  // namespace rt
