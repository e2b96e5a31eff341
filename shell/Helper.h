#pragma once

#include "runtime/net/FormFields.h"
#include "runtime/net/HttpClient.h"
#include "shell/DataTimer.h"

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bm {

// Static utilities the whole game shares: one-shot delayed calls, the web transport and number formatting.
class Helper {
  public:
    using TimerCallback = std::function<void(DataTimer&)>;
    using ReplyHandler = std::function<void(const std::string& body)>;
    using ErrorHandler = std::function<void()>;

    Helper() = delete;

    // Calls back once, about delayMs (fractions allowed) later, on a later turn of the main loop, never
    // from inside this call. stop() on the returned timer cancels the call.
    static std::shared_ptr<DataTimer> delayThenCallback(double delayMs, TimerCallback callback,
                                                        std::any data = {});

    // Form-encoded POST. onComplete gets the reply body; onError is called instead when the transfer fails
    // (no answer within the client's time-out, an error status, no network). Both are optional.
    static void loadWebService(const std::string& url, const rt::FormFields& fields,
                               ReplyHandler onComplete = {}, ErrorHandler onError = {});
    // The same as a GET without body. Headers carry what must not appear in a logged address (a token).
    static void getWebService(const std::string& url, ReplyHandler onComplete, ErrorHandler onError,
                              rt::HttpHeaders headers = {});

    // Decimal digits with "," between groups of three: 1234567 -> "1,234,567".
    static std::string intToDigitsString(std::int64_t value);
    // Two decimals, "." as the decimal mark, the whole part grouped: 1234.5 -> "1,234.50".
    static std::string numberToDigitsString(double value);

    // Timers started by delayThenCallback that have not fired or been stopped yet.
    static const std::vector<std::shared_ptr<DataTimer>>& timers();

    // The client every web call goes through, created on first use.
    static rt::HttpClient& httpClient();
    // Test-only: drops every pending timer and request and makes the next client with these options.
    static void resetForTests(rt::HttpClientOptions options = {});

    // Test-only: web-service POSTs go to the stand-in in place of the network (empty: the network again).
    using WebServiceStandIn =
        std::function<void(const std::string& url, const rt::FormFields& fields, ReplyHandler, ErrorHandler)>;
    static void setWebServiceStandInForTests(WebServiceStandIn standIn) { _webStandIn = std::move(standIn); }

  private:
    static void pruneTimers();

    static std::vector<std::shared_ptr<DataTimer>> _timers;
    static std::unique_ptr<rt::HttpClient> _httpClient;
    static rt::HttpClientOptions _httpOptions;
    static WebServiceStandIn _webStandIn;
};

}  // namespace bm
