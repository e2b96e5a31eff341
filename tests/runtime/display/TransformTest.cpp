/*
 * Checks the geometry of display nodes: how position, pivot, scale and rotation map points between
 * spaces, and what follows for bounds, hit tests, sizes and pivots. A parameterised test runs each
 * transform on a 40 x 20 quad inside a parent on a stage and compares hand-worked numbers in both
 * directions. The remaining tests build small trees of their own for size setters, angle wrapping,
 * pivot alignment, clipping and bounds between siblings. Results that pass through a rotation are
 * compared with a small tolerance, because pi is not exact in floating point.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

#include "runtime/display/Quad.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"

namespace rt {
namespace {

constexpr double pi = std::numbers::pi;

// A 40 x 20 quad inside a parent on a stage; each case transforms the two and states where things end up.
struct TransformCase {
    const char* name;
    // Receives fresh nodes that are already attached, so a case sets only the properties it is
    // about and the rest keep their defaults.
    std::function<void(Sprite& parent, Quad& quad)> setup;
    Point local;            // a point of the quad's space ...
    Point global;           // ... and where it lands on the stage
    Rectangle stageBounds;  // the quad's bounds in stage space
    Point hitGlobal;        // hits the quad
    Point missGlobal;       // just misses it
};

// GoogleTest finds this through the type's namespace and prints the case's name in place of its
// raw bytes.
void PrintTo(const TransformCase& c, std::ostream* os) {
    *os << c.name;
}

class TransformCases : public ::testing::TestWithParam<TransformCase> {};

TEST_P(TransformCases, mapPointsBoundsAndHits) {
    const TransformCase& c = GetParam();
    auto stage = std::make_shared<Stage>(400, 400);
    auto parent = std::make_shared<Sprite>();
    auto quad = std::make_shared<Quad>(40, 20);
    parent->addChild(quad);
    stage->addChild(parent);
    // Applied after the tree is built, so the mappings below have to reflect properties changed on
    // nodes already on the stage.
    c.setup(*parent, *quad);

    Point g = quad->localToGlobal(c.local);
    EXPECT_NEAR(g.x, c.global.x, 1e-9);
    EXPECT_NEAR(g.y, c.global.y, 1e-9);
    // The inverse is checked from the stated stage point, not from g, so an error in one direction
    // cannot cancel out one in the other.
    Point back = quad->globalToLocal(c.global);
    EXPECT_NEAR(back.x, c.local.x, 1e-9);
    EXPECT_NEAR(back.y, c.local.y, 1e-9);

    // The bounds are an upright box in stage space around the transformed corners, so a quarter
    // turn swaps width and height.
    Rectangle b = quad->getBounds(stage.get());
    EXPECT_NEAR(b.x, c.stageBounds.x, 1e-9);
    EXPECT_NEAR(b.y, c.stageBounds.y, 1e-9);
    EXPECT_NEAR(b.width, c.stageBounds.width, 1e-9);
    EXPECT_NEAR(b.height, c.stageBounds.height, 1e-9);
    // A null space gives the same result as the stage here, which sits at the top of the tree
    // without a transform of its own.
    Rectangle viaNull = quad->getBounds(nullptr);
    EXPECT_NEAR(viaNull.x, b.x, 1e-9);
    EXPECT_NEAR(viaNull.width, b.width, 1e-9);

    EXPECT_EQ(stage->hitTest(c.hitGlobal), quad.get());
    // Requires only that the quad is not hit; the result may well be the stage itself.
    EXPECT_NE(stage->hitTest(c.missGlobal), quad.get());
}

INSTANTIATE_TEST_SUITE_P(DisplayObject, TransformCases,
                         ::testing::Values(TransformCase{"translate",
                                                         [](Sprite&, Quad& q) {
                                                             // Only an offset: the local origin lands on 10, 5.
                                                             // That corner still counts as a hit, while x 9.5 is
                                                             // half a unit outside the left edge.
                                                             q.setX(10);
                                                             q.setY(5);
                                                         },
                                                         {0, 0},
                                                         {10, 5},
                                                         {10, 5, 40, 20},
                                                         {10, 5},
                                                         {9.5, 10}},
                                           TransformCase{"pivot",
                                                         [](Sprite&, Quad& q) {
                                                             // The position says where the pivot goes, not the
                                                             // corner, so the left edge is at 100 - 20 = 80 and
                                                             // the top at 100 - 10 = 90.
                                                             q.setPivotX(20);
                                                             q.setPivotY(10);
                                                             q.setX(100);
                                                             q.setY(100);
                                                         },
                                                         {20, 10},
                                                         {100, 100},
                                                         {80, 90, 40, 20},
                                                         {81, 91},
                                                         {79, 91}},
                                           TransformCase{"rotation quarter turn clockwise",
                                                         [](Sprite&, Quad& q) {
                                                             // With y pointing down, a positive quarter turn
                                                             // takes x, y to -y, x. Local 40, 0 becomes 0, 40 and
                                                             // lands at 100, 140; the quad's height of 20 now
                                                             // reaches left, from x 100 to 80.
                                                             q.setX(100);
                                                             q.setY(100);
                                                             q.setRotation(pi / 2);
                                                         },
                                                         {40, 0},
                                                         {100, 140},
                                                         {80, 100, 20, 40},
                                                         {90, 120},
                                                         {101, 120}},
                                           TransformCase{"rotation past a full turn",
                                                         [](Sprite&, Quad& q) {
                                                             // Two full turns on top of the quarter turn must
                                                             // give the numbers of the case before.
                                                             q.setX(100);
                                                             q.setY(100);
                                                             q.setRotation(pi / 2 + 4 * pi);
                                                         },
                                                         {40, 0},
                                                         {100, 140},
                                                         {80, 100, 20, 40},
                                                         {90, 120},
                                                         {101, 120}},
                                           TransformCase{"negative scale mirrors",
                                                         [](Sprite&, Quad& q) {
                                                             // Local x now runs to the left from 100, so 10 lands
                                                             // on 90 and the quad covers 60 to 100. The bounds
                                                             // keep a positive width.
                                                             q.setX(100);
                                                             q.setY(100);
                                                             q.setScaleX(-1);
                                                         },
                                                         {10, 0},
                                                         {90, 100},
                                                         {60, 100, 40, 20},
                                                         {99, 101},
                                                         {101, 101}},
                                           TransformCase{"nested scale",
                                                         [](Sprite& p, Quad& q) {
                                                             // Stage x is 10 + 2 * (5 + local x), so 1 gives 22,
                                                             // and y is 10 + 2 * 1 = 12. The quad's own offset is
                                                             // doubled along with its size, which puts it at x 20
                                                             // to 100.
                                                             p.setX(10);
                                                             p.setY(10);
                                                             p.setScale(2);
                                                             q.setX(5);
                                                         },
                                                         {1, 1},
                                                         {22, 12},
                                                         {20, 10, 80, 40},
                                                         {99, 49},
                                                         {101, 30}},
                                           TransformCase{"pivot rotation and scale together",
                                                         [](Sprite& p, Quad& q) {
                                                             // The steps apply in the order pivot, scale,
                                                             // rotation, position. Local 40, 20 less the pivot is
                                                             // 20, 10, halved it is 10, 5, and the half turn
                                                             // makes it -10, -5. From the parent at 50, 50 that
                                                             // gives 40, 45.
                                                             p.setX(50);
                                                             p.setY(50);
                                                             q.setPivotX(20);
                                                             q.setPivotY(10);
                                                             q.setRotation(pi);
                                                             q.setScale(0.5);
                                                         },
                                                         {40, 20},
                                                         {40, 45},
                                                         {40, 45, 20, 10},
                                                         {59, 54},
                                                         {61, 50}},
                                           TransformCase{"mirrored parent, rotated child",
                                                         [](Sprite& p, Quad& q) {
                                                             // The child's turn comes first: 40, 20 becomes -20,
                                                             // 40, and its y offset makes that -20, 140. The
                                                             // parent then mirrors x about 200, so the point
                                                             // lands at 220, 140, right of the parent's origin.
                                                             p.setX(200);
                                                             p.setScaleX(-1);
                                                             q.setRotation(pi / 2);
                                                             q.setY(100);
                                                         },
                                                         {40, 20},
                                                         {220, 140},
                                                         {200, 100, 20, 40},
                                                         {210, 120},
                                                         {199, 120}}));

TEST(DisplayObjectSize, widthAndHeightComeFromParentSpaceBounds) {
    auto parent = std::make_shared<Sprite>();
    auto quad = std::make_shared<Quad>(40, 20);
    parent->addChild(quad);
    parent->setScale(3);  // the parent's scale does not count
    // The quarter turn makes the 40 x 20 quad 20 wide and 40 high as its parent sees it.
    quad->setRotation(pi / 2);
    EXPECT_NEAR(quad->width(), 20, 1e-9);
    EXPECT_NEAR(quad->height(), 40, 1e-9);
}

TEST(DisplayObjectSize, settersScaleToSizeAndKeepAMirror) {
    auto quad = std::make_shared<Quad>(40, 20);
    // The scale becomes the wanted width over the unscaled one, 100 / 40 = 2.5.
    quad->setWidth(100);
    EXPECT_DOUBLE_EQ(quad->scaleX(), 2.5);
    quad->setScaleX(-1);
    // 80 / 40 gives 2, and the negative sign already on the scale is kept, while the width reads
    // back as positive.
    quad->setWidth(80);
    EXPECT_DOUBLE_EQ(quad->scaleX(), -2);
    EXPECT_DOUBLE_EQ(quad->width(), 80);
    quad->setScaleY(0);  // from a zero scale the setter still finds the size
    // The current height is 0 and says nothing about the real size, so the setter has to work from
    // the unscaled height: 10 / 20 = 0.5.
    quad->setHeight(10);
    EXPECT_DOUBLE_EQ(quad->scaleY(), 0.5);
}

TEST(DisplayObjectSize, containerSizeScalesEverythingInside) {
    auto box = std::make_shared<Sprite>();
    auto a = std::make_shared<Quad>(10, 10);
    auto b = std::make_shared<Quad>(10, 30);
    b->setX(30);
    box->addChild(a);
    box->addChild(b);
    // The children cover 0 to 10 and 30 to 40, so the width includes the gap between them.
    EXPECT_DOUBLE_EQ(box->width(), 40);
    box->setWidth(20);
    EXPECT_DOUBLE_EQ(box->scaleX(), 0.5);
    // Setting the width changed only the horizontal scale; the height is still that of the taller
    // child.
    EXPECT_DOUBLE_EQ(box->height(), 30);
}

TEST(DisplayObjectRotation, normalisedFormWrapsIntoMinusPiToPi) {
    struct Row {
        double in, out;
    };
    // Both ends belong to the range, so pi and -pi stay as they are. Odd multiples keep their
    // side: 3 pi gives pi and -3 pi gives -pi. An angle just below the range, -pi - 0.5, comes
    // back in at the top as pi - 0.5.
    for (Row r : {Row{0.5, 0.5}, Row{pi, pi}, Row{-pi, -pi}, Row{3 * pi, pi}, Row{-3 * pi, -pi},
                  Row{2 * pi + 0.5, 0.5}, Row{-pi - 0.5, pi - 0.5}, Row{1.5 * pi, -0.5 * pi}}) {
        EXPECT_NEAR(DisplayObject::normalizeAngle(r.in), r.out, 1e-9) << r.in;
    }
    auto q = std::make_shared<Quad>(1, 1);
    // Two and a half pi is a full turn and a quarter, so the wrapped form is half pi while the
    // plain getter returns the larger value.
    q->setRotation(5 * pi / 2);
    EXPECT_DOUBLE_EQ(q->rotation(), 5 * pi / 2);  // kept as set
    EXPECT_NEAR(q->normalizedRotation(), pi / 2, 1e-9);
}

TEST(DisplayObjectPivot, alignPivotUsesTheWholeBoundsIncludingChildren) {
    struct Row {
        HAlign h;
        VAlign v;
        Point pivot;
    };
    // The children together cover x 10 to 50 and y 0 to 50, so the centre is 30, 25. Left gives 10
    // and not 0, because the pivot follows the content and not the node's origin.
    for (Row r : {Row{HAlign::Center, VAlign::Center, {30, 25}}, Row{HAlign::Left, VAlign::Bottom, {10, 50}},
                  Row{HAlign::Right, VAlign::Top, {50, 0}}, Row{HAlign::Center, VAlign::Bottom, {30, 50}}}) {
        auto box = std::make_shared<Sprite>();
        auto a = std::make_shared<Quad>(20, 20);
        a->setX(10);
        a->setY(10);
        auto b = std::make_shared<Quad>(10, 50);
        b->setX(40);
        box->addChild(a);
        box->addChild(b);
        box->setScale(2);  // the node's own scale does not change where its pivot lies
        box->alignPivot(r.h, r.v);
        EXPECT_DOUBLE_EQ(box->pivotX(), r.pivot.x);
        EXPECT_DOUBLE_EQ(box->pivotY(), r.pivot.y);
    }
}

TEST(DisplayObjectBounds, emptyContainerIsAPointAndClipRectCutsBounds) {
    auto box = std::make_shared<Sprite>();
    box->setX(7);
    box->setY(9);
    // Without children there is nothing to measure, and the bounds shrink to the node's own
    // position with no size.
    EXPECT_EQ(box->bounds(), (Rectangle{7, 9, 0, 0}));
    box->addChild(std::make_shared<Quad>(100, 100));
    // The clip rectangle is in the box's own space. It lies wholly within the 100 x 100 child, so
    // it becomes the bounds, moved by the box's position: 10 + 7 = 17 and 10 + 9 = 19.
    box->setClipRect(Rectangle{10, 10, 20, 30});
    EXPECT_EQ(box->bounds(), (Rectangle{17, 19, 20, 30}));
}

TEST(DisplayObjectBounds, boundsInASiblingsSpace) {
    auto root = std::make_shared<Sprite>();
    auto a = std::make_shared<Sprite>();
    auto b = std::make_shared<Quad>(10, 10);
    a->setX(50);
    a->setScale(2);
    b->setX(70);
    root->addChild(a);
    root->addChild(b);
    // Neither node contains the other, so the way leads up to their common root and down into a,
    // undoing a's transform: (70 - 50) / 2 = 10. The width of 10 halves to 5.
    Rectangle r = b->getBounds(a.get());
    EXPECT_DOUBLE_EQ(r.x, 10);
    EXPECT_DOUBLE_EQ(r.width, 5);
}

}  // namespace
}  // namespace rt
