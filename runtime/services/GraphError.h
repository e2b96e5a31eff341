#pragma once

#include <string>

namespace rt {

enum class GraphErrorKind {
    Offline,         // no Graph address is configured
    NotLoggedIn,     // no open session, so no token to send
    BadRequest,      // never sent: an unusable path segment or Graph address
    Network,         // connect, TLS, time-out or transfer failure
    Status,          // the Graph API answered with a status outside 2xx
    MalformedReply,  // a 2xx reply whose body is not JSON
};

struct GraphError {
    GraphErrorKind kind = GraphErrorKind::Network;
    long status = 0;      // set for Status
    std::string message;  // for logs; never holds tokens or bodies
};

const char* graphErrorKindName(GraphErrorKind kind);

}  // namespace rt
