/*
 * Runs HTTP requests side by side on one libcurl multi handle without blocking the main thread. A
 * request is checked, set up as a transfer and filed under its curl handle; one that fails on the
 * way joins a list of rejections. The poll takes those rejections first, then lets curl work and
 * wraps each finished transfer's outcome with its handlers as a delivery. Both kinds thus reach
 * the caller by the same path. A generation counter ends a delivery round once a handler has
 * cancelled everything or destroyed the client.
 */
#include "runtime/net/HttpClient.h"

#include "runtime/core/Log.h"
#include "runtime/net/HttpTransfer.h"
#include "runtime/net/UrlEncoding.h"

#include <mutex>
#include <utility>

namespace rt {

namespace {

void initialiseCurlOnce() {
    // curl's global setup is process-wide, so it runs for the first client and later ones skip it.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

long long millisecondsSince(std::chrono::steady_clock::time_point start) {
    auto elapsed = std::chrono::steady_clock::now() - start;
    return std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
}

// The time counts from the transfer's construction, so for a retried GET it spans both tries.
void logOutcome(const HttpTransfer& transfer, const HttpOutcome& outcome) {
    const char* method = methodName(transfer.method());
    long long ms = millisecondsSince(transfer.started());
    if (const auto* response = std::get_if<HttpResponse>(&outcome)) {
        log().info("HTTP {} {} -> {} ({} bytes, {} ms)", method, transfer.logAddress(), response->status,
                   response->body.size(), ms);
        return;
    }
    const auto& failure = std::get<HttpFailure>(outcome);
    log().warn("HTTP {} {} failed ({}) after {} ms: {}", method, transfer.logAddress(),
               failureKindName(failure.kind), ms, failure.message);
}

}  // namespace

HttpClient::HttpClient(HttpClientOptions options, CompletionQueue& queue)
    : _options(std::move(options)), _queue(queue) {
    initialiseCurlOnce();
    _multi.reset(curl_multi_init());
    if (!_multi) log().error("HTTP client: libcurl did not start; every request will fail");
    // The poller captures this, so the destructor has to remove it before the client goes away.
    _pollerId = _queue.addPoller([this] { poll(); });
}

HttpClient::~HttpClient() {
    cancelAll();
    _queue.removePoller(_pollerId);
}

void HttpClient::post(const std::string& url, const FormFields& fields, CompleteHandler onComplete,
                      FailureHandler onFailure, HttpHeaders headers) {
    send({HttpMethod::Post, url, fields.encoded(), "application/x-www-form-urlencoded", std::move(headers)},
         std::move(onComplete), std::move(onFailure));
}

void HttpClient::get(const std::string& url, CompleteHandler onComplete, FailureHandler onFailure,
                     HttpHeaders headers) {
    send({HttpMethod::Get, url, {}, {}, std::move(headers)}, std::move(onComplete), std::move(onFailure));
}

void HttpClient::send(HttpRequest request, CompleteHandler onComplete, FailureHandler onFailure) {
    if (auto problem = HttpTransfer::problemWith(request)) {
        reject(request, {HttpFailureKind::BadRequest, 0, *problem}, std::move(onFailure));
        return;
    }
    if (!_multi) {
        reject(request, {HttpFailureKind::Transfer, 0, "libcurl is not available"}, std::move(onFailure));
        return;
    }
    // curl keeps raw pointers into the transfer. It lives on the heap, so moving its unique_ptr
    // into the map below leaves those pointers valid.
    auto transfer = std::make_unique<HttpTransfer>(request, _options);
    if (auto failure = transfer->setupFailure()) {
        reject(request, *failure, std::move(onFailure));
        return;
    }
    CURL* handle = transfer->handle();
    if (CURLMcode code = curl_multi_add_handle(_multi.get(), handle); code != CURLM_OK) {
        reject(request, {HttpFailureKind::Transfer, 0, curl_multi_strerror(code)}, std::move(onFailure));
        return;
    }
    _transfers.emplace(handle, Pending{std::move(transfer), std::move(onComplete), std::move(onFailure)});
}

void HttpClient::reject(const HttpRequest& request, HttpFailure failure, FailureHandler onFailure) {
    log().error("HTTP {} {} not sent: {}", methodName(request.method), addressForLog(request.url),
                failure.message);
    // Delivered on the next poll, like every other outcome.
    _rejected.push_back([onFailure = std::move(onFailure), failure = std::move(failure)] {
        if (onFailure) onFailure(failure);
    });
}

void HttpClient::cancelAll() {
    // A poll further up the stack holds its remaining deliveries in a local list that the clearing
    // below cannot reach; the new generation makes it drop them.
    ++*_generation;
    std::size_t dropped = inFlight();
    // An easy handle must leave the multi handle before clear() destroys its transfer and cleans
    // the handle up.
    for (auto& [handle, pending] : _transfers)
        curl_multi_remove_handle(_multi.get(), handle);
    _transfers.clear();
    _rejected.clear();
    if (dropped > 0) log().info("HTTP client cancelled {} request(s)", dropped);
}

std::vector<std::function<void()>> HttpClient::collectFinished() {
    std::vector<std::function<void()>> finished;
    if (!_multi || _transfers.empty()) return finished;
    int running = 0;
    if (CURLMcode code = curl_multi_perform(_multi.get(), &running); code != CURLM_OK) {
        log().error("HTTP client: {}", curl_multi_strerror(code));
    }
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(_multi.get(), &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        // The message is invalid once its handle leaves the multi handle: read it first.
        CURL* handle = message->easy_handle;
        CURLcode result = message->data.result;
        auto found = _transfers.find(handle);
        if (found == _transfers.end()) continue;
        // Needed for both ways on: curl restarts a finished handle only after it was removed and
        // added again, and a transfer that is done is destroyed below.
        curl_multi_remove_handle(_multi.get(), handle);
        // If adding the handle again fails, the first result stands and is reported below.
        if (found->second.transfer->prepareRetryOnFreshConnection(result) &&
            curl_multi_add_handle(_multi.get(), handle) == CURLM_OK) {
            log().info("HTTP GET {}: the kept-alive connection was gone; trying a fresh one",
                       found->second.transfer->logAddress());
            continue;
        }
        // The entry leaves the map here, so the transfer is freed at the end of this pass; the
        // outcome keeps the reply.
        Pending pending = std::move(found->second);
        _transfers.erase(found);
        HttpOutcome outcome = pending.transfer->finish(result);
        logOutcome(*pending.transfer, outcome);
        // The delivery owns its handlers and outcome and refers to nothing in the client, so it
        // stays valid if an earlier handler destroys the client.
        finished.push_back([onComplete = std::move(pending.onComplete),
                            onFailure = std::move(pending.onFailure), outcome = std::move(outcome)] {
            if (const auto* response = std::get_if<HttpResponse>(&outcome)) {
                if (onComplete) onComplete(*response);
            } else if (onFailure) {
                onFailure(std::get<HttpFailure>(outcome));
            }
        });
    }
    return finished;
}

void HttpClient::poll() {
    std::vector<std::function<void()>> deliveries;
    // Swapping empties _rejected, so a request refused from inside a handler waits for the next
    // poll and cannot lengthen this round.
    deliveries.swap(_rejected);
    for (auto& delivery : collectFinished())
        deliveries.push_back(std::move(delivery));
    // A handler may cancel everything or destroy this client: stop delivering then.
    std::weak_ptr<std::uint64_t> generation = _generation;
    // Read before the first delivery. If a handler calls cancelAll, 4 becomes 5, the next pass
    // sees the difference and returns; if it destroys the client, lock() gives null.
    const std::uint64_t current = *_generation;
    for (auto& delivery : deliveries) {
        auto alive = generation.lock();
        if (!alive || *alive != current) return;
        delivery();
    }
}

}  // namespace rt
