/*
 * Checks the weak listener list on its own and then through Player. Named listeners write into one
 * shared log when told, and the fixture's notify() returns that log, so each expectation reads as
 * the order of calls in one notification. Listeners may add, remove, clear or free others while
 * they are told, through their onTold hook. The last test registers energy listeners with a
 * profile and shows that it does not keep them alive.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PlayerTest.h"
#include "player/WeakListenerList.h"

namespace bm::test {
namespace {

// A hammer listener that notes its name in a shared log and may act while it is told.
class Named : public HammerListener {
  public:
    Named(std::string name, std::vector<std::string>& log) : name(std::move(name)), _log(log) {}
    void updateHammer(int) override {
        // The name is logged before the hook runs, so a listener that removes itself still shows
        // up in the log.
        _log.push_back(name);
        if (onTold) onTold();
    }
    std::string name;
    std::function<void()> onTold;

  private:
    std::vector<std::string>& _log;
};

class WeakListeners : public ::testing::Test {
  protected:
    std::shared_ptr<Named> make(const std::string& name) { return std::make_shared<Named>(name, told); }
    std::vector<std::string> notify() {
        // The log starts empty each time, so the result covers this notification alone.
        told.clear();
        list.notify([](HammerListener& listener) { listener.updateHammer(0); });
        return told;
    }

    std::vector<std::string> told;
    WeakListenerList<HammerListener> list;
};

using Names = std::vector<std::string>;

TEST_F(WeakListeners, RegistrationOrderWithDuplicatesAndFirstEntryRemoval) {
    auto a = make("a");
    auto b = make("b");
    list.add(a);
    list.add(b);
    list.add(a);
    EXPECT_EQ(notify(), (Names{"a", "b", "a"}));

    // Only the first of the two entries for a goes, which leaves b ahead of the second one.
    list.remove(a.get());
    EXPECT_EQ(notify(), (Names{"b", "a"}));

    auto stranger = make("c");
    list.remove(stranger.get());
    EXPECT_EQ(notify(), (Names{"b", "a"}));
}

TEST_F(WeakListeners, ChangesDuringANotification) {
    auto a = make("a");
    auto b = make("b");
    auto c = make("c");
    auto late = make("late");
    list.add(a);
    list.add(b);
    list.add(c);
    a->onTold = [&] { list.remove(a.get()); };  // itself
    b->onTold = [&] { list.remove(c.get()); };  // one not yet told
    c->onTold = [&] { list.add(late); };
    // c is removed by b before its turn, so its own hook never runs and late is not added here.
    EXPECT_EQ(notify(), (Names{"a", "b"}));
    EXPECT_EQ(notify(), (Names{"b"}));

    b->onTold = [&] { list.add(late); };
    EXPECT_EQ(notify(), (Names{"b"}));  // added meanwhile: told from the next time on
    // The hook would add late a second time on the next round.
    b->onTold = nullptr;
    EXPECT_EQ(notify(), (Names{"b", "late"}));
}

TEST_F(WeakListeners, ClearingDuringANotificationSilencesTheRest) {
    auto a = make("a");
    auto b = make("b");
    list.add(a);
    list.add(b);
    a->onTold = [&] { list.clear(); };
    EXPECT_EQ(notify(), (Names{"a"}));
    EXPECT_EQ(notify(), Names{});
}

// A dialog freed without removing itself is never called; one freed by an earlier listener in the
// same notification neither.
TEST_F(WeakListeners, FreedListenersAreSkipped) {
    auto a = make("a");
    auto b = make("b");
    auto c = make("c");
    list.add(a);
    list.add(b);
    list.add(c);
    b.reset();
    EXPECT_EQ(notify(), (Names{"a", "c"}));
    EXPECT_EQ(list.size(), 2u);

    // c is freed after the notification began, so each entry has to be checked right before its
    // call, not once at the start.
    a->onTold = [&] { c.reset(); };
    EXPECT_EQ(notify(), (Names{"a"}));
    EXPECT_EQ(list.size(), 1u);
}

// The address of a freed listener may be reused; removing the new one must not leave it in the list.
TEST_F(WeakListeners, RemovalMatchesOnlyLiveListeners) {
    auto a = make("a");
    list.add(a);
    const HammerListener* address = a.get();
    a.reset();
    auto b = make("b");
    list.add(b);
    // The pointer dangles by now and may only be compared. It must not use up a match on the
    // expired entry, and b has to be gone after both removals.
    list.remove(address);
    list.remove(b.get());
    EXPECT_EQ(notify(), Names{});
}

class EnergyCounter : public EnergyListener {
  public:
    void updateEnergy(int energy, double) override { seen.push_back(energy); }
    std::vector<int> seen;
};

using PlayerListeners = PlayerTest;

TEST_F(PlayerListeners, TheProfileHoldsItsListenersWithoutOwningThem) {
    storeRow(row(2, 5, 0));
    Player& player = createPlayer();
    auto energy = std::make_shared<EnergyCounter>();
    auto freed = std::make_shared<EnergyCounter>();
    player.addEnergyListener(energy);
    player.addEnergyListener(freed);
    player.addEnergyListener(energy);
    std::weak_ptr<EnergyCounter> watch = freed;
    freed.reset();
    EXPECT_TRUE(watch.expired());

    player.gotEnergyFromWonGame(3);
    // The listener is registered twice and so hears each change twice; one removal below takes
    // away one registration, and 4 arrives once.
    EXPECT_EQ(energy->seen, (std::vector<int>{3, 3}));

    player.removeEnergyListener(energy.get());
    player.gotEnergyFromWonGame(4);
    EXPECT_EQ(energy->seen, (std::vector<int>{3, 3, 4}));
}

}  // namespace
}  // namespace bm::test
