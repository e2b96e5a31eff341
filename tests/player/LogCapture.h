/*
 * Lets a test count log messages by hooking a string stream into the shared logger as an extra
 * sink. The constructor adds the sink and lowers the level; the destructor undoes both, so nested
 * captures have to end in reverse order.
 */
#pragma once

#include <spdlog/sinks/ostream_sink.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "runtime/core/Log.h"

namespace bm::test {

// Collects everything the process logger writes, at every level, while it lives.
class LogCapture {
  public:
    LogCapture() : _sink(std::make_shared<spdlog::sinks::ostream_sink_mt>(_stream)) {
        _previousLevel = rt::log().level();
        rt::log().set_level(spdlog::level::trace);
        rt::log().sinks().push_back(_sink);
    }
    ~LogCapture() {
        auto& sinks = rt::log().sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), _sink), sinks.end());
        rt::log().set_level(_previousLevel);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string text() {
        rt::log().flush();
        return _stream.str();
    }
    int count(std::string_view needle) {
        std::string all = text();
        int n = 0;
        // Matches do not overlap, since the search resumes behind each one. The needle must not be
        // empty, or the search would never advance.
        for (auto at = all.find(needle); at != std::string::npos; at = all.find(needle, at + needle.size()))
            ++n;
        return n;
    }

  private:
    // Declared before the sink, which keeps a reference to it.
    std::ostringstream _stream;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> _sink;
    spdlog::level::level_enum _previousLevel;
};

}  // namespace bm::test
