#pragma once

#include <spdlog/common.h>
#include <spdlog/sinks/ringbuffer_sink.h>

#include <memory>
#include <string>
#include <string_view>

namespace bm::test {

// Records everything rt::log() writes, at every level, while it lives.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Every formatted line so far, joined by line breaks.
    std::string text() const;
    bool contains(std::string_view part) const { return text().find(part) != std::string::npos; }
    bool empty() const { return text().empty(); }
    // How often the part occurs in everything logged so far.
    int count(std::string_view part) const;

  private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> _sink;
    spdlog::level::level_enum _previousLevel;
};

}  // namespace bm::test
