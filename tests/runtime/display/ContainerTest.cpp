/*
 * Checks how a container keeps its child list, parent links and stage membership consistent while
 * children are added, moved, removed and disposed. The order tests flatten the list into a string
 * of names, so "ABCD" reads from the bottom of the draw order to the top. Other tests register
 * handlers that change the tree in the middle of a removal, then compare both sides of the link:
 * the container's list and the child's parent. The last groups cover stage events, disposal,
 * release of a container and lookup.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/display/Quad.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"

namespace rt {
namespace {

// Makes a new object on each call, so the "E" of a table row is not yet a child of the box. Only
// the name matters here; the size is arbitrary.
std::shared_ptr<Quad> named(const std::string& name) {
    auto q = std::make_shared<Quad>(10, 10);
    q->setName(name);
    return q;
}

// Walks from index 0, the bottom, upwards. A child without a name adds nothing to the string, so a
// test that could gain one has to check numChildren() as well.
std::string order(const DisplayObjectContainer& c) {
    std::string s;
    for (const auto& child : c.children())
        s += child->name();
    return s;
}

// A container holding A, B, C, D.
struct Children {
    Children() {
        for (const char* n : {"A", "B", "C", "D"}) {
            nodes.push_back(named(n));
            box->addChild(nodes.back());
        }
    }
    // Indexes by creation, not by draw order: node(0) is A even after A has moved to the top. The
    // index is not checked, so i must be 0 to 3.
    DisplayObject& node(int i) { return *nodes[i]; }

    std::shared_ptr<Sprite> box = std::make_shared<Sprite>();
    // A second owner for each quad, which keeps node(i) valid after the box has let the child go.
    std::vector<std::shared_ptr<Quad>> nodes;
};

TEST(ContainerOrder, childOperationsKeepDrawOrder) {
    struct Row {
        const char* what;
        // Takes the fixture as an argument instead of capturing one, so a row holds no state and
        // can run on a box of its own.
        std::function<void(Children&)> op;
        const char* expected;
    };
    const Row rows[] = {
        {"addChildAt 0 puts at the bottom", [](Children& t) { t.box->addChildAt(named("E"), 0); }, "EABCD"},
        {"addChildAt in the middle", [](Children& t) { t.box->addChildAt(named("E"), 2); }, "ABECD"},
        {"addChild of a child moves it to the top", [](Children& t) { t.box->addChild(t.nodes[0]); }, "BCDA"},
        {"setChildIndex inserts into the list without the child",
         [](Children& t) { t.box->setChildIndex(t.node(0), 2); }, "BCAD"},
        {"setChildIndex downwards", [](Children& t) { t.box->setChildIndex(t.node(3), 0); }, "DABC"},
        {"setChildIndex out of range does nothing", [](Children& t) { t.box->setChildIndex(t.node(0), 4); },
         "ABCD"},
        {"swapChildren", [](Children& t) { t.box->swapChildren(t.node(0), t.node(3)); }, "DBCA"},
        {"swapChildrenAt", [](Children& t) { t.box->swapChildrenAt(1, 2); }, "ACBD"},
        {"removeChild", [](Children& t) { t.box->removeChild(t.node(1)); }, "ACD"},
        {"removeChildAt out of range does nothing", [](Children& t) { t.box->removeChildAt(9); }, "ABCD"},
        {"addChildAt past the end does nothing", [](Children& t) { t.box->addChildAt(named("E"), 6); },
         "ABCD"},
    };
    for (const Row& r : rows) {
        // A fresh box per row: an operation starts from ABCD whatever the rows before it did.
        Children t;
        r.op(t);
        EXPECT_EQ(order(*t.box), r.expected) << r.what;
        // Works because the names are one letter long, so the string's length is the child count.
        // It also catches a stray unnamed child, which order() would not show.
        EXPECT_EQ(t.box->numChildren(), int(std::string(r.expected).size())) << r.what;
    }
}

// The board puts the selected piece right above the piece it swaps with: the index is taken before the moved
// piece is lifted out, and a topmost first piece is moved one place down first.
TEST(ContainerOrder, indexComputedBeforeRemovalPutsTheSecondAboveTheFirst) {
    Children t;
    auto& box = t.box;
    auto node = [&](int i) -> DisplayObject& { return t.node(i); };
    auto swapZ = [&](const DisplayObject& first, const DisplayObject& second) {
        if (box->getChildIndex(first) == box->numChildren() - 1)
            box->setChildIndex(first, box->numChildren() - 2);
        // The target is worked out while second is still in the list. If second lies below first,
        // lifting it out shifts first down by one, so second lands one place higher than directly
        // above first. A topmost first would give an index equal to numChildren(), which
        // setChildIndex ignores; hence the step down before this.
        box->setChildIndex(second, box->getChildIndex(first) + 1);
    };
    // C is at 2, so the target is 3. Lifting A leaves BCD, and inserting at 3 gives BCDA: A is
    // above D too, not just above C.
    swapZ(node(2), node(0));  // second below first: it ends one place further up
    EXPECT_EQ(order(*box), "BCDA");
    EXPECT_GT(box->getChildIndex(node(0)), box->getChildIndex(node(2)));
    // B is at 0, so the target is 1. Lifting D from above leaves B where it is: BCA becomes BDCA.
    swapZ(node(1), node(3));  // second above first
    EXPECT_EQ(order(*box), "BDCA");
    // A is at 3, the top, and first moves to 2, giving BDAC. The target is then 3, where C already
    // is, so the second move changes nothing.
    swapZ(node(0), node(2));  // first topmost
    EXPECT_EQ(order(*box), "BDAC");
    EXPECT_EQ(box->getChildAt(3).get(), &node(2));
}

// A child has one parent at a time: addChild takes it out of the old list itself, with no
// removeChild call beforehand. An object that is not a direct child has index -1.
TEST(ContainerOrder, addingToAnotherContainerMovesTheChild) {
    Children t;
    auto& box = t.box;
    auto& nodes = t.nodes;
    auto other = std::make_shared<Sprite>();
    other->addChild(nodes[1]);
    EXPECT_EQ(order(*box), "ACD");
    EXPECT_EQ(nodes[1]->parent(), other.get());
    EXPECT_EQ(box->getChildIndex(t.node(1)), -1);
}

TEST(ContainerOrder, refusesCyclesAndDisposedChildren) {
    Children t;
    auto& box = t.box;
    auto inner = std::make_shared<Sprite>();
    box->addChild(inner);
    // Either call would make a parent chain that loops back on itself. Both are refused silently,
    // so the state afterwards is the only sign of it.
    inner->addChild(box);  // box contains inner
    inner->addChild(inner);
    EXPECT_EQ(box->parent(), nullptr);
    EXPECT_EQ(inner->numChildren(), 0);
    auto dead = named("X");
    dead->dispose();
    box->addChild(dead);
    EXPECT_EQ(dead->parent(), nullptr);
    EXPECT_EQ(order(*box), "ABCD");  // inner has no name
}

// A pool that takes pieces back when they are removed, or a piece disposed when it leaves its layer.
TEST(ContainerOrder, childChangedByItsRemovedHandlerIsNotAddedASecondTime) {
    auto from = std::make_shared<Sprite>();
    auto to = std::make_shared<Sprite>();
    auto pool = std::make_shared<Sprite>();
    auto moved = named("moved");
    from->addChild(moved);
    bool once = true;
    moved->addEventListener(Event::REMOVED, [&](Event&) {
        // The flag is cleared before the nested addChild, so if the piece is later taken out of
        // the pool, its REMOVED event does not send it back again.
        if (std::exchange(once, false)) pool->addChild(moved);
    });
    to->addChild(moved);
    EXPECT_EQ(from->numChildren(), 0);
    // Either container may end up with the piece. What must hold is that exactly one lists it and
    // that its parent is that same one.
    EXPECT_EQ(to->numChildren() + pool->numChildren(), 1);
    auto* holder = to->numChildren() == 1 ? to.get() : pool.get();
    EXPECT_EQ(moved->parent(), holder);

    auto disposed = named("disposed");
    from->addChild(disposed);
    // The piece is live when addChild starts and disposed by the time the old parent has let go,
    // so a check made only at the start would still put a dead child into the new list.
    disposed->addEventListener(Event::REMOVED, [&](Event&) { disposed->dispose(); });
    to->addChild(disposed);
    EXPECT_EQ(to->getChildIndex(*disposed), -1);
    EXPECT_FALSE(disposed->hasParent());
    EXPECT_EQ(from->numChildren(), 0);
}

// hasParent() looks at the direct link, while isOnStage() needs the chain of ancestors to end at a
// stage. Detaching the layer therefore changes the second answer for the leaf but not the first.
TEST(ContainerStage, hasAParentAndIsOnTheStageAreDifferentTests) {
    auto stage = std::make_shared<Stage>(100, 100);
    auto layer = std::make_shared<Sprite>();
    auto leaf = std::make_shared<Quad>(1, 1);
    layer->addChild(leaf);
    EXPECT_TRUE(leaf->hasParent());
    EXPECT_FALSE(leaf->isOnStage());
    stage->addChild(layer);
    EXPECT_TRUE(leaf->isOnStage());
    EXPECT_EQ(leaf->stage(), stage.get());
    layer->removeFromParent();
    EXPECT_TRUE(leaf->hasParent());
    EXPECT_FALSE(leaf->isOnStage());
}

TEST(ContainerStage, addedAndStageEventsReachTheRightNodes) {
    auto stage = std::make_shared<Stage>(100, 100);
    auto layer = std::make_shared<Sprite>();
    auto leaf = std::make_shared<Quad>(1, 1);
    layer->addChild(leaf);
    std::vector<std::string> log;
    auto record = [&](const std::string& who) {
        // Copies who, because the parameter is gone once record() returns; the log is shared by
        // reference so that the order across nodes is kept.
        return [&log, who](Event& e) { log.push_back(who + ":" + e.type()); };
    };
    layer->addEventListener(Event::ADDED, record("layer"));
    leaf->addEventListener(Event::ADDED_TO_STAGE, record("leaf"));
    leaf->addEventListener(Event::REMOVED_FROM_STAGE, record("leaf"));
    stage->addEventListener(Event::ADDED, record("stage"));
    stage->addEventListener(Event::REMOVED, record("stage"));

    // The added event bubbles from the layer to the stage first. Then the leaf gets its stage
    // event, although only its ancestor was added.
    stage->addChild(layer);
    EXPECT_EQ(log, (std::vector<std::string>{"layer:added", "stage:added", "leaf:addedToStage"}));
    log.clear();
    stage->removeChild(*layer);
    EXPECT_EQ(log, (std::vector<std::string>{"stage:removed", "leaf:removedFromStage"}));
    log.clear();
    auto other = std::make_shared<Sprite>();
    other->addChild(layer);  // not on a stage: no stage events
    EXPECT_EQ(log, (std::vector<std::string>{"layer:added"}));
}

TEST(ContainerDispose, removeWithDisposeDisposesTheWholeSubtree) {
    auto box = std::make_shared<Sprite>();
    auto layer = std::make_shared<Sprite>();
    auto leaf = std::make_shared<Quad>(5, 5);
    leaf->setColor(0x123456);
    layer->addChild(leaf);
    box->addChild(layer);
    int calls = 0;
    leaf->addEventListener("custom", [&](Event&) { ++calls; });

    // The flag extends the removal to a dispose of the layer and everything below it. Disposal
    // empties the child list, clears parents and drops listeners, so the later "custom" event is
    // not counted.
    box->removeChild(*layer, true);
    EXPECT_TRUE(layer->isDisposed());
    EXPECT_TRUE(leaf->isDisposed());
    EXPECT_EQ(layer->numChildren(), 0);
    EXPECT_EQ(leaf->parent(), nullptr);
    leaf->dispatchEventWith("custom");
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(leaf->color(), 0x123456u);  // still readable
    layer->dispose();                     // idempotent
    leaf->removeFromParent(true);
    EXPECT_TRUE(leaf->isDisposed());
}

TEST(ContainerDispose, childDisposedInItsRemovedHandlerIsRemovedOnce) {
    auto box = std::make_shared<Sprite>();
    auto leaf = named("leaf");
    box->addChild(leaf);
    std::vector<std::string> heard;
    box->addEventListener(
        Event::REMOVED, [&](Event& e) { heard.push_back(static_cast<DisplayObject*>(e.target())->name()); });
    // Disposing also detaches, so this handler starts a second removal inside the first. The box
    // must still hear of one removal only, and the leaf's name must remain readable for its
    // listener.
    leaf->addEventListener(Event::REMOVED, [&](Event&) { leaf->dispose(); });
    box->removeChild(*leaf);
    EXPECT_EQ(heard, (std::vector<std::string>{"leaf"}));
    EXPECT_TRUE(leaf->isDisposed());
    EXPECT_FALSE(leaf->hasParent());
    EXPECT_EQ(box->numChildren(), 0);
}

TEST(ContainerDispose, disposeDetachesFromTheParent) {
    auto box = std::make_shared<Sprite>();
    auto leaf = std::make_shared<Quad>(5, 5);
    box->addChild(leaf);
    leaf->dispose();
    EXPECT_EQ(box->numChildren(), 0);
    EXPECT_FALSE(leaf->hasParent());
}

// A layer dropped without dispose() while something else still holds its piece.
TEST(ContainerDispose, childOutlivingAReleasedContainerHasNoParentAndCanBeAddedElsewhere) {
    auto layer = std::make_shared<Sprite>();
    auto piece = named("piece");
    layer->addChild(piece);
    // Drops the layer's last owner while the piece lives on. The piece must not keep its link to
    // the destroyed layer, or hasParent() and root() would work from a dangling parent.
    layer.reset();
    EXPECT_FALSE(piece->hasParent());
    EXPECT_EQ(&piece->root(), piece.get());
    auto other = std::make_shared<Sprite>();
    other->addChild(piece);
    EXPECT_EQ(piece->parent(), other.get());
    EXPECT_EQ(order(*other), "piece");
}

// getChildByName() stops at direct children, while contains() searches at any depth. A missing
// name or an index past the end gives null.
TEST(ContainerLookup, childByNameAndContains) {
    auto box = std::make_shared<Sprite>();
    auto inner = std::make_shared<Sprite>();
    auto leaf = named("leaf");
    inner->addChild(leaf);
    box->addChild(inner);
    EXPECT_EQ(inner->getChildByName("leaf"), leaf);
    EXPECT_EQ(box->getChildByName("leaf"), nullptr);  // direct children only
    EXPECT_TRUE(box->contains(*leaf));
    EXPECT_FALSE(leaf->contains(*box));
    EXPECT_EQ(box->getChildAt(5), nullptr);
}

}  // namespace
}  // namespace rt
