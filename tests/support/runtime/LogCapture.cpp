/*
 * Adds a ring-buffer sink to the shared logger and opens its level to trace; the destructor undoes
 * both. Each query formats the buffered messages afresh.
 */
#include "support/runtime/LogCapture.h"

#include "runtime/core/Log.h"

#include <algorithm>

namespace bm::test {

// The ring holds 10,000 messages; beyond that the oldest are overwritten and no longer show up in
// text() or count().
LogCapture::LogCapture()
    : _sink(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(10'000)), _previousLevel(rt::log().level()) {
    _sink->set_level(spdlog::level::trace);
    rt::log().sinks().push_back(_sink);
    rt::log().set_level(spdlog::level::trace);
}

LogCapture::~LogCapture() {
    auto& sinks = rt::log().sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), _sink), sinks.end());
    rt::log().set_level(_previousLevel);
}

std::string LogCapture::text() const {
    std::string joined;
    for (const auto& line : _sink->last_formatted()) {
        joined += line;
        if (joined.empty() || joined.back() != '\n') joined += '\n';
    }
    return joined;
}

int LogCapture::count(std::string_view part) const {
    // An empty part would match without advancing, and the loop below would never end.
    if (part.empty()) return 0;
    std::string all = text();
    int n = 0;
    // Matches do not overlap: "aa" occurs twice in "aaaa".
    for (auto at = all.find(part); at != std::string::npos; at = all.find(part, at + part.size()))
        ++n;
    return n;
}

}  // namespace bm::test
