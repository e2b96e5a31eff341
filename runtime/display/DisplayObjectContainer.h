#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/display/DisplayObject.h"

namespace rt {

// A node with ordered children; the order is the draw order (the last child is drawn on top).
// Index arguments out of range are logged and the call does nothing.
class DisplayObjectContainer : public DisplayObject {
  public:
    // Children that outlive a container released without dispose() must not point at it.
    ~DisplayObjectContainer() override;

    int numChildren() const { return static_cast<int>(_children.size()); }
    const std::vector<std::shared_ptr<DisplayObject>>& children() const { return _children; }

    // Adds on top. A child of this container already moves to the top. A child of another container is
    // removed from it first; if that removal's handlers move or dispose it, it is not added. Adding the
    // container to itself or into its own subtree is refused (logged).
    void addChild(std::shared_ptr<DisplayObject> child);
    // index 0 .. numChildren. For a child already here, the same as setChildIndex.
    void addChildAt(std::shared_ptr<DisplayObject> child, int index);
    // Dispatches "removed" (and "removedFromStage" across the subtree when on the stage), then removes it.
    // Its handlers cannot start a second removal of it; they may dispose it.
    void removeChild(const DisplayObject& child, bool dispose = false);
    std::shared_ptr<DisplayObject> removeChildAt(int index, bool dispose = false);
    void removeChildren(bool dispose = false);

    std::shared_ptr<DisplayObject> getChildAt(int index) const;
    std::shared_ptr<DisplayObject> getChildByName(const std::string& name) const;
    // -1 when it is not a child.
    int getChildIndex(const DisplayObject& child) const;
    // Lifts the child out, then inserts it at `index` of the remaining list (0 .. numChildren - 1): so an
    // index computed before the call counts the child's own old place.
    void setChildIndex(const DisplayObject& child, int index);
    void swapChildren(const DisplayObject& first, const DisplayObject& second);
    void swapChildrenAt(int first, int second);

    // An axis-aligned rectangle of this container's own space outside which nothing inside is drawn or hit.
    const std::optional<Rectangle>& clipRect() const { return _clipRect; }
    void setClipRect(std::optional<Rectangle> rect) {
        if (rect == _clipRect) return;
        _clipRect = rect;
        markDirty();
    }

    // The union of the children's bounds (a point at the origin when empty), cut by the clip rectangle.
    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(Point local) override;
    void collectMaskShapes(const Matrix& toSpace, MaskRegion& out) const override;

  protected:
    void draw(Renderer& renderer, const RenderState& state) override;
    // Disposes every child, then the container itself.
    void onDispose() override;
    void collectListeners(std::string_view type, std::vector<std::shared_ptr<DisplayObject>>& out) override;

  private:
    bool validIndex(int index, int size, const char* operation) const;

    std::vector<std::shared_ptr<DisplayObject>> _children;
    std::optional<Rectangle> _clipRect;
};

}  // namespace rt
