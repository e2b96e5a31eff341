#pragma once

#include "runtime/net/HttpClientOptions.h"

#include <chrono>
#include <string>
#include <utility>

namespace bm::test {

// Client options for talking to a loopback peer: connecting and the whole request are bounded by `timeout`,
// so a peer that never answers fails the test quickly. `caFile` trusts a test certificate.
inline rt::HttpClientOptions peerClientOptions(std::chrono::milliseconds timeout, std::string caFile = {}) {
    rt::HttpClientOptions options;
    options.connectTimeout = timeout;
    options.totalTimeout = timeout;
    options.caFile = std::move(caFile);
    return options;
}

}  // namespace bm::test
