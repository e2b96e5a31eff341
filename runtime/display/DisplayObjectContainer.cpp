/*
 * Keeps an ordered list of shared children in step with the raw parent pointer that each child
 * holds. Additions funnel into addChildAt and removals into removeChildAt; both dispatch events
 * whose handlers may change the tree, so they check the parent again before acting further.
 * Reordering moves entries without any events. Drawing walks the list from front to back and hit
 * testing from back to front, both limited by the optional clip rectangle.
 */
#include "runtime/display/DisplayObjectContainer.h"

#include <algorithm>

#include "runtime/core/Log.h"
#include "runtime/display/MaskRegion.h"
#include "runtime/display/Renderer.h"

namespace rt {

// The parent test leaves a child alone if its pointer already names another container. After
// onDispose the list is empty and the loop does nothing.
DisplayObjectContainer::~DisplayObjectContainer() {
    for (auto& child : _children)
        if (child->_parent == this) child->_parent = nullptr;
}

// `size` is exclusive: callers pass numChildren() to reach an existing child and one more for an
// insertion point. With size 0 no index passes.
bool DisplayObjectContainer::validIndex(int index, int size, const char* operation) const {
    if (index >= 0 && index < size) return true;
    log().error("{}: index {} outside 0..{} of '{}'", operation, index, size - 1, name());
    return false;
}

void DisplayObjectContainer::addChild(std::shared_ptr<DisplayObject> child) {
    addChildAt(std::move(child), numChildren());
}

void DisplayObjectContainer::addChildAt(std::shared_ptr<DisplayObject> child, int index) {
    if (!child) {
        log().error("addChildAt: null child for '{}'", name());
        return;
    }
    // Such a link would make a cycle: the shared pointers would keep each other alive and
    // recursive walks such as draw would not end.
    if (child->contains(*this)) {
        log().error("addChildAt: '{}' cannot be added into itself or its own subtree", child->name());
        return;
    }
    if (child->isDisposed()) {
        log().error("addChildAt: '{}' is disposed and cannot be added", child->name());
        return;
    }
    // One past the last child is valid here and appends: with 3 children, 0 to 3 are accepted.
    if (!validIndex(index, numChildren() + 1, "addChildAt")) return;
    if (child->_parent == this) {
        // Moving a child does not lengthen the list, so the append position must be lowered: with
        // 3 children, index 3 becomes 2.
        setChildIndex(*child, std::min(index, numChildren() - 1));
        return;
    }
    // The by-value `child` pointer keeps the object alive once the old parent drops its reference.
    child->removeFromParent();
    // The old parent's handlers may have moved or disposed the child, or changed this container.
    if (child->_parent || child->isDisposed() || child->contains(*this)) {
        log().error("addChildAt: '{}' changed while leaving its old parent; not added to '{}'", child->name(),
                    name());
        return;
    }
    // The index was checked before the handlers ran. If it was 5 and they left 3 children here, it
    // becomes 3 and the insert stays within the list.
    index = std::min(index, numChildren());
    _children.insert(_children.begin() + index, child);
    child->_parent = this;
    markDirty();
    // List and parent are both set by now, so handlers see a finished insertion. They may also
    // undo it, hence the parent test before the stage event.
    child->dispatchEventWith(Event::ADDED, true);
    if (child->_parent == this && isOnStage()) child->broadcastEventWith(Event::ADDED_TO_STAGE);
}

// If the list held the last reference, the child is destroyed by the time this returns and the
// caller's reference no longer refers to an object.
void DisplayObjectContainer::removeChild(const DisplayObject& child, bool dispose) {
    int index = getChildIndex(child);
    if (index < 0) {
        log().error("removeChild: '{}' is not a child of '{}'", child.name(), name());
        return;
    }
    removeChildAt(index, dispose);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(int index, bool dispose) {
    if (!validIndex(index, numChildren(), "removeChildAt")) return nullptr;
    std::shared_ptr<DisplayObject> child = _children[index];
    // A handler of the running removal asked for the same child again. Its dispose request is
    // honoured at once, while the outer call does the unlinking.
    if (child->_removing) {
        if (dispose) child->dispose();
        return child;
    }
    child->_removing = true;
    // Sent while the child is still linked, so that the event can bubble through this container
    // and its parents.
    child->dispatchEventWith(Event::REMOVED, true);
    if (child->_parent == this && isOnStage()) child->broadcastEventWith(Event::REMOVED_FROM_STAGE);
    child->_removing = false;
    // Handlers may have moved it already.
    if (child->_parent == this) {
        // Handlers may have shifted the list, so the child is searched for again instead of
        // trusting `index`.
        auto it = std::find(_children.begin(), _children.end(), child);
        if (it != _children.end()) _children.erase(it);
        child->_parent = nullptr;
        markDirty();
    }
    if (dispose) child->dispose();
    return child;
}

void DisplayObjectContainer::removeChildren(bool dispose) {
    while (!_children.empty()) {
        size_t before = _children.size();
        removeChildAt(numChildren() - 1, dispose);
        // The count also stays the same when the last child is already being removed further up
        // the call stack.
        if (_children.size() >= before) break;  // a handler keeps re-adding: stop rather than spin
    }
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildAt(int index) const {
    if (!validIndex(index, numChildren(), "getChildAt")) return nullptr;
    return _children[index];
}

// Looks at direct children, not deeper ones; among equal names the lowest in draw order wins.
std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildByName(const std::string& childName) const {
    for (const auto& child : _children)
        if (child->name() == childName) return child;
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject& child) const {
    for (int i = 0; i < numChildren(); ++i)
        if (_children[i].get() == &child) return i;
    return -1;
}

void DisplayObjectContainer::setChildIndex(const DisplayObject& child, int index) {
    int oldIndex = getChildIndex(child);
    if (oldIndex < 0) {
        log().error("setChildIndex: '{}' is not a child of '{}'", child.name(), name());
        return;
    }
    if (oldIndex == index) return;
    if (!validIndex(index, numChildren(), "setChildIndex")) return;
    // This copy keeps the child alive between erase and insert. Moving A to 2 in [A, B, C, D]
    // gives [B, C, D], then [B, C, A, D].
    std::shared_ptr<DisplayObject> moved = _children[oldIndex];
    _children.erase(_children.begin() + oldIndex);
    _children.insert(_children.begin() + index, std::move(moved));
    markDirty();
}

void DisplayObjectContainer::swapChildren(const DisplayObject& first, const DisplayObject& second) {
    int a = getChildIndex(first);
    int b = getChildIndex(second);
    if (a < 0 || b < 0) {
        log().error("swapChildren: '{}' or '{}' is not a child of '{}'", first.name(), second.name(), name());
        return;
    }
    swapChildrenAt(a, b);
}

void DisplayObjectContainer::swapChildrenAt(int first, int second) {
    if (!validIndex(first, numChildren(), "swapChildrenAt") ||
        !validIndex(second, numChildren(), "swapChildrenAt"))
        return;
    if (first == second) return;
    std::swap(_children[first], _children[second]);
    markDirty();
}

Rectangle DisplayObjectContainer::getBounds(const DisplayObject* targetSpace) const {
    Matrix toTarget = getTransformationMatrix(targetSpace);
    Rectangle result;
    if (_children.empty()) {
        Point origin = toTarget.transform({0, 0});
        result = {origin.x, origin.y, 0, 0};
    } else {
        // The first child's bounds start the union, so the default-constructed rectangle takes no
        // part in it.
        for (size_t i = 0; i < _children.size(); ++i) {
            Rectangle b = _children[i]->getBounds(targetSpace);
            result = i == 0 ? b : result.unionWith(b);
        }
    }
    // The clip rectangle is in this container's space and the result in the target's, so it is
    // transformed before the two are intersected.
    if (_clipRect) result = result.intersection(toTarget.transformBounds(*_clipRect));
    return result;
}

// Returns the hit found below this node; a point that meets no child gives nullptr, not the
// container.
DisplayObject* DisplayObjectContainer::hitTest(Point local) {
    if (!hitTestAllowed(local)) return nullptr;
    if (_clipRect && !_clipRect->contains(local)) return nullptr;
    // Top-most first.
    for (auto it = _children.rbegin(); it != _children.rend(); ++it) {
        DisplayObject& child = **it;
        // A child's matrix leads from its space to this one, so the inverse takes the point down:
        // for a child shifted by 100, x = 130 becomes 30.
        Point inChild = child.transformationMatrix().inverted().transform(local);
        if (DisplayObject* hit = child.hitTest(inChild)) return hit;
    }
    return nullptr;
}

void DisplayObjectContainer::collectMaskShapes(const Matrix& toSpace, MaskRegion& out) const {
    // The child's matrix goes on the right so that it applies first, followed by the way from this
    // container to the mask's space.
    for (const auto& child : _children)
        if (child->visible()) child->collectMaskShapes(toSpace * child->transformationMatrix(), out);
}

void DisplayObjectContainer::draw(Renderer& renderer, const RenderState& state) {
    if (_clipRect) {
        MaskRegion clip;
        const Rectangle& r = *_clipRect;
        const Matrix& m = state.matrix;
        // The corners are transformed one by one, so a rotated container clips to the rotated
        // shape and not to its bounding box.
        clip.addShape({m.transform({r.x, r.y}), m.transform({r.right(), r.y}),
                       m.transform({r.right(), r.bottom()}), m.transform({r.x, r.bottom()})});
        renderer.pushMask(std::move(clip));
    }
    // Index loop: a child drawn never changes the list, but stay in bounds regardless.
    for (size_t i = 0; i < _children.size(); ++i)
        _children[i]->render(renderer, state);
    // Pairs with the push above. Both tests read _clipRect, so it must not be set or reset while
    // the children render.
    if (_clipRect) renderer.popMask();
}

void DisplayObjectContainer::onDispose() {
    DisplayObject::onDispose();
    // The list is emptied before any child is disposed, so code called back from a child's
    // disposal finds no children here. Clearing the parent first keeps the child from reaching
    // back to this container.
    std::vector<std::shared_ptr<DisplayObject>> children = std::move(_children);
    _children.clear();
    for (auto& child : children) {
        child->_parent = nullptr;
        child->dispose();
    }
}

void DisplayObjectContainer::collectListeners(std::string_view type,
                                              std::vector<std::shared_ptr<DisplayObject>>& out) {
    // Parents come before their children in `out`, and its shared pointers keep the collected
    // nodes alive.
    DisplayObject::collectListeners(type, out);
    for (auto& child : _children)
        child->collectListeners(type, out);
}

}  // namespace rt
