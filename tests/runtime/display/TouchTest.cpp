/*
 * Feeds pointer events straight into a stage and checks which nodes hear of them, with what target
 * and positions. A scene holds one plain quad and a second one inside a scaled layer, and its
 * listeners copy each touch they hear into a log. A pressed touch belongs to the node where it
 * began, and its events bubble from there to the ancestors. Hovering has no such tie, so its
 * target changes with the pointer. The logs are handed out by reference, so room for them must be
 * reserved before the first listener is added.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/display/Quad.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TouchEvent.h"

namespace rt {
namespace {

// Leaves the trailing cancelled flag at its default; the test for cancelled touches spells out all
// five values itself.
PointerEvent pointer(int id, PointerPhase phase, float x, float y) {
    return {id, phase, x, y};
}

// What one node heard: phase, target, positions.
struct Heard {
    TouchPhase phase;
    std::string target;
    Point global;
    Point previous;
    Point local;  // in the listening node's space
};

struct Scene {
    Scene() {
        // a: 50 x 50 at (0, 0); b: 50 x 50 at (100, 0) inside a layer scaled by 2 at (100, 0) -> stage
        // 100..200.
        a->setName("a");
        b->setName("b");
        layer->setX(100);
        layer->setScale(2);
        layer->addChild(b);
        // The half scale cancels the layer's doubling, so one unit in b is one unit on the stage
        // and b's local x is the stage x minus 100.
        b->setScale(0.5);
        stage->addChild(a);
        stage->addChild(layer);
    }
    // Both the result and the listener refer to an element of heard. Reserve at least as many
    // elements as there will be calls, or growing the vector moves the logs and leaves those
    // references dangling.
    std::vector<Heard>& listen(const std::shared_ptr<DisplayObject>& node) {
        auto& log = heard.emplace_back();
        // A raw pointer, because a shared one stored in the node's own listener would keep the
        // node alive through itself.
        DisplayObject* self = node.get();
        node->addEventListener(Event::TOUCH, [&log, self](Event& e) {
            for (const Touch& t : e.as<TouchEvent>()->touches()) {
                // The target can be null, which is logged as an empty name.
                auto target = t.target();
                log.push_back({t.phase(),
                               target ? target->name() : "",
                               {t.globalX(), t.globalY()},
                               {t.previousGlobalX(), t.previousGlobalY()},
                               t.location(*self)});
            }
        });
        return log;
    }

    std::shared_ptr<Stage> stage = std::make_shared<Stage>(300, 300);
    std::shared_ptr<Quad> a = std::make_shared<Quad>(50, 50);
    std::shared_ptr<Sprite> layer = std::make_shared<Sprite>();
    std::shared_ptr<Quad> b = std::make_shared<Quad>(100, 100);
    std::vector<std::vector<Heard>> heard;
};

TEST(Touches, targetIsFixedWhereTheTouchBeganEvenOutsideItsBounds) {
    Scene s;
    s.heard.reserve(2);
    auto& onB = s.listen(s.b);
    auto& onA = s.listen(s.a);
    s.stage->handlePointer(pointer(1, PointerPhase::Began, 110, 10));
    s.stage->handlePointer(pointer(1, PointerPhase::Moved, 20, 20));    // over a now
    s.stage->handlePointer(pointer(1, PointerPhase::Ended, 250, 250));  // outside everything

    // The move passed right over a, yet a hears nothing of a touch that began on b.
    EXPECT_TRUE(onA.empty());
    ASSERT_EQ(onB.size(), 3u);
    EXPECT_EQ(onB[0].phase, TouchPhase::Began);
    EXPECT_EQ(onB[1].phase, TouchPhase::Moved);
    EXPECT_EQ(onB[2].phase, TouchPhase::Ended);
    for (const Heard& h : onB)
        EXPECT_EQ(h.target, "b");
    EXPECT_EQ(onB[1].previous, (Point{110, 10}));
    EXPECT_EQ(onB[1].global, (Point{20, 20}));
    EXPECT_EQ(onB[2].previous, (Point{20, 20}));
    // b's space: stage x = 100 + 2 * 0.5 * local x.
    EXPECT_DOUBLE_EQ(onB[0].local.x, 10);
    // Stage x 250 gives 150, beyond b's width of 100: local positions are not limited to the node.
    EXPECT_DOUBLE_EQ(onB[2].local.x, 150);
    EXPECT_EQ(s.stage->activeTouchCount(), 0);
}

TEST(Touches, touchEventsBubbleWithTheTargetKept) {
    Scene s;
    s.heard.reserve(1);
    auto& onLayer = s.listen(s.layer);
    s.stage->handlePointer(pointer(0, PointerPhase::Began, 150, 20));
    // Only the layer listens here, and the touch hit its child, so the event must have bubbled up.
    ASSERT_EQ(onLayer.size(), 1u);
    EXPECT_EQ(onLayer[0].target, "b");
    // (150 - 100) / 2 = 25. The position is converted for the listening layer, although the target
    // remains b.
    EXPECT_DOUBLE_EQ(onLayer[0].local.x, 25);  // the layer's own space
}

TEST(Touches, fingersAreIndependent) {
    Scene s;
    s.heard.reserve(2);
    auto& onA = s.listen(s.a);
    auto& onB = s.listen(s.b);
    s.stage->handlePointer(pointer(1, PointerPhase::Began, 10, 10));
    s.stage->handlePointer(pointer(2, PointerPhase::Began, 120, 10));
    EXPECT_EQ(s.stage->activeTouchCount(), 2);
    // The fingers swap sides: the one that began on b moves over a, and the other does the
    // reverse. Each must still report to the node it began on.
    s.stage->handlePointer(pointer(2, PointerPhase::Moved, 5, 5));
    s.stage->handlePointer(pointer(1, PointerPhase::Moved, 130, 5));
    s.stage->handlePointer(pointer(1, PointerPhase::Ended, 130, 5));
    ASSERT_EQ(onA.size(), 3u);
    ASSERT_EQ(onB.size(), 2u);
    EXPECT_EQ(onA[1].global, (Point{130, 5}));
    EXPECT_EQ(onB[1].global, (Point{5, 5}));
    // Finger 2 was moved but not lifted, so its touch is still held.
    EXPECT_EQ(s.stage->activeTouchCount(), 1);
}

TEST(Touches, aCancelledTouchStillEndsAndSaysSo) {
    Scene s;
    std::vector<std::pair<TouchPhase, bool>> onA;
    s.a->addEventListener(Event::TOUCH, [&](Event& e) {
        for (const Touch& t : e.as<TouchEvent>()->touches())
            onA.emplace_back(t.phase(), t.cancelled());
    });
    s.stage->handlePointer(pointer(1, PointerPhase::Began, 10, 10));
    s.stage->handlePointer({1, PointerPhase::Ended, 10, 10, true});
    // The same pointer is used again to show that the cancelled flag does not carry over into the
    // next touch.
    s.stage->handlePointer(pointer(1, PointerPhase::Began, 10, 10));
    s.stage->handlePointer(pointer(1, PointerPhase::Ended, 10, 10));
    EXPECT_EQ(onA, (std::vector<std::pair<TouchPhase, bool>>{{TouchPhase::Began, false},
                                                             {TouchPhase::Ended, true},
                                                             {TouchPhase::Began, false},
                                                             {TouchPhase::Ended, false}}));
    EXPECT_EQ(s.stage->activeTouchCount(), 0);
}

TEST(Touches, whoTakesTouches) {
    struct Row {
        const char* what;
        void (*apply)(Quad&);
        bool takes;
    };
    // Of these properties only visibility and touchability decide; even a fully transparent quad
    // still takes the touch.
    const Row rows[] = {
        {"plain", [](Quad&) {}, true},
        {"alpha 0.0001", [](Quad& q) { q.setAlpha(0.0001); }, true},
        {"alpha 0", [](Quad& q) { q.setAlpha(0); }, true},
        {"invisible", [](Quad& q) { q.setVisible(false); }, false},
        {"untouchable", [](Quad& q) { q.setTouchable(false); }, false},
    };
    for (const Row& r : rows) {
        Scene s;
        auto cover = std::make_shared<Quad>(300, 300);  // on top of everything, like the sync screen
        cover->setName("cover");
        s.stage->addChild(cover);
        r.apply(*cover);
        s.heard.reserve(1);
        // Listening on the stage catches the touch by bubbling, whichever node turns out to be its
        // target.
        auto& onStage = s.listen(s.stage);
        s.stage->handlePointer(pointer(1, PointerPhase::Began, 10, 10));
        ASSERT_EQ(onStage.size(), 1u) << r.what;
        // A cover that takes no touches lets them through to what lies beneath, which at 10, 10 is
        // a.
        EXPECT_EQ(onStage[0].target, r.takes ? "cover" : "a") << r.what;
    }
}

TEST(Touches, untouchableContainerHidesItsChildren) {
    Scene s;
    s.layer->setTouchable(false);
    // The point lies on b, which is itself touchable; the setting on its parent is enough to rule
    // it out.
    EXPECT_EQ(s.stage->hitTest({150, 20}), s.stage.get());  // nothing else hit: the stage itself
}

TEST(Touches, hoverFollowsThePointerAndTellsTheNodeItLeaves) {
    Scene s;
    s.heard.reserve(2);
    auto& onA = s.listen(s.a);
    auto& onB = s.listen(s.b);
    s.stage->handlePointer(pointer(0, PointerPhase::Hover, 10, 10));
    s.stage->handlePointer(pointer(0, PointerPhase::Hover, 120, 10));
    ASSERT_EQ(onA.size(), 2u);
    EXPECT_EQ(onA[0].phase, TouchPhase::Hover);
    EXPECT_EQ(onA[1].target, "b");  // a hears of the hover that left it: the touch is not on a any more
    ASSERT_EQ(onB.size(), 1u);
    // The previous position belongs to the pointer, not to the node: b hears where the pointer was
    // while still over a.
    EXPECT_EQ(onB[0].previous, (Point{10, 10}));

    // Pressing on another node than the hovered one tells the hovered one as well.
    s.stage->handlePointer(pointer(0, PointerPhase::Began, 10, 10));
    ASSERT_EQ(onB.size(), 2u);
    EXPECT_EQ(onB[1].phase, TouchPhase::Began);
    // So a listener must look at a touch's target or filter by node, since hearing a Began does
    // not mean that the press was on that node.
    EXPECT_EQ(onB[1].target, "a");
}

TEST(Touches, badSequencesAreIgnoredOrRepaired) {
    Scene s;
    s.heard.reserve(1);
    auto& onA = s.listen(s.a);
    // Pointer 3 has not been pressed yet, so its move and release have no touch to act on and are
    // dropped.
    s.stage->handlePointer(pointer(3, PointerPhase::Moved, 10, 10));
    s.stage->handlePointer(pointer(3, PointerPhase::Ended, 10, 10));
    EXPECT_TRUE(onA.empty());
    s.stage->handlePointer(pointer(3, PointerPhase::Began, 10, 10));
    s.stage->handlePointer(pointer(3, PointerPhase::Began, 20, 20));  // the missed end is made up first
    // Began, the made-up Ended, then the second Began. The new touch replaces the old one, so a
    // single touch is active afterwards.
    ASSERT_EQ(onA.size(), 3u);
    EXPECT_EQ(onA[1].phase, TouchPhase::Ended);
    EXPECT_EQ(s.stage->activeTouchCount(), 1);
}

TEST(Touches, aTargetDisposedDuringTheTouchGetsNothingMore) {
    Scene s;
    int calls = 0;
    s.a->addEventListener(Event::TOUCH, [&](Event&) {
        ++calls;
        // The node is removed and disposed from inside its own listener, while the event is still
        // being delivered.
        s.a->removeFromParent(true);
    });
    s.stage->handlePointer(pointer(1, PointerPhase::Began, 10, 10));
    // Gives up the test's own reference as well, so the stage has to cope with a target that may
    // no longer exist.
    s.a.reset();
    s.stage->handlePointer(pointer(1, PointerPhase::Moved, 12, 10));
    s.stage->handlePointer(pointer(1, PointerPhase::Ended, 12, 10));
    EXPECT_EQ(calls, 1);
    // The release still clears the touch from the stage even though nobody is left to hear it.
    EXPECT_EQ(s.stage->activeTouchCount(), 0);
}

TEST(Touches, getTouchFiltersByNodeAndPhase) {
    Scene s;
    // Optional values tell a listener that did not run, which leaves them unset, from one that ran
    // and found nothing.
    std::optional<bool> onLayerBegan, onABegan, onLayerEnded;
    s.stage->addEventListener(Event::TOUCH, [&](Event& e) {
        auto* te = e.as<TouchEvent>();
        // A node matches when the target is that node or lies inside it, and the phase must match
        // as well.
        onLayerBegan = te->getTouch(*s.layer, TouchPhase::Began) != nullptr;
        onABegan = te->getTouch(*s.a, TouchPhase::Began) != nullptr;
        onLayerEnded = te->getTouch(*s.layer, TouchPhase::Ended) != nullptr;
    });
    s.stage->handlePointer(pointer(1, PointerPhase::Began, 150, 10));
    EXPECT_EQ(onLayerBegan, true);  // b lies inside the layer
    EXPECT_EQ(onABegan, false);
    EXPECT_EQ(onLayerEnded, false);
}

}  // namespace
}  // namespace rt
