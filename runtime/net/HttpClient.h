#pragma once

#include "runtime/core/CompletionQueue.h"
#include "runtime/net/FormFields.h"
#include "runtime/net/HttpClientOptions.h"
#include "runtime/net/HttpFailure.h"
#include "runtime/net/HttpRequest.h"
#include "runtime/net/HttpResponse.h"

#include <curl/curl.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace rt {

class HttpTransfer;

// Non-blocking HTTP(S) client on libcurl's multi interface. A poller on the completion queue advances the
// transfers once per frame and runs the handlers there, on the main thread, in the order the transfers end;
// a handler never runs from inside the call that started its request. A status outside 2xx is a failure.
// Logs the method, the address without its query, and the outcome; never bodies, headers or field values.
// Main thread only. The owner destroys it (or calls cancelAll) at exit.
class HttpClient {
  public:
    using CompleteHandler = std::function<void(const HttpResponse&)>;
    using FailureHandler = std::function<void(const HttpFailure&)>;

    explicit HttpClient(HttpClientOptions options = {}, CompletionQueue& queue = CompletionQueue::shared());
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // POST of the fields as an application/x-www-form-urlencoded UTF-8 body. Redirects are not followed.
    void post(const std::string& url, const FormFields& fields, CompleteHandler onComplete = {},
              FailureHandler onFailure = {}, HttpHeaders headers = {});

    // GET; redirects are followed up to the configured bound.
    void get(const std::string& url, CompleteHandler onComplete = {}, FailureHandler onFailure = {},
             HttpHeaders headers = {});

    // Drops every request in flight; none of their handlers runs (exit, tests).
    void cancelAll();

    // Requests whose outcome has not been delivered yet.
    std::size_t inFlight() const { return _transfers.size() + _rejected.size(); }

    // Advances the transfers and delivers finished ones; the completion-queue poller calls it.
    void poll();

  private:
    struct Pending {
        std::unique_ptr<HttpTransfer> transfer;
        CompleteHandler onComplete;
        FailureHandler onFailure;
    };
    struct MultiDeleter {
        void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
    };

    void send(HttpRequest request, CompleteHandler onComplete, FailureHandler onFailure);
    void reject(const HttpRequest& request, HttpFailure failure, FailureHandler onFailure);
    std::vector<std::function<void()>> collectFinished();

    HttpClientOptions _options;
    CompletionQueue& _queue;
    CompletionQueue::PollerId _pollerId = 0;
    std::unique_ptr<CURLM, MultiDeleter> _multi;
    std::unordered_map<CURL*, Pending> _transfers;
    std::vector<std::function<void()>> _rejected;
    // Lets a delivery loop notice that a handler cancelled everything or destroyed the client.
    std::shared_ptr<std::uint64_t> _generation = std::make_shared<std::uint64_t>(0);
};

}  // namespace rt
