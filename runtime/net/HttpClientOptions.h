#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace rt {

struct HttpClientOptions {
    std::chrono::milliseconds connectTimeout{10'000};
    std::chrono::milliseconds totalTimeout{30'000};
    // Redirects are followed for GETs only (pictures); a POST answered with a redirect fails.
    int maxRedirects = 5;
    std::size_t maxBodyBytes = 8 * 1024 * 1024;
    // PEM file of certificates to trust instead of the system's bundle (tests trust their own peer).
    // Empty: the system's certificate store.
    std::string caFile;
    std::string userAgent = "Brightmoss/0.1";
};

}  // namespace rt
