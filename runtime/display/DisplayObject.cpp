/*
 * Gives tree nodes their placement, bounds, hit testing, masking, event dispatch and drawing.
 * Position, pivot, scale and rotation are plain numbers; changing one flags the matrix, which
 * transformationMatrix() rebuilds when next asked. Visible changes climb to the root through
 * markDirty() so that its stage draws again. Rendering runs from parent to child, each node
 * composing the state it is given with its own before draw(). A mask counts its users, and that
 * count keeps it out of drawing and hit testing.
 */
#include "runtime/display/DisplayObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "runtime/core/Log.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/MaskRegion.h"
#include "runtime/display/Renderer.h"
#include "runtime/display/Stage.h"

namespace rt {

namespace {

// Each ancestor's matrix is multiplied in from the left, so the node's own applies first. The
// root's matrix is included, which makes the result global.
Matrix toRoot(const DisplayObject* node) {
    Matrix m;
    for (const DisplayObject* n = node; n; n = n->parent())
        m = n->transformationMatrix() * m;
    return m;
}

double alignFraction(HAlign a) {
    switch (a) {
        case HAlign::Left:
            return 0;
        case HAlign::Center:
            return 0.5;
        case HAlign::Right:
            return 1;
    }
    return 0.5;
}

double alignFraction(VAlign a) {
    switch (a) {
        case VAlign::Top:
            return 0;
        case VAlign::Center:
            return 0.5;
        case VAlign::Bottom:
            return 1;
    }
    return 0.5;
}

}  // namespace

DisplayObject::~DisplayObject() {
    // The mask may outlive this node, so its count must drop here or it would go on being treated
    // as a mask.
    if (_mask) --_mask->_maskUsers;
}

void DisplayObject::setX(double value) {
    // An unchanged value returns early, which spares both a matrix rebuild and a redraw; the other
    // setters follow the same pattern.
    if (value == _x) return;
    _x = value;
    _matrixDirty = true;
    markDirty();
}

void DisplayObject::setY(double value) {
    if (value == _y) return;
    _y = value;
    _matrixDirty = true;
    markDirty();
}

void DisplayObject::setPivotX(double value) {
    if (value == _pivotX) return;
    _pivotX = value;
    _matrixDirty = true;
    markDirty();
}

void DisplayObject::setPivotY(double value) {
    if (value == _pivotY) return;
    _pivotY = value;
    _matrixDirty = true;
    markDirty();
}

void DisplayObject::setScaleX(double value) {
    if (value == _scaleX) return;
    _scaleX = value;
    _matrixDirty = true;
    markDirty();
}

void DisplayObject::setScaleY(double value) {
    if (value == _scaleY) return;
    _scaleY = value;
    _matrixDirty = true;
    markDirty();
}

void DisplayObject::setScale(double value) {
    setScaleX(value);
    setScaleY(value);
}

void DisplayObject::setRotation(double value) {
    if (value == _rotation) return;
    _rotation = value;
    _matrixDirty = true;
    markDirty();
}

double DisplayObject::normalizeAngle(double radians) {
    constexpr double pi = std::numbers::pi;
    if (radians >= -pi && radians <= pi) return radians;
    // fmod keeps the sign and leaves less than a full turn, so one correction is enough: 4 radians
    // stays 4, then becomes 4 - 2 pi, about -2.28.
    double a = std::fmod(radians, 2 * pi);
    if (a > pi) a -= 2 * pi;
    if (a < -pi) a += 2 * pi;
    return a;
}

void DisplayObject::setAlpha(double value) {
    // std::clamp would let NaN through, and as NaN never equals itself each later call would count
    // as a change.
    double alpha = std::isnan(value) ? 0 : std::clamp(value, 0.0, 1.0);
    if (alpha == _alpha) return;
    _alpha = alpha;
    markDirty();
}

void DisplayObject::setVisible(bool value) {
    if (value == _visible) return;
    _visible = value;
    markDirty();
}

void DisplayObject::setFilter(std::shared_ptr<const ColorMatrixFilter> filter) {
    if (filter == _filter) return;
    _filter = std::move(filter);
    markDirty();
}

// Climbs to the root, the only node that can be a stage, and notes on the way whether this node or
// an ancestor serves as a mask.
void DisplayObject::markDirty() const {
    const DisplayObject* n = this;
    bool inMask = false;
    for (; n->_parent; n = n->_parent)
        inMask = inMask || n->isMask();
    inMask = inMask || n->isMask();
    if (Stage* stage = n->asStage()) stage->setDirty();
    // A mask without a parent is placed in its user's space and cannot name that user's stage.
    if (inMask) Stage::markAllDirty();
}

double DisplayObject::width() const {
    return bounds().width;
}

double DisplayObject::height() const {
    return bounds().height;
}

void DisplayObject::setWidth(double value) {
    // A zero scale hides the natural width and cannot be divided by, so it is first set to 1.
    if (_scaleX == 0 || std::isnan(_scaleX)) setScaleX(1);
    double unscaled = std::abs(width() / _scaleX);
    // Keeps the sign, so a mirrored node stays mirrored. An unrotated node 200 wide at scale -2 is
    // 100 unscaled; asking for 50 sets the scale to -0.5. A node with no width has nothing to
    // scale by.
    if (unscaled > 0) setScaleX(std::copysign(1.0, _scaleX) * value / unscaled);
}

void DisplayObject::setHeight(double value) {
    if (_scaleY == 0 || std::isnan(_scaleY)) setScaleY(1);
    double unscaled = std::abs(height() / _scaleY);
    if (unscaled > 0) setScaleY(std::copysign(1.0, _scaleY) * value / unscaled);
}

const DisplayObject& DisplayObject::root() const {
    const DisplayObject* n = this;
    while (n->_parent)
        n = n->_parent;
    return *n;
}

Stage* DisplayObject::stage() const {
    return root().asStage();
}

bool DisplayObject::contains(const DisplayObject& other) const {
    for (const DisplayObject* n = &other; n; n = n->_parent)
        if (n == this) return true;
    return false;
}

const Matrix& DisplayObject::transformationMatrix() const {
    if (_matrixDirty) {
        _matrix = Matrix::fromTransform(_x, _y, _pivotX, _pivotY, _scaleX, _scaleY, _rotation);
        _matrixDirty = false;
    }
    return _matrix;
}

Matrix DisplayObject::getTransformationMatrix(const DisplayObject* targetSpace) const {
    if (targetSpace == this) return {};
    if (targetSpace && targetSpace == _parent) return transformationMatrix();
    // Walk up; stop early when the target is an ancestor.
    Matrix toAncestor;
    for (const DisplayObject* n = this; n; n = n->_parent) {
        if (n == targetSpace) return toAncestor;
        toAncestor = n->transformationMatrix() * toAncestor;
    }
    if (!targetSpace) return toAncestor;
    // Reached when the target is not an ancestor, as with a sibling. Sharing a root is the normal
    // case; otherwise the error is logged and the calculation still goes on.
    if (&targetSpace->root() != &root())
        log().error(
            "getTransformationMatrix: '{}' and '{}' are in different trees; using each tree's root space",
            _name, targetSpace->_name);
    // Here toAncestor has run past the root and leads to global space; the inverse then leads from
    // global down into the target.
    return toRoot(targetSpace).inverted() * toAncestor;
}

Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace) const {
    return getTransformationMatrix(targetSpace).transformBounds(localBounds());
}

Rectangle DisplayObject::bounds() const {
    // Without a parent this asks for global bounds, which still apply the node's own matrix.
    return getBounds(_parent);
}

Point DisplayObject::localToGlobal(Point local) const {
    return getTransformationMatrix(nullptr).transform(local);
}

Point DisplayObject::globalToLocal(Point global) const {
    return getTransformationMatrix(nullptr).inverted().transform(global);
}

bool DisplayObject::hitTestAllowed(Point local) const {
    if (!_visible || !_touchable || isMask()) return false;
    // The point is in this node's space, so the identity matrix keeps the mask's shapes in that
    // space too.
    if (_mask && !maskRegion(Matrix{}).contains(local)) return false;
    return true;
}

DisplayObject* DisplayObject::hitTest(Point local) {
    if (!hitTestAllowed(local)) return nullptr;
    return localBounds().contains(local) ? this : nullptr;
}

void DisplayObject::alignPivot(HAlign horizontal, VAlign vertical) {
    // Bounds in the node's own space do not depend on its pivot, so repeated calls agree. Bounds
    // from -20 to 80 centre at -20 + 100 * 0.5 = 30. As x and y stay put, the picture shifts in
    // the parent.
    Rectangle b = getBounds(this);
    setPivotX(b.x + b.width * alignFraction(horizontal));
    setPivotY(b.y + b.height * alignFraction(vertical));
}

void DisplayObject::removeFromParent(bool dispose) {
    if (_parent) {
        _parent->removeChild(*this, dispose);
    } else if (dispose) {
        this->dispose();
    }
}

void DisplayObject::setMask(std::shared_ptr<DisplayObject> mask) {
    if (mask.get() == this) {
        log().error("setMask: '{}' cannot mask itself", _name);
        return;
    }
    if (mask == _mask) return;
    // Several nodes may share one mask, so it counts its users and becomes an ordinary node again
    // when the last lets go. The old mask must be released before _mask is overwritten.
    if (_mask) --_mask->_maskUsers;
    _mask = std::move(mask);
    if (_mask) ++_mask->_maskUsers;
    markDirty();
}

Matrix DisplayObject::maskToLocal() const {
    return _mask->_parent ? _mask->getTransformationMatrix(this) : _mask->transformationMatrix();
}

// Needs a non-null _mask; both callers check that first.
MaskRegion DisplayObject::maskRegion(const Matrix& toSpace) const {
    MaskRegion region;
    _mask->collectMaskShapes(toSpace * maskToLocal(), region);
    return region;
}

void DisplayObject::collectMaskShapes(const Matrix& toSpace, MaskRegion& out) const {
    Rectangle r = localBounds();
    if (r.isEmpty()) return;
    // Corners are transformed one by one, so a rotated node gives a tilted quad and not the
    // upright box around it.
    out.addShape({toSpace.transform({r.x, r.y}), toSpace.transform({r.right(), r.y}),
                  toSpace.transform({r.right(), r.bottom()}), toSpace.transform({r.x, r.bottom()})});
}

void DisplayObject::dispatchEvent(Event& event) {
    // Set once, so listeners on ancestors still see the node where the event started.
    event._target = this;
    if (!event.bubbles() || !_parent) {
        // Keep the node alive while its listeners run (a handler may drop the last owner).
        std::shared_ptr<DisplayObject> keepAlive = weak_from_this().lock();
        invokeListeners(event);
        return;
    }
    std::vector<DisplayObject*> chain;
    for (DisplayObject* n = this; n; n = n->_parent)
        chain.push_back(n);
    std::vector<std::shared_ptr<DisplayObject>> keepAlive;
    keepAlive.reserve(chain.size());
    // The chain holds plain pointers, so each node is also locked here; otherwise a handler
    // dropping the last owner would leave a dangling entry.
    for (DisplayObject* n : chain)
        if (auto owner = n->weak_from_this().lock()) keepAlive.push_back(std::move(owner));
    for (DisplayObject* n : chain) {
        n->invokeListeners(event);
        // Checked between nodes, after invokeListeners() has returned for the current one.
        if (event.stopsPropagation()) break;
    }
}

void DisplayObject::collectListeners(std::string_view type,
                                     std::vector<std::shared_ptr<DisplayObject>>& out) {
    if (hasEventListener(type))
        if (auto self = weak_from_this().lock()) out.push_back(std::move(self));
}

void DisplayObject::broadcastEventWith(std::string_view type) {
    std::vector<std::shared_ptr<DisplayObject>> receivers;
    collectListeners(type, receivers);
    for (auto& node : receivers) {
        // Receivers were gathered before the first dispatch, so an earlier handler may have
        // disposed this one. The strong references keep the object itself valid for the test.
        if (node->isDisposed()) continue;
        Event event(type);
        node->dispatchEvent(event);
    }
}

void DisplayObject::render(Renderer& renderer, const RenderState& parentState) {
    if (!_visible || isMask() || _scaleX == 0 || _scaleY == 0) return;
    float alpha = parentState.alpha * float(_alpha);
    if (alpha < 0.5f / 255) return;  // would round to nothing

    RenderState state = parentState;
    state.matrix = parentState.matrix * transformationMatrix();
    state.alpha = alpha;
    bool offsetGroup = false;
    if (_filter) {
        // Factors multiply down the tree: 0.5 inside a parent's 0.5 draws at 0.25.
        for (int i = 0; i < 3; ++i)
            state.colorFactors[i] = parentState.colorFactors[i] * _filter->factors()[i];
        const auto& offsets = _filter->offsets();
        offsetGroup = offsets[0] > 0 || offsets[1] > 0 || offsets[2] > 0;
    }
    // The offset group opens outside the mask and closes after it, so the two nest properly; it is
    // opened only when some offset is above 0.
    if (offsetGroup) renderer.beginColorOffset(_filter->offsets());
    if (_mask) {
        // The mask's shapes go through the same matrix as the node's drawing, so both land in one
        // space.
        renderer.pushMask(maskRegion(state.matrix));
        draw(renderer, state);
        renderer.popMask();
    } else {
        draw(renderer, state);
    }
    if (offsetGroup) renderer.endColorOffset();
}

void DisplayObject::onDispose() {
    // Detaching comes first, while the listeners are still there to hear of the removal. False is
    // passed because disposal is already under way.
    removeFromParent(false);
    removeEventListeners();
    setMask(nullptr);
    _filter.reset();
}

}  // namespace rt
