#pragma once

#include "runtime/anim/Property.h"
#include "runtime/core/Disposable.h"
#include "support/runtime/LogCapture.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace animtest {

using bm::test::LogCapture;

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

}  // namespace animtest
