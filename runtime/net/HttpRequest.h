#pragma once

#include <string>
#include <utility>
#include <vector>

namespace rt {

enum class HttpMethod { Get, Post };

// Extra request headers, name and value. An access token travels here (Authorization), never in an address.
using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    std::string body;
    std::string contentType;
    HttpHeaders headers;
};

const char* methodName(HttpMethod method);

}  // namespace rt
