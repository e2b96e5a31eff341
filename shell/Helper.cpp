/*
 * Runs one-shot delayed calls, sends web requests through one shared client and formats numbers
 * for display. Started timers sit in a static list that is pruned whenever a timer is added, fires
 * or the list is read. POST and GET both unwrap the client's response or failure into the plain
 * handlers callers pass in.
 */
#include "shell/Helper.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace bm {

std::vector<std::shared_ptr<DataTimer>> Helper::_timers;
std::unique_ptr<rt::HttpClient> Helper::_httpClient;
rt::HttpClientOptions Helper::_httpOptions;
Helper::WebServiceStandIn Helper::_webStandIn;

std::shared_ptr<DataTimer> Helper::delayThenCallback(double delayMs, TimerCallback callback, std::any data) {
    pruneTimers();
    auto timer = DataTimer::create(delayMs, 1);
    timer->data = std::move(data);
    timer->setOnComplete([callback = std::move(callback)](rt::Timer& fired) {
        // The cast holds because this handler is set only on the DataTimer created above.
        auto& dataTimer = static_cast<DataTimer&>(fired);
        if (callback) callback(dataTimer);
        pruneTimers();
    });
    // Start comes before the list entry because pruneTimers drops every timer that is not running.
    timer->start();
    _timers.push_back(timer);
    return timer;
}

const std::vector<std::shared_ptr<DataTimer>>& Helper::timers() {
    pruneTimers();
    return _timers;
}

// A timer that fired or was stopped needs nothing from this list any more; dropping it keeps the list
// from growing for the whole run.
void Helper::pruneTimers() {
    std::erase_if(_timers, [](const auto& timer) { return !timer->running(); });
}

rt::HttpClient& Helper::httpClient() {
    // The options are read only here, so new ones take effect only once the old client is gone.
    if (!_httpClient) _httpClient = std::make_unique<rt::HttpClient>(_httpOptions);
    return *_httpClient;
}

void Helper::resetForTests(rt::HttpClientOptions options) {
    // A caller may still hold its own pointer to the timer, so clearing the list alone would not
    // cancel it.
    for (auto& timer : _timers)
        timer->stop();
    _timers.clear();
    _httpClient.reset();
    _httpOptions = std::move(options);
    _webStandIn = {};
}

void Helper::loadWebService(const std::string& url, const rt::FormFields& fields, ReplyHandler onComplete,
                            ErrorHandler onError) {
    if (_webStandIn) {
        // Both handlers are moved out here, so the network path below must not run afterwards.
        _webStandIn(url, fields, std::move(onComplete), std::move(onError));
        return;
    }
    httpClient().post(
        url, fields,
        [onComplete = std::move(onComplete)](const rt::HttpResponse& response) {
            if (onComplete) onComplete(response.body);
        },
        [onError = std::move(onError)](const rt::HttpFailure&) {
            if (onError) onError();
        });
}

void Helper::getWebService(const std::string& url, ReplyHandler onComplete, ErrorHandler onError,
                           rt::HttpHeaders headers) {
    httpClient().get(
        url,
        [onComplete = std::move(onComplete)](const rt::HttpResponse& response) {
            if (onComplete) onComplete(response.body);
        },
        [onError = std::move(onError)](const rt::HttpFailure&) {
            if (onError) onError();
        },
        std::move(headers));
}

namespace {

std::string groupedDigits(std::uint64_t value) {
    std::string text;
    int count = 0;
    // The body runs at least once, so 0 gives "0" and not an empty text.
    do {
        text.insert(text.begin(), static_cast<char>('0' + value % 10));
        ++count;
        // The comma waits until more digits are known to follow: 123456 gets one after 456, but
        // none after 123, where value / 10 is 0.
        if (count == 3 && value / 10 > 0) {
            text.insert(text.begin(), ',');
            count = 0;
        }
        value /= 10;
    } while (value > 0);
    return text;
}

// The magnitude of a negative value is formatted, then signed, so -1234 reads "-1,234".
std::uint64_t magnitude(std::int64_t value) {
    // Adding 1 before negating keeps the smallest 64-bit value from overflowing; the 1 is given
    // back in unsigned arithmetic.
    return value < 0 ? static_cast<std::uint64_t>(-(value + 1)) + 1 : static_cast<std::uint64_t>(value);
}

}  // namespace

std::string Helper::intToDigitsString(std::int64_t value) {
    std::string digits = groupedDigits(magnitude(value));
    return value < 0 ? "-" + digits : digits;
}

std::string Helper::numberToDigitsString(double value) {
    if (!std::isfinite(value)) return "0.00";
    // Rounding to whole hundredths first lets a carry reach the whole part: 1.999 becomes 200 and
    // reads "2.00". The sign is also taken from the rounded number, so -0.004 reads "0.00".
    auto hundredths = static_cast<std::int64_t>(std::llround(value * 100.0));
    std::uint64_t n = magnitude(hundredths);
    std::string fraction = ".";
    fraction += static_cast<char>('0' + n % 100 / 10);
    fraction += static_cast<char>('0' + n % 10);
    std::string text = groupedDigits(n / 100) + fraction;
    return hundredths < 0 ? "-" + text : text;
}

}  // namespace bm
