#pragma once

#include <concepts>
#include <functional>
#include <memory>

namespace rt {

// A numeric property a tween can drive: how to read it and how to write it.
struct Property {
    std::function<double()> get;
    std::function<void(double)> set;

    // Through member functions of `object`, e.g. Property::of(sprite, &Sprite::x, &Sprite::setX).
    // Held weakly: once the object is gone, reads give 0 and writes do nothing. (The raw pointer is used only
    // while the weak reference shows the object alive, which on the one main thread cannot change meanwhile;
    // it spares two atomic operations per frame and property.)
    template <class T, class Getter, class Setter>
    static Property of(const std::shared_ptr<T>& object, Getter getter, Setter setter) {
        std::weak_ptr<T> weak = object;
        T* raw = object.get();
        return {[weak, raw, getter] {
                    return weak.expired() ? 0.0 : static_cast<double>(std::invoke(getter, *raw));
                },
                [weak, raw, setter](double value) {
                    if (!weak.expired()) std::invoke(setter, *raw, value);
                }};
    }

    // Through a numeric data member of `object`, e.g. Property::of(node, &Node::alpha).
    template <class T, class C, class V>
    requires std::derived_from<T, C>
    static Property of(const std::shared_ptr<T>& object, V C::*member) {
        std::weak_ptr<T> weak = object;
        T* raw = object.get();
        return {[weak, raw, member] { return weak.expired() ? 0.0 : static_cast<double>(raw->*member); },
                [weak, raw, member](double value) {
                    if (!weak.expired()) raw->*member = static_cast<V>(value);
                }};
    }
};

}  // namespace rt
