#pragma once

#include <string>

namespace rt {

// A completed exchange with a 2xx status. The body is the bytes as received: UTF-8 text for the web
// service and the Graph API, PNG or JPEG data for pictures.
struct HttpResponse {
    long status = 0;
    std::string body;
    std::string contentType;
};

}  // namespace rt
