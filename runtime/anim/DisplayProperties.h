#pragma once

#include "runtime/anim/Property.h"
#include "runtime/display/DisplayObject.h"

#include <memory>

// The display properties tweens drive most, e.g. tween->animate(rt::prop::x(node), 100). Held weakly, as
// every Property::of is.
namespace rt::prop {

inline Property x(const std::shared_ptr<DisplayObject>& node) {
    return Property::of(node, &DisplayObject::x, &DisplayObject::setX);
}
inline Property y(const std::shared_ptr<DisplayObject>& node) {
    return Property::of(node, &DisplayObject::y, &DisplayObject::setY);
}
inline Property scaleX(const std::shared_ptr<DisplayObject>& node) {
    return Property::of(node, &DisplayObject::scaleX, &DisplayObject::setScaleX);
}
inline Property scaleY(const std::shared_ptr<DisplayObject>& node) {
    return Property::of(node, &DisplayObject::scaleY, &DisplayObject::setScaleY);
}
// Both axes, from scaleX: a node scaled unevenly becomes even from the tween's first step.
inline Property scale(const std::shared_ptr<DisplayObject>& node) {
    return Property::of(node, &DisplayObject::scaleX, &DisplayObject::setScale);
}
inline Property alpha(const std::shared_ptr<DisplayObject>& node) {
    return Property::of(node, &DisplayObject::alpha, &DisplayObject::setAlpha);
}
// Radians, clockwise.
inline Property rotation(const std::shared_ptr<DisplayObject>& node) {
    return Property::of(node, &DisplayObject::rotation, &DisplayObject::setRotation);
}
// Through the node's own size setters (a three-sliced image stretches its bar rather than its scale).
inline Property width(const std::shared_ptr<DisplayObject>& node) {
    return Property::of(node, &DisplayObject::width, &DisplayObject::setWidth);
}
inline Property height(const std::shared_ptr<DisplayObject>& node) {
    return Property::of(node, &DisplayObject::height, &DisplayObject::setHeight);
}

}  // namespace rt::prop
