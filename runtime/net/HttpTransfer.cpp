/*
 * Carries one request through a libcurl easy handle. The address and headers can be vetted
 * beforehand; construction then copies what must outlive the request and sets the handle's
 * options, keeping the first error for the owner to ask about before starting. While curl runs, it
 * hands over the reply in pieces, which are gathered up to the size cap. At the end curl's result
 * code becomes a response or a classified failure, unless a GET that died on a reused connection
 * is made ready for a second try.
 */
#include "runtime/net/HttpTransfer.h"

#include "runtime/net/UrlEncoding.h"

#include <algorithm>
#include <utility>

namespace rt {

namespace {

struct CodeKind {
    CURLcode code;
    HttpFailureKind kind;
};

// curl results that mean something to a caller; every other one is a broken transfer.
constexpr CodeKind failureKinds[] = {
    {CURLE_URL_MALFORMAT, HttpFailureKind::BadRequest},
    {CURLE_COULDNT_RESOLVE_HOST, HttpFailureKind::Connect},
    {CURLE_COULDNT_RESOLVE_PROXY, HttpFailureKind::Connect},
    {CURLE_COULDNT_CONNECT, HttpFailureKind::Connect},
    {CURLE_OPERATION_TIMEDOUT, HttpFailureKind::Timeout},
    {CURLE_SSL_CONNECT_ERROR, HttpFailureKind::Tls},
    {CURLE_PEER_FAILED_VERIFICATION, HttpFailureKind::Tls},
    {CURLE_SSL_CERTPROBLEM, HttpFailureKind::Tls},
    {CURLE_SSL_CIPHER, HttpFailureKind::Tls},
    {CURLE_SSL_CACERT_BADFILE, HttpFailureKind::Tls},
    {CURLE_SSL_ISSUER_ERROR, HttpFailureKind::Tls},
    {CURLE_SSL_INVALIDCERTSTATUS, HttpFailureKind::Tls},
    {CURLE_SSL_PINNEDPUBKEYNOTMATCH, HttpFailureKind::Tls},
    {CURLE_FILESIZE_EXCEEDED, HttpFailureKind::TooLarge},
    {CURLE_TOO_MANY_REDIRECTS, HttpFailureKind::Redirects},
};

bool isHttpScheme(std::string_view scheme) {
    return scheme == "http" || scheme == "https";
}

std::optional<std::string> schemeOf(const std::string& url) {
    CURLU* parsed = curl_url();
    if (!parsed) return std::nullopt;
    std::optional<std::string> result;
    char* scheme = nullptr;
    char* host = nullptr;
    // With flags 0 curl refuses an address without a scheme instead of guessing one. scheme and
    // host stay null when an earlier step fails, which curl_free accepts.
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK && host[0] != '\0') {
        result = scheme;
    }
    curl_free(scheme);
    curl_free(host);
    curl_url_cleanup(parsed);
    return result;
}

// NUL as well: curl's header list takes C strings.
bool hasLineBreak(std::string_view text) {
    // The explicit length keeps the NUL in the set; without it the view would end there and hold
    // only CR and LF.
    constexpr std::string_view breaks("\r\n\0", 3);
    return text.find_first_of(breaks) != std::string_view::npos;
}

// Accepts printable ASCII without space or colon: "X-Id" passes, "X Id" does not. Bytes above 0x7F
// fail whether char is signed or not.
bool isHeaderName(std::string_view name) {
    return !name.empty() &&
           std::all_of(name.begin(), name.end(), [](char c) { return c > ' ' && c < 0x7F && c != ':'; });
}

}  // namespace

HttpTransfer::HttpTransfer(const HttpRequest& request, const HttpClientOptions& options)
    : _easy(curl_easy_init()),
      _method(request.method),
      _logAddress(addressForLog(request.url)),
      _requestBody(request.body),
      _maxBodyBytes(options.maxBodyBytes),
      _started(std::chrono::steady_clock::now()) {
    // Without a handle there is nothing to configure; the stored error makes setupFailure report
    // it.
    if (!_easy) {
        _setupError = CURLE_OUT_OF_MEMORY;
        return;
    }
    configure(request, options);
}

std::optional<std::string> HttpTransfer::problemWith(const HttpRequest& request) {
    auto scheme = schemeOf(request.url);
    if (!scheme || !isHttpScheme(*scheme)) return "the address is not a valid http or https URL";
    for (const auto& [name, value] : request.headers) {
        if (!isHeaderName(name)) return "a header name is empty or not a token";
        if (hasLineBreak(value)) return "a header value holds a line break or NUL";
    }
    if (hasLineBreak(request.contentType)) return "the content type holds a line break or NUL";
    return std::nullopt;
}

std::optional<HttpFailure> HttpTransfer::setupFailure() const {
    if (_setupError == CURLE_OK) return std::nullopt;
    return HttpFailure{HttpFailureKind::Transfer, 0,
                       std::string("transfer setup failed: ") + curl_easy_strerror(_setupError)};
}

// curl copies option strings such as the address, so the request may die after construction. It
// keeps raw pointers to _error, _requestBody, the header list and this object, though, so these
// must stay in place until the handle is done.
void HttpTransfer::configure(const HttpRequest& request, const HttpClientOptions& options) {
    CURL* easy = _easy.get();
    auto set = [this, easy](CURLoption option, auto value) {
        CURLcode code = curl_easy_setopt(easy, option, value);
        // Later options are still tried, but only the first refusal is kept.
        if (code != CURLE_OK && _setupError == CURLE_OK) _setupError = code;
    };
    bool https = schemeOf(request.url) == "https";

    set(CURLOPT_URL, request.url.c_str());
    set(CURLOPT_ERRORBUFFER, _error.data());
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_WRITEFUNCTION, &HttpTransfer::onBody);
    set(CURLOPT_WRITEDATA, static_cast<void*>(this));
    set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeout.count()));
    set(CURLOPT_TIMEOUT_MS, static_cast<long>(options.totalTimeout.count()));
    set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
    set(CURLOPT_ACCEPT_ENCODING, "");
    set(CURLOPT_USERAGENT, options.userAgent.c_str());
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    // Clearing CAPATH as well keeps a default certificate directory from being trusted beside the
    // named file.
    if (!options.caFile.empty()) {
        set(CURLOPT_CAINFO, options.caFile.c_str());
        set(CURLOPT_CAPATH, static_cast<const char*>(nullptr));
    }

    curl_slist* headers = nullptr;
    auto addHeader = [&headers](const std::string& line) {
        if (curl_slist* grown = curl_slist_append(headers, line.c_str())) headers = grown;
    };
    if (request.method == HttpMethod::Post) {
        set(CURLOPT_POST, 1L);
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(_requestBody.size()));
        set(CURLOPT_POSTFIELDS, _requestBody.c_str());
        set(CURLOPT_FOLLOWLOCATION, 0L);
        // libcurl silently sends a request again when a reused connection dies before the reply; a POST
        // may have charged gold already, so it always opens its own connection.
        set(CURLOPT_FRESH_CONNECT, 1L);
        // Without this line curl labels a POST body application/x-www-form-urlencoded by itself.
        if (!request.contentType.empty()) addHeader("Content-Type: " + request.contentType);
        // No 100-continue round trip before larger bodies.
        addHeader("Expect:");
    } else {
        set(CURLOPT_HTTPGET, 1L);
        set(CURLOPT_FOLLOWLOCATION, options.maxRedirects > 0 ? 1L : 0L);
        set(CURLOPT_MAXREDIRS, static_cast<long>(std::max(options.maxRedirects, 0)));
        // A redirect never downgrades https to plain http.
        set(CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http,https");
    }
    for (const auto& [name, value] : request.headers)
        addHeader(name + ": " + value);
    _headers.reset(headers);
    if (headers) set(CURLOPT_HTTPHEADER, headers);
}

std::size_t HttpTransfer::onBody(char* data, std::size_t size, std::size_t count, void* self) {
    auto& transfer = *static_cast<HttpTransfer*>(self);
    std::size_t bytes = size * count;
    // Checked before appending, so _body never exceeds the cap: with a cap of 100 and 90 bytes
    // held, 10 more fit and 11 abort. Returning a count other than the one received makes curl end
    // with CURLE_WRITE_ERROR, and the flag tells failureFor why.
    if (transfer._body.size() + bytes > transfer._maxBodyBytes) {
        transfer._bodyTooLarge = true;
        return 0;  // aborts the transfer
    }
    transfer._body.append(data, bytes);
    return bytes;
}

HttpFailure HttpTransfer::failureFor(CURLcode code) const {
    if (code == CURLE_WRITE_ERROR && _bodyTooLarge) {
        return {HttpFailureKind::TooLarge, 0, "the body exceeds the size cap"};
    }
    auto found = std::find_if(std::begin(failureKinds), std::end(failureKinds),
                              [code](const CodeKind& entry) { return entry.code == code; });
    HttpFailureKind kind = found == std::end(failureKinds) ? HttpFailureKind::Transfer : found->kind;
    // curl's error buffer is more specific than the general text for the code, but is empty when
    // curl wrote nothing.
    std::string message = _error[0] != '\0' ? std::string(_error.data()) : curl_easy_strerror(code);
    return {kind, 0, std::move(message)};
}

bool HttpTransfer::prepareRetryOnFreshConnection(CURLcode code) {
    const bool staleConnection =
        code == CURLE_SEND_ERROR || code == CURLE_RECV_ERROR || code == CURLE_GOT_NOTHING;
    if (_retried || _method != HttpMethod::Get || !staleConnection) return false;
    // Zero new connections means that an existing one was reused and may have gone stale. A
    // failure on a connection opened for this transfer is taken as real.
    long newConnections = 0;
    if (curl_easy_getinfo(_easy.get(), CURLINFO_NUM_CONNECTS, &newConnections) != CURLE_OK ||
        newConnections > 0)
        return false;
    _retried = true;
    // Leftovers of the first try would otherwise stand in front of the second reply or be reported
    // as its error.
    _body.clear();
    _bodyTooLarge = false;
    _error[0] = '\0';
    // Keeps curl from picking another pooled connection that may be stale too.
    curl_easy_setopt(_easy.get(), CURLOPT_FRESH_CONNECT, 1L);
    return true;
}

// Call it at most once, since the body is moved into the response.
HttpOutcome HttpTransfer::finish(CURLcode code) {
    if (code != CURLE_OK) return failureFor(code);
    long status = 0;
    curl_easy_getinfo(_easy.get(), CURLINFO_RESPONSE_CODE, &status);
    // An unfollowed redirect ends here as well: a POST answered with 302 fails as Status with 302,
    // while a 204 is a success.
    if (status < 200 || status > 299) {
        return HttpFailure{HttpFailureKind::Status, status, "HTTP status " + std::to_string(status)};
    }
    // curl owns this string and leaves it null when the reply has no Content-Type, so it is
    // copied, with null as empty text.
    char* contentType = nullptr;
    curl_easy_getinfo(_easy.get(), CURLINFO_CONTENT_TYPE, &contentType);
    return HttpResponse{status, std::move(_body), contentType ? contentType : ""};
}

}  // namespace rt
