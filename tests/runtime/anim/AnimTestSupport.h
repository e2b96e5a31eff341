#pragma once

#include "runtime/anim/Property.h"
#include "runtime/core/Disposable.h"
#include "runtime/core/Log.h"

#include <spdlog/sinks/ringbuffer_sink.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace animtest {

// A small stand-in for a display object: a few numeric properties and children it disposes with itself.
struct Node : rt::Disposable {
    double x = 0.0;
    double y = 0.0;
    double alpha = 1.0;
    std::vector<std::shared_ptr<Node>> children;

    std::shared_ptr<Node> addChild() { return children.emplace_back(std::make_shared<Node>()); }

  protected:
    void onDispose() override {
        for (auto& child : children)
            child->dispose();
    }
};

inline rt::Property xOf(const std::shared_ptr<Node>& node) {
    return rt::Property::of(node, &Node::x);
}
inline rt::Property yOf(const std::shared_ptr<Node>& node) {
    return rt::Property::of(node, &Node::y);
}
inline rt::Property alphaOf(const std::shared_ptr<Node>& node) {
    return rt::Property::of(node, &Node::alpha);
}

// Collects what the process logger writes while it lives.
class LogCapture {
  public:
    LogCapture() : _sink(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64)) {
        rt::log().sinks().push_back(_sink);
    }
    ~LogCapture() {
        auto& sinks = rt::log().sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), _sink), sinks.end());
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool contains(const std::string& text) const {
        auto lines = _sink->last_formatted();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }
    bool empty() const { return _sink->last_formatted().empty(); }

  private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> _sink;
};

}  // namespace animtest
