/*
 * Checks how Player regains energy over time: one energy per 1800 s, up to the maximum, with a
 * counter of seconds left that is -1 while the clock is stopped. A test stores a row whose stamp
 * lies a chosen number of seconds back, creates the profile from it, moves the test clock and
 * calls advanceFrame(). It then compares energy, counter, listener calls and the row written back.
 * The profile is a shared instance, so loops over cases reset it before storing the next row.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "PlayerTest.h"
#include "runtime/app/Clock.h"
#include "support/runtime/HeadlessApp.h"

namespace bm::test {
namespace {

// Keeps both arguments of every call, so tests can check how often listeners are told as well as
// what they hear.
class EnergyRecorder : public EnergyListener {
  public:
    void updateEnergy(int energy, double secondsToNext) override {
        calls.emplace_back(energy, secondsToNext);
    }
    std::vector<std::pair<int, double>> calls;
};

using PlayerEnergy = PlayerTest;

// The stamp that a countdown with `counter` seconds left stores at `now`.
std::int64_t stampFor(std::int64_t now, double counter) {
    // The stamp is the moment the running countdown began: with 900 s left it lies 900 s before
    // now. A stopped clock has counter -1 and so stores now - 1801. The fraction is cut off
    // because the row holds whole seconds.
    return static_cast<std::int64_t>(std::trunc(counter + static_cast<double>(now) - 1800));
}

TEST_F(PlayerEnergy, StartUpCreditsTheTimeTheGameWasClosed) {
    struct Case {
        const char* name;
        int energy;
        std::int64_t secondsAgo;
        int expectedEnergy;
        double expectedCounter;
        bool saved;
    };
    // Each full 1800 s gives one energy and the rest shortens the next countdown: 2700 s is one
    // energy plus 900 s, which leaves 1800 - 900 = 900. A stamp 100 s ahead lengthens the
    // countdown to 1900 instead of taking energy away. Reaching the maximum discards the surplus
    // and stops the clock.
    const Case cases[] = {
        {"45 minutes at 3 of 5", 3, 2700, 4, 900, true},
        {"exactly 1800 s at 4 of 5", 4, 1800, 5, -1, true},
        {"two hours at 2 of 5 stops at the maximum", 2, 7200, 5, -1, true},
        {"just under 1800 s credits nothing", 2, 1799, 2, 1, true},
        {"a stamp 100 s in the future", 3, -100, 3, 1900, true},
        {"full energy is neither caught up nor saved", 5, 99999, 5, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the reset the profile of the case before would live on and the new row would not
        // be read.
        Player::resetSharedInstanceForTests();
        PlayerStates stored = row(c.energy, 5, c.secondsAgo);
        storeRow(stored);

        Player& player = createPlayer();
        EXPECT_EQ(player.energy(), c.expectedEnergy);
        EXPECT_DOUBLE_EQ(player.energyRegenCounter(), c.expectedCounter);

        PlayerStates after = storedRow();
        if (c.saved) {
            EXPECT_EQ(after.energy, c.expectedEnergy);
            // The saved stamp moves on by the credited time only. For 2700 s ago it becomes 900 s
            // ago, so the next start does not credit the same energy again.
            EXPECT_EQ(after.lastTimeEnergyIncreased, stampFor(nowSecond(), c.expectedCounter));
        } else {
            EXPECT_EQ(after, stored);
        }
    }
}

TEST_F(PlayerEnergy, TheStoredRowIsCopiedIntoTheProfile) {
    storeRow(PlayerStates{42, 77, 2, 6, nowSecond() - 60, 8, "fb-1", "s3cr3t"});
    Player& player = createPlayer();
    EXPECT_EQ(player.playerId(), 42);
    EXPECT_EQ(player.gold(), 77);
    EXPECT_EQ(player.energy(), 2);
    EXPECT_EQ(player.maxEnergy(), 6);
    EXPECT_EQ(player.getHammer(), 8);
    EXPECT_EQ(player.getFacebookUid(), "fb-1");
    EXPECT_TRUE(player.isConnected());
    EXPECT_EQ(player.secret(), "s3cr3t");
    // The stamp is 60 s old, so 1800 - 60 = 1740 s are left.
    EXPECT_DOUBLE_EQ(player.energyRegenCounter(), 1740);
}

// The initial values stand, but the clock runs: energy 0 of 5 would otherwise never come back.
TEST_F(PlayerEnergy, AnUnreadableRowLeavesTheInitialValuesWithTheClockRunning) {
    platform();
    raw().exec("DELETE FROM players");
    Player& player = Player::initSharedInstance();
    EXPECT_EQ(player.gold(), 0);
    EXPECT_EQ(player.getHammer(), 3);
    EXPECT_EQ(player.energy(), 0);
    EXPECT_EQ(player.maxEnergy(), 5);
    EXPECT_EQ(player.playerId(), -1);
    EXPECT_FALSE(player.isConnected());
    EXPECT_DOUBLE_EQ(player.energyRegenCounter(), 1800);

    // The gap equals the whole countdown, which must credit one energy and begin a new 1800 s, not
    // stay at 0.
    advance(1800 * 1000.0);
    player.advanceFrame();
    EXPECT_EQ(player.energy(), 1);
    EXPECT_DOUBLE_EQ(player.energyRegenCounter(), 1800);
}

TEST_F(PlayerEnergy, AFrameCreditsEveryEnergyEarnedSinceTheLastOne) {
    // The profile can see time pass on the run clock and on the wall clock. The cases move both,
    // or the wall clock alone in either direction.
    enum class Gap { BothClocks, EpochOnly, EpochBack };
    struct Case {
        const char* name;
        int energy;
        double counterBefore;
        Gap gap;
        double gapSeconds;
        int expectedEnergy;
        double expectedCounter;
    };
    // With 10 s left, a gap of 1000 s gives one energy after 10 s and spends 990 s of the next
    // countdown, leaving 810. A gap of 2000 s gives two, after 10 s and 1810 s, and leaves 1800 -
    // 190 = 1610. Three energies need 3610 s, so three hours fill up to 5 and stop the clock. A
    // wall clock set back must neither take energy nor lengthen the countdown.
    const Case cases[] = {
        {"one frame", 3, 100, Gap::BothClocks, 1.0 / 30, 3, 100 - 1.0 / 30},
        {"the countdown reaching exactly 0", 2, 10, Gap::BothClocks, 10, 3, 1800},
        {"1000 s away at 2 of 5", 2, 10, Gap::BothClocks, 1000, 3, 810},
        // Credited in full, as the start-up does, not one energy for the whole gap.
        {"three hours in the background at 2 of 5", 2, 10, Gap::BothClocks, 3 * 3600, 5, -1},
        {"a suspended process: only the wall clock moved", 2, 10, Gap::EpochOnly, 2000, 4, 1610},
        {"the wall clock set back an hour", 2, 10, Gap::EpochBack, 3600, 2, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player::resetSharedInstanceForTests();
        // Turns the wanted counter into the age of the stamp: 10 s left means a stamp 1790 s old.
        storeRow(row(c.energy, 5, static_cast<std::int64_t>(1800 - c.counterBefore)));
        Player& player = createPlayer();
        ASSERT_DOUBLE_EQ(player.energyRegenCounter(), c.counterBefore);
        auto recorder = std::make_shared<EnergyRecorder>();
        player.addEnergyListener(recorder);

        switch (c.gap) {
            case Gap::BothClocks:
                advance(c.gapSeconds * 1000);
                break;
            case Gap::EpochOnly:
                clock->setEpochMs(clock->epochMs() + c.gapSeconds * 1000);
                break;
            case Gap::EpochBack:
                clock->setEpochMs(clock->epochMs() - c.gapSeconds * 1000);
                break;
        }
        player.advanceFrame();

        EXPECT_EQ(player.energy(), c.expectedEnergy);
        EXPECT_NEAR(player.energyRegenCounter(), c.expectedCounter, 1e-6);
        // However many energies a frame credits, listeners are told once, with the final state.
        ASSERT_EQ(recorder->calls.size(), 1u);
        EXPECT_EQ(recorder->calls[0].first, c.expectedEnergy);
        EXPECT_NEAR(recorder->calls[0].second, c.expectedCounter, 1e-6);
        if (c.expectedEnergy != c.energy) {
            EXPECT_EQ(storedRow().energy, c.expectedEnergy);
            EXPECT_EQ(storedRow().lastTimeEnergyIncreased, stampFor(nowSecond(), c.expectedCounter));
        }
    }
}

TEST_F(PlayerEnergy, ListenersHearEveryFrameWhileTheClockRunsAndTheFrameThatStopsIt) {
    // A stamp 1799 s old leaves 1 s, which the two half-second frames below use up. The third
    // frame finds the clock stopped and must add no call.
    storeRow(row(4, 5, 1800 - 1));
    Player& player = createPlayer();
    auto recorder = std::make_shared<EnergyRecorder>();
    player.addEnergyListener(recorder);

    advance(500);
    player.advanceFrame();
    advance(500);
    player.advanceFrame();  // the energy comes in and the clock stops
    advance(500);
    player.advanceFrame();

    ASSERT_EQ(recorder->calls.size(), 2u);
    EXPECT_EQ(recorder->calls[0].first, 4);
    EXPECT_NEAR(recorder->calls[0].second, 0.5, 1e-9);
    EXPECT_EQ(recorder->calls[1], std::make_pair(5, -1.0));
}

TEST_F(PlayerEnergy, SpendingEnergy) {
    struct Case {
        const char* name;
        int energy;
        std::int64_t secondsAgo;
        bool granted;
        int expectedEnergy;
        double expectedCounter;
    };
    // Spending starts a countdown only when none runs. From 3 of 5 with a stamp 1300 s old, the
    // 500 s left must stay, or each game played would put off the next energy.
    const Case cases[] = {
        {"from full the clock starts", 5, 0, true, 4, 1800},
        {"a running countdown is left alone", 3, 1300, true, 2, 500},
        {"at 0 nothing happens", 0, 300, false, 0, 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player::resetSharedInstanceForTests();
        storeRow(row(c.energy, 5, c.secondsAgo));
        Player& player = createPlayer();
        // Taken after the profile exists, since start-up itself saves a row that is below full
        // energy.
        std::string before = dump();

        EXPECT_EQ(player.spentEnergy(), c.granted);
        EXPECT_EQ(player.energy(), c.expectedEnergy);
        EXPECT_DOUBLE_EQ(player.energyRegenCounter(), c.expectedCounter);
        if (c.granted) {
            EXPECT_EQ(storedRow().energy, c.expectedEnergy);
            EXPECT_EQ(storedRow().lastTimeEnergyIncreased, stampFor(nowSecond(), c.expectedCounter));
        } else {
            EXPECT_EQ(dump(), before);
        }
    }
}

TEST_F(PlayerEnergy, EnergyFromAWonGame) {
    storeRow(row(4, 5, 1100));
    Player& player = createPlayer();
    auto recorder = std::make_shared<EnergyRecorder>();
    player.addEnergyListener(recorder);

    // The argument is the new energy, not an amount to add: 4 becomes 3, and the countdown of 1800
    // - 1100 = 700 s goes on.
    player.gotEnergyFromWonGame(3);
    EXPECT_EQ(player.energy(), 3);
    EXPECT_DOUBLE_EQ(player.energyRegenCounter(), 700);
    EXPECT_EQ(storedRow().energy, 3);

    // 6 is cut to the maximum of 5, which also stops the clock; the counter of -1 then yields the
    // stamp now - 1801.
    player.gotEnergyFromWonGame(6);
    EXPECT_EQ(player.energy(), 5);
    EXPECT_DOUBLE_EQ(player.energyRegenCounter(), -1);
    EXPECT_EQ(storedRow().energy, 5);
    EXPECT_EQ(storedRow().lastTimeEnergyIncreased, nowSecond() - 1801);

    EXPECT_EQ(recorder->calls, (std::vector<std::pair<int, double>>{{3, 700}, {5, -1}}));
}

// What one run stores, the next run reads back: the countdown goes on where it stood, with the time
// the game was closed credited.
TEST_F(PlayerEnergy, TheCountdownSurvivesARestart) {
    storeRow(row(3, 5, 900));
    Player& player = createPlayer();
    advance(100 * 1000.0);
    player.advanceFrame();
    ASSERT_TRUE(player.spentEnergy());  // 2 of 5, 800 s left
    ASSERT_DOUBLE_EQ(player.energyRegenCounter(), 800);

    // Only the wall clock moves while the game is closed. Of the 2000 s, 800 finish the running
    // countdown and give the third energy, and 1200 go into the next, leaving 600.
    clock->setEpochMs(clock->epochMs() + 2000 * 1000.0);
    Player& next = restart();
    EXPECT_EQ(next.energy(), 3);
    EXPECT_DOUBLE_EQ(next.energyRegenCounter(), 600);
}

// A clock that moves a little on every read, as a real one does while the game works.
class TickingClock : public rt::Clock {
  public:
    explicit TickingClock(double epochMs) : _epochMs(epochMs) {}
    // Each read moves the time by 0.25 ms, so code that reads the clock twice for one calculation
    // gets two different values. The field is mutable because the override is const.
    double epochMs() const override { return _epochMs += 0.25; }
    double runMs() const override { return _epochMs; }
    void advance(double ms) { _epochMs += ms; }

  private:
    mutable double _epochMs;
};

// Every start loads the row and saves it at once; the stamp must not drift, whatever the milliseconds.
TEST_F(PlayerEnergy, TheStoredStampSurvivesAHundredStarts) {
    auto ticking = std::make_shared<TickingClock>(clock->epochMs() + 250);
    rt::Clock::install(ticking);
    PlayerStates stored = row(3, 5, 0);
    stored.lastTimeEnergyIncreased = std::llround(ticking->epochMs() / 1000.0) - 600;
    storeRow(stored);
    for (int start = 0; start < 100; ++start) {
        // Steps of 337 ms make each start fall on a different fraction of a second. A hundred of
        // them add about 34 s to the 600 s already elapsed, well short of 1800, so no energy may
        // be credited and the stamp has to stay equal.
        ticking->advance(337);
        restart();
        ASSERT_EQ(storedRow().lastTimeEnergyIncreased, stored.lastTimeEnergyIncreased) << "start " << start;
    }
    EXPECT_EQ(storedRow().energy, 3);
}

// The profile hangs itself on the application's per-frame event.
TEST_F(PlayerEnergy, TheRunningApplicationTicksTheClock) {
    rt::test::HeadlessApp app;
    storeRow(
        PlayerStates{-1, 50, 3, 5, std::llround(rt::Clock::current().epochMs() / 1000.0) - 1790, 3, "", ""});
    Player& player = createPlayer();
    auto recorder = std::make_shared<EnergyRecorder>();
    player.addEnergyListener(recorder);

    app.step(20);
    EXPECT_EQ(player.energy(), 4);
    EXPECT_EQ(recorder->calls.size(), 1u);

    // The recorder is still held by the test, so its silence below shows that the frame hook is
    // gone, not that the listener expired.
    Player::resetSharedInstanceForTests();
    app.step(1800);  // the hook went with the profile
    EXPECT_EQ(recorder->calls.size(), 1u);
}

}  // namespace
}  // namespace bm::test
