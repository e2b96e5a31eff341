/*
 * Gives each failure kind a short fixed text; as the switch has no default, a compiler that checks
 * enum switches can point out a kind added without one.
 */
#include "runtime/net/HttpFailure.h"

namespace rt {

const char* failureKindName(HttpFailureKind kind) {
    switch (kind) {
        case HttpFailureKind::BadRequest:
            return "bad request";
        case HttpFailureKind::Connect:
            return "connect";
        case HttpFailureKind::Timeout:
            return "time-out";
        case HttpFailureKind::Tls:
            return "tls";
        case HttpFailureKind::Status:
            return "status";
        case HttpFailureKind::TooLarge:
            return "too large";
        case HttpFailureKind::Redirects:
            return "redirects";
        case HttpFailureKind::Transfer:
            return "transfer";
    }
    // Reached only by a value that matches no enumerator.
    return "unknown";
}

}  // namespace rt
