/*
 * Checks how events travel through a small display tree and what happens when handlers change that
 * tree or their own listeners. Most tests build the same four-node chain, attach recorders that
 * write down who heard an event and from whom, dispatch, and compare the whole log, so a missing,
 * extra or misplaced call fails. The frame tests drive the stage by hand with advanceFrame() and
 * count which nodes are reached.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/display/EnterFrameEvent.h"
#include "runtime/display/Quad.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"

namespace rt {
namespace {

// stage > outer > inner > leaf, each named.
struct Chain {
    // Links the chain from the bottom up, so the subtree is complete when it joins the stage. The
    // members below are already initialised when this body runs.
    Chain() {
        stage->setName("stage");
        outer->setName("outer");
        inner->setName("inner");
        leaf->setName("leaf");
        inner->addChild(leaf);
        outer->addChild(inner);
        stage->addChild(outer);
    }
    // Records "currentTarget<-target" for each listener call.
    EventDispatcher::Listener recorder(const std::string& tag = "") {
        // Captures this, so the Chain must outlive every dispatch that reaches the listener. The
        // tag is copied, and tells apart several recorders on one node.
        return [this, tag](Event& e) {
            auto* current = dynamic_cast<DisplayObject*>(e.currentTarget());
            auto* target = dynamic_cast<DisplayObject*>(e.target());
            calls.push_back(current->name() + tag + "<-" + target->name());
        };
    }

    std::shared_ptr<Stage> stage = std::make_shared<Stage>(100, 100);
    std::shared_ptr<Sprite> outer = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> inner = std::make_shared<Sprite>();
    std::shared_ptr<Quad> leaf = std::make_shared<Quad>(10, 10);
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

TEST(EventBubbling, bubblesFromTheTargetUpToTheStage) {
    Chain c;
    // Registers from the stage down, the reverse of the expected log, so the order seen comes from
    // the bubbling and not from the order of registration. The casts give the list a single
    // element type.
    for (DisplayObject* n :
         {static_cast<DisplayObject*>(c.stage.get()), static_cast<DisplayObject*>(c.outer.get()),
          static_cast<DisplayObject*>(c.inner.get()), static_cast<DisplayObject*>(c.leaf.get())})
        n->addEventListener("ping", c.recorder());
    c.leaf->dispatchEventWith("ping", true);
    EXPECT_EQ(c.calls, (Calls{"leaf<-leaf", "inner<-leaf", "outer<-leaf", "stage<-leaf"}));

    c.calls.clear();
    c.leaf->dispatchEventWith("ping", false);
    EXPECT_EQ(c.calls, (Calls{"leaf<-leaf"}));
}

TEST(EventBubbling, stopPropagationEndsAfterTheCurrentNode) {
    Chain c;
    // Registered ahead of the recorder on the same node: stopPropagation() still lets that
    // recorder run but keeps the event from outer. The immediate variant below silences the rest
    // of the node's listeners too.
    c.inner->addEventListener("ping", [](Event& e) { e.stopPropagation(); });
    c.inner->addEventListener("ping", c.recorder());
    c.outer->addEventListener("ping", c.recorder());
    c.leaf->dispatchEventWith("ping", true);
    EXPECT_EQ(c.calls, (Calls{"inner<-leaf"}));

    Chain d;
    d.inner->addEventListener("ping", [](Event& e) { e.stopImmediatePropagation(); });
    d.inner->addEventListener("ping", d.recorder());
    d.leaf->dispatchEventWith("ping", true);
    EXPECT_TRUE(d.calls.empty());
}

TEST(EventListeners, removalAndAdditionDuringADispatch) {
    Chain c;
    // Declared before the first listener, which captures it by reference, and filled in once the
    // second listener exists. The id is read only when the event is dispatched.
    EventDispatcher::ListenerId second = 0;
    c.leaf->addEventListener("ping", [&](Event&) {
        c.leaf->removeEventListener("ping", second);
        c.leaf->addEventListener("ping", c.recorder("-late"));
    });
    second = c.leaf->addEventListener("ping", c.recorder("-second"));
    c.leaf->dispatchEventWith("ping");
    EXPECT_TRUE(c.calls.empty());  // removed before its turn; the late one waits for the next dispatch
    // The first listener runs again: its removal finds nothing left to remove, and it adds another
    // late recorder. Only the one from the first dispatch is heard, hence a single entry.
    c.leaf->dispatchEventWith("ping");
    EXPECT_EQ(c.calls, (Calls{"leaf-late<-leaf"}));
}

TEST(EventListeners, removeByTypeLeavesOtherTypes) {
    Chain c;
    c.leaf->addEventListener("a", c.recorder("-a"));
    c.leaf->addEventListener("a", c.recorder("-a"));
    c.leaf->addEventListener("b", c.recorder("-b"));
    c.leaf->removeEventListeners("a");
    EXPECT_FALSE(c.leaf->hasEventListener("a"));
    c.leaf->dispatchEventWith("a");
    c.leaf->dispatchEventWith("b");
    EXPECT_EQ(c.calls, (Calls{"leaf-b<-leaf"}));
}

TEST(EventDispose, disposingTheTargetInsideItsOwnHandler) {
    Chain c;
    // Captures the chain by reference, not the leaf's shared pointer. A listener owning its own
    // node could keep the node alive and spoil the expiry check below.
    c.leaf->addEventListener("ping", [&](Event&) { c.leaf->dispose(); });
    c.leaf->addEventListener("ping", c.recorder("-after"));
    c.inner->addEventListener("ping", c.recorder());
    std::weak_ptr<Quad> weak = c.leaf;
    c.leaf->dispatchEventWith("ping", true);
    c.leaf.reset();  // the test held the last owner: the dispatch must not have relied on it
    EXPECT_TRUE(weak.expired());
    // The leaf's later listener is gone with its dispose; the chain was fixed before, so the parent still
    // hears.
    EXPECT_EQ(c.calls, (Calls{"inner<-leaf"}));
    EXPECT_EQ(c.inner->numChildren(), 0);
}

TEST(EventDispose, disposingAContainerInsideAChildsHandler) {
    Chain c;
    // Disposes the ancestors of the node being dispatched from, and the leaf with them. The stage
    // still hears the event because the route was settled before the first handler ran. The
    // repeated call must have no further effect.
    c.leaf->addEventListener("ping", [&](Event&) {
        c.outer->dispose();
        c.outer->dispose();
    });
    c.stage->addEventListener("ping", c.recorder());
    c.leaf->dispatchEventWith("ping", true);
    EXPECT_EQ(c.calls, (Calls{"stage<-leaf"}));
    EXPECT_TRUE(c.leaf->isDisposed());
    EXPECT_EQ(c.stage->numChildren(), 0);
}

TEST(EnterFrame, onlyNodesOnTheStageGetItWithThePassedTime) {
    Chain c;
    auto detached = std::make_shared<Sprite>();
    std::vector<double> times;
    int detachedCalls = 0;
    c.leaf->addEventListener(Event::ENTER_FRAME,
                             [&](Event& e) { times.push_back(e.as<EnterFrameEvent>()->passedTime()); });
    detached->addEventListener(Event::ENTER_FRAME, [&](Event&) { ++detachedCalls; });
    c.stage->advanceFrame(1.0 / 30);
    c.stage->advanceFrame(0.5);
    // Exact comparison of doubles is fine here: the passed time is handed on as given, with no
    // arithmetic on it.
    EXPECT_EQ(times, (std::vector<double>{1.0 / 30, 0.5}));
    EXPECT_EQ(detachedCalls, 0);

    c.inner->removeFromParent();  // still has a parent chain of its own, but is off the stage
    c.stage->advanceFrame(0.1);
    EXPECT_EQ(times.size(), 2u);
    c.stage->addChild(detached);
    c.stage->advanceFrame(0.1);
    EXPECT_EQ(detachedCalls, 1);
}

TEST(EnterFrame, changesByEarlierHandlersApplyWithinTheFrame) {
    Chain c;
    auto late = std::make_shared<Quad>(1, 1);
    int leafCalls = 0, lateCalls = 0;
    // outer comes before leaf in the walk: it takes leaf off the stage and adds a newcomer.
    c.outer->addEventListener(Event::ENTER_FRAME, [&](Event&) {
        // True in the first frame only, so the newcomer is added once and not moved again in the
        // second.
        if (c.leaf->isOnStage()) {
            c.leaf->removeFromParent();
            c.stage->addChild(late);
        }
    });
    c.leaf->addEventListener(Event::ENTER_FRAME, [&](Event&) { ++leafCalls; });
    late->addEventListener(Event::ENTER_FRAME, [&](Event&) { ++lateCalls; });
    c.stage->advanceFrame(0.1);
    // Both nodes miss the first frame: the leaf because it has left the stage before its turn, the
    // newcomer because it joined after the frame began. The newcomer is reached from the next
    // frame on.
    EXPECT_EQ(leafCalls, 0);
    EXPECT_EQ(lateCalls, 0);
    c.stage->advanceFrame(0.1);
    EXPECT_EQ(lateCalls, 1);
}

TEST(EnterFrame, aNodeDisposingItselfInItsFrameHandler) {
    Chain c;
    int calls = 0;
    c.leaf->addEventListener(Event::ENTER_FRAME, [&](Event&) {
        ++calls;
        // Removes and disposes the node while its own handler is running. The chain still owns the
        // quad, so it can be inspected afterwards, and the second frame must not reach it.
        c.leaf->removeFromParent(true);
    });
    c.stage->advanceFrame(0.1);
    c.stage->advanceFrame(0.1);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(c.leaf->isDisposed());
}

}  // namespace
}  // namespace rt
