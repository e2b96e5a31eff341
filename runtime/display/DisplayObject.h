#pragma once

#include <memory>
#include <string>

#include "runtime/core/Disposable.h"
#include "runtime/display/Align.h"
#include "runtime/display/ColorMatrixFilter.h"
#include "runtime/display/EventDispatcher.h"
#include "runtime/display/Matrix.h"
#include "runtime/display/Point.h"
#include "runtime/display/Rectangle.h"
#include "runtime/display/RenderState.h"

namespace rt {

class DisplayObjectContainer;
class MaskRegion;
class Renderer;
class Stage;

// A node of the display tree. Always owned through std::shared_ptr (make_shared); a container holds its
// children strongly and parent() is a plain pointer that the container clears on removal.
//
// Spaces: a node's own space is transformed into its parent's by: move by -pivot, scale, rotate clockwise,
// move to (x, y). "Global" is the space of the tree's root's parent: stage pixels for a node on the stage.
class DisplayObject : public EventDispatcher,
                      public Disposable,
                      public std::enable_shared_from_this<DisplayObject> {
  public:
    DisplayObject() = default;
    ~DisplayObject() override;

    double x() const { return _x; }
    void setX(double value);
    double y() const { return _y; }
    void setY(double value);
    double pivotX() const { return _pivotX; }
    void setPivotX(double value);
    double pivotY() const { return _pivotY; }
    void setPivotY(double value);
    // Negative scales mirror.
    double scaleX() const { return _scaleX; }
    void setScaleX(double value);
    double scaleY() const { return _scaleY; }
    void setScaleY(double value);
    void setScale(double value);  // both axes
    // Radians, clockwise, kept as set (a tween may run past a full turn).
    double rotation() const { return _rotation; }
    void setRotation(double value);
    // The rotation brought into [-pi, pi]; normalizeAngle leaves values already in that range unchanged.
    double normalizedRotation() const { return normalizeAngle(_rotation); }
    static double normalizeAngle(double radians);
    // 0 hides the pixels but the node still takes touches.
    double alpha() const { return _alpha; }
    void setAlpha(double value);
    // An invisible node is not drawn and takes no touches.
    bool visible() const { return _visible; }
    void setVisible(bool value);
    // An untouchable node (and everything in it) takes no touches.
    bool touchable() const { return _touchable; }
    void setTouchable(bool value) { _touchable = value; }
    const std::string& name() const { return _name; }
    void setName(std::string value) { _name = std::move(value); }

    // Size of the bounds in the parent's space. The setters scale the node so that the bounds get that size.
    double width() const;
    virtual void setWidth(double value);
    double height() const;
    virtual void setHeight(double value);

    DisplayObjectContainer* parent() const { return _parent; }
    bool hasParent() const { return _parent != nullptr; }
    // The top-most ancestor (the node itself when it has no parent).
    const DisplayObject& root() const;
    // The stage the node is displayed on, or null. A node may have a parent and still not be on the stage.
    Stage* stage() const;
    bool isOnStage() const { return stage() != nullptr; }
    // True for the node itself and everything inside it.
    bool contains(const DisplayObject& other) const;

    // From this node's space to its parent's.
    const Matrix& transformationMatrix() const;
    // From this node's space to that of `targetSpace` (null: global).
    Matrix getTransformationMatrix(const DisplayObject* targetSpace) const;
    // Bounds in the space of `targetSpace` (null: global). Containers include every child, visible or not.
    virtual Rectangle getBounds(const DisplayObject* targetSpace) const;
    Rectangle bounds() const;  // in the parent's space
    Point localToGlobal(Point local) const;
    Point globalToLocal(Point global) const;

    // The node hit at a point of its own space, or null. Alpha does not matter; invisible or untouchable
    // nodes, masks, and points outside a node's mask are never hit. Valid until the tree changes.
    virtual DisplayObject* hitTest(Point local);

    // Moves the pivot to that point of the node's bounds (its whole bounds, children included).
    void alignPivot(HAlign horizontal = HAlign::Center, VAlign vertical = VAlign::Center);

    // Does not remove it again while its removal is being dispatched (it still disposes when asked).
    void removeFromParent(bool dispose = false);

    // The node is drawn (and hit) only inside the mask's shapes: the union of the quads, images and circles
    // in the mask's subtree. A mask is never drawn itself. A mask with a parent is placed by its own place in
    // the tree; one without a parent is placed in this node's space. Null removes the mask.
    void setMask(std::shared_ptr<DisplayObject> mask);
    const std::shared_ptr<DisplayObject>& mask() const { return _mask; }
    bool isMask() const { return _maskUsers > 0; }

    // Drawn through the filter (with everything inside the node); null removes it.
    void setFilter(std::shared_ptr<const ColorMatrixFilter> filter);
    const std::shared_ptr<const ColorMatrixFilter>& filter() const { return _filter; }

    // Runs this node's listeners and, for a bubbling event, those of each ancestor (the chain is fixed before
    // the first listener runs, so removing or disposing nodes in a handler does not cut it short).
    void dispatchEvent(Event& event) override;
    // Dispatches a non-bubbling event of that type to every node of the subtree that listens for it.
    void broadcastEventWith(std::string_view type);

    // Draws the node into the renderer (the parent's state composed with the node's own).
    void render(Renderer& renderer, const RenderState& parentState);

    // Shapes of this node (and its subtree) as mask shapes, transformed by `toSpace`.
    virtual void collectMaskShapes(const Matrix& toSpace, MaskRegion& out) const;

    // Something that can alter this node's pixels changed: the stage it is displayed on draws the next
    // frame. Every setter that changes what is drawn calls it; a node off the stage marks nothing (adding it
    // marks the stage).
    void markDirty() const;

  protected:
    // Bounds of a leaf in its own space; containers override getBounds instead.
    virtual Rectangle localBounds() const { return {}; }
    // Draws the node in its own space; `state` already holds the node's transform.
    virtual void draw(Renderer&, const RenderState&) {}
    // Also tests the mask; subclasses call it first.
    bool hitTestAllowed(Point local) const;
    virtual Stage* asStage() const { return nullptr; }

    // Detaches the node, drops its listeners, mask and filter. Subclasses release their own parts and call
    // it.
    void onDispose() override;

    virtual void collectListeners(std::string_view type, std::vector<std::shared_ptr<DisplayObject>>& out);

  private:
    friend class DisplayObjectContainer;

    Matrix maskToLocal() const;
    MaskRegion maskRegion(const Matrix& toSpace) const;

    double _x = 0, _y = 0, _pivotX = 0, _pivotY = 0, _scaleX = 1, _scaleY = 1, _rotation = 0, _alpha = 1;
    bool _visible = true;
    bool _touchable = true;
    std::string _name;
    DisplayObjectContainer* _parent = nullptr;
    // Its container is dispatching its removal: asking again (dispose in a handler) must not repeat it.
    bool _removing = false;
    std::shared_ptr<DisplayObject> _mask;
    int _maskUsers = 0;
    std::shared_ptr<const ColorMatrixFilter> _filter;
    mutable Matrix _matrix;
    mutable bool _matrixDirty = true;
};

}  // namespace rt
