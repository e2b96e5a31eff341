/*
 * Maps each error kind to a fixed short text.
 */
#include "runtime/services/GraphError.h"

namespace rt {

const char* graphErrorKindName(GraphErrorKind kind) {
    switch (kind) {
        case GraphErrorKind::Offline:
            return "offline";
        case GraphErrorKind::NotLoggedIn:
            return "not logged in";
        case GraphErrorKind::BadRequest:
            return "bad request";
        case GraphErrorKind::Network:
            return "network";
        case GraphErrorKind::Status:
            return "status";
        case GraphErrorKind::MalformedReply:
            return "malformed reply";
    }
    // Reached only by a value outside the enumeration; without a default label, compilers can warn
    // when a new kind is not handled.
    return "unknown";
}

}  // namespace rt
