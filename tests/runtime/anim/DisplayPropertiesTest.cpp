/*
 * Checks that the property factories connect a tween to the right value of a display object. A
 * juggler is advanced by hand, and the object's own getters are read halfway and at the end. One
 * test runs the same steps over a table of properties; the other covers the combined scale and the
 * width of a three-sliced image.
 */
#include "runtime/anim/DisplayProperties.h"

#include "runtime/anim/Juggler.h"
#include "runtime/display/Image.h"
#include "runtime/display/Quad.h"
#include "support/runtime/SoftwareCanvas.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Pairs a factory with the getter that must show its effect, so a property wired to the wrong
// value fails under its own name. The rotation's end of 4.0 lies beyond pi and must be read back
// without wrapping.
struct PropertyCase {
    const char* name;
    rt::Property (*property)(const std::shared_ptr<rt::DisplayObject>&);
    double (rt::DisplayObject::*read)() const;
    double end;
};

// A 10 x 20 quad at rest: x, y and rotation 0, scales and alpha 1.
const PropertyCase propertyCases[] = {
    {"x", rt::prop::x, &rt::DisplayObject::x, 100.0},
    {"y", rt::prop::y, &rt::DisplayObject::y, -40.0},
    {"scaleX", rt::prop::scaleX, &rt::DisplayObject::scaleX, 3.0},
    {"scaleY", rt::prop::scaleY, &rt::DisplayObject::scaleY, 0.0},
    {"alpha", rt::prop::alpha, &rt::DisplayObject::alpha, 0.0},
    {"rotation", rt::prop::rotation, &rt::DisplayObject::rotation, 4.0},
    {"width", rt::prop::width, &rt::DisplayObject::width, 30.0},
    {"height", rt::prop::height, &rt::DisplayObject::height, 10.0},
};

TEST(DisplayProperties, EachDrivesItsOwnValueThroughATween) {
    for (const auto& c : propertyCases) {
        SCOPED_TRACE(c.name);
        rt::Juggler juggler;
        auto quad = std::make_shared<rt::Quad>(10, 20);
        // Read from the object because the start differs by property: height goes from 20 to 10
        // and must pass 15 halfway.
        const double start = ((*quad).*c.read)();
        juggler.tween(quad, 1.0)->animate(c.property(quad), c.end);
        juggler.advanceTime(0.5);
        EXPECT_NEAR(((*quad).*c.read)(), (start + c.end) / 2, 1e-9);
        juggler.advanceTime(0.5);
        EXPECT_NEAR(((*quad).*c.read)(), c.end, 1e-9);
    }
}

TEST(DisplayProperties, ScaleMovesBothAxesAndWidthStretchesAThreeSlicedBar) {
    rt::Juggler juggler;
    auto quad = std::make_shared<rt::Quad>(10, 20);
    juggler.tween(quad, 1.0)->animate(rt::prop::scale(quad), 2.0);
    juggler.advanceTime(0.5);
    EXPECT_DOUBLE_EQ(quad->scaleX(), 1.5);
    EXPECT_DOUBLE_EQ(quad->scaleY(), 1.5);

    rt::test::SoftwareCanvas canvas{4, 4};
    auto bar = std::make_shared<rt::Image>(canvas.makeSolidTexture(10, 4, {255, 255, 255, 255}));
    bar->setThreeSlice();
    juggler.tween(bar, 1.0)->animate(rt::prop::width(bar), 50.0);
    juggler.advanceTime(1.0);
    EXPECT_DOUBLE_EQ(bar->width(), 50.0);
    // The bar grew from 10 to 50 with its scale still 1, so the width was not reached by scaling.
    EXPECT_DOUBLE_EQ(bar->scaleX(), 1.0);
}

}  // namespace
