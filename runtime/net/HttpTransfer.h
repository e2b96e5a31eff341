#pragma once

#include "runtime/net/HttpClientOptions.h"
#include "runtime/net/HttpFailure.h"
#include "runtime/net/HttpRequest.h"
#include "runtime/net/HttpResponse.h"

#include <curl/curl.h>

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace rt {

using HttpOutcome = std::variant<HttpResponse, HttpFailure>;

// One request on a libcurl easy handle: sets the handle up from the request and the options, collects the
// reply, and turns curl's result into a response or a failure. Lives at a stable address while curl holds it.
class HttpTransfer {
  public:
    HttpTransfer(const HttpRequest& request, const HttpClientOptions& options);
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    // Why the request cannot be sent (bad address, header with a line break), checked before any I/O.
    static std::optional<std::string> problemWith(const HttpRequest& request);

    // Set when curl refused an option; such a transfer is never started.
    std::optional<HttpFailure> setupFailure() const;

    CURL* handle() const { return _easy.get(); }
    HttpMethod method() const { return _method; }
    const std::string& logAddress() const { return _logAddress; }
    std::chrono::steady_clock::time_point started() const { return _started; }

    HttpOutcome finish(CURLcode code);
    // A GET whose send or answer failed on a kept-alive connection the server had already closed is tried
    // once more on a fresh connection, as browsers do; true when the transfer was set up for that retry.
    bool prepareRetryOnFreshConnection(CURLcode code);

  private:
    struct EasyDeleter {
        void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
    };
    struct ListDeleter {
        void operator()(curl_slist* list) const { curl_slist_free_all(list); }
    };

    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* self);
    void configure(const HttpRequest& request, const HttpClientOptions& options);
    HttpFailure failureFor(CURLcode code) const;

    std::unique_ptr<CURL, EasyDeleter> _easy;
    std::unique_ptr<curl_slist, ListDeleter> _headers;
    HttpMethod _method;
    std::string _logAddress;
    std::string _requestBody;
    std::string _body;
    std::size_t _maxBodyBytes;
    bool _bodyTooLarge = false;
    bool _retried = false;
    CURLcode _setupError = CURLE_OK;
    std::array<char, CURL_ERROR_SIZE> _error{};
    std::chrono::steady_clock::time_point _started;
};

}  // namespace rt
