#include "Recorder.h"
#include "runtime/services/DesktopAdverts.h"
#include "support/runtime/PumpUntil.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace std::chrono_literals;
using bm::test::pumpFor;
using bm::test::pumpUntil;
using bm::test::Recorder;
using rt::AdvertEvent;
using rt::AdvertEventKind;
using Kinds = std::vector<AdvertEventKind>;

constexpr auto patience = 5s;

class DesktopAdvertsTest : public ::testing::Test {
  protected:
    DesktopAdvertsTest() {
        adverts.setInterstitialUnit("ca-app-pub-test/1");
        adverts.setListener(events.handler());
    }

    void makeLoadsSucceed() {
        adverts.setLoadResponder([this](const std::string& unit) -> std::optional<std::string> {
            askedUnits.push_back(unit);
            return std::nullopt;
        });
    }

    Kinds kinds() const {
        Kinds result;
        for (const auto& event : events.values())
            result.push_back(event.kind);
        return result;
    }

    bool pumpUntilEvents(std::size_t count) {
        return pumpUntil([&] { return events.count() >= count; }, patience, queue);
    }

    rt::CompletionQueue queue;
    rt::DesktopAdverts adverts{queue};
    Recorder<AdvertEvent> events;
    std::vector<std::string> askedUnits;
};

TEST_F(DesktopAdvertsTest, ByDefaultALoadFailsLaterAndNothingIsEverReady) {
    adverts.loadInterstitial();
    EXPECT_FALSE(events.any()) << "answered from inside the call";
    ASSERT_TRUE(pumpUntilEvents(1));
    EXPECT_EQ(kinds(), (Kinds{AdvertEventKind::FailedToLoad}));
    EXPECT_FALSE(events.last().error.empty());
    EXPECT_FALSE(adverts.isInterstitialReady());

    adverts.showInterstitial();
    ASSERT_TRUE(pumpUntilEvents(2));
    EXPECT_EQ(events.last().kind, AdvertEventKind::FailedToShow);

    // A failed load may be asked again.
    adverts.loadInterstitial();
    ASSERT_TRUE(pumpUntilEvents(3));
    EXPECT_EQ(events.last().kind, AdvertEventKind::FailedToLoad);
}

TEST_F(DesktopAdvertsTest, WithoutAUnitTheLoadFailsWithoutAskingTheNetwork) {
    makeLoadsSucceed();
    adverts.setInterstitialUnit("");
    adverts.loadInterstitial();
    ASSERT_TRUE(pumpUntilEvents(1));
    EXPECT_EQ(events.last().kind, AdvertEventKind::FailedToLoad);
    EXPECT_TRUE(askedUnits.empty());
}

TEST_F(DesktopAdvertsTest, LoadedAdvertIsShownOnceAndClosesByItself) {
    makeLoadsSucceed();
    adverts.loadInterstitial();
    EXPECT_FALSE(adverts.isInterstitialReady()) << "ready before the load answered";
    ASSERT_TRUE(pumpUntilEvents(1));
    EXPECT_EQ(askedUnits, (std::vector<std::string>{"ca-app-pub-test/1"}));
    ASSERT_TRUE(adverts.isInterstitialReady());

    adverts.showInterstitial();
    EXPECT_FALSE(adverts.isInterstitialReady()) << "an advert is shown once";
    ASSERT_TRUE(pumpUntilEvents(3));
    EXPECT_EQ(kinds(), (Kinds{AdvertEventKind::Loaded, AdvertEventKind::Shown, AdvertEventKind::Dismissed}));
    EXPECT_FALSE(adverts.isShowing());

    adverts.showInterstitial();
    ASSERT_TRUE(pumpUntilEvents(4));
    EXPECT_EQ(events.last().kind, AdvertEventKind::FailedToShow);
}

TEST_F(DesktopAdvertsTest, LoadsWhileOneIsUnderWayAreNotStartedTwice) {
    makeLoadsSucceed();
    adverts.loadInterstitial();
    adverts.loadInterstitial();
    ASSERT_TRUE(pumpUntilEvents(1));
    pumpFor(20ms, queue);
    EXPECT_EQ(kinds(), (Kinds{AdvertEventKind::Loaded}));
    EXPECT_EQ(askedUnits.size(), 1u);

    // Asking again with one ready answers Loaded at once (later), without another request.
    adverts.loadInterstitial();
    ASSERT_TRUE(pumpUntilEvents(2));
    EXPECT_EQ(events.last().kind, AdvertEventKind::Loaded);
    EXPECT_EQ(askedUnits.size(), 1u);
}

TEST_F(DesktopAdvertsTest, HeldAdvertWaitsForTheUserWhoMayLeaveTheGameFromIt) {
    makeLoadsSucceed();
    adverts.setAutoDismiss(false);
    adverts.loadInterstitial();
    ASSERT_TRUE(pumpUntilEvents(1));
    adverts.showInterstitial();
    ASSERT_TRUE(pumpUntilEvents(2));
    pumpFor(20ms, queue);
    EXPECT_TRUE(adverts.isShowing());
    EXPECT_EQ(events.count(), 2u) << "closed without the user";

    adverts.showInterstitial();
    ASSERT_TRUE(pumpUntilEvents(3));
    EXPECT_EQ(events.last().kind, AdvertEventKind::FailedToShow);

    adverts.leaveApplication();
    adverts.dismiss();
    adverts.dismiss();
    ASSERT_TRUE(pumpUntilEvents(5));
    pumpFor(20ms, queue);
    EXPECT_EQ(kinds(), (Kinds{AdvertEventKind::Loaded, AdvertEventKind::Shown, AdvertEventKind::FailedToShow,
                              AdvertEventKind::LeftApplication, AdvertEventKind::Dismissed}));
}

TEST(DesktopAdvertsLifetimeTest, ListenerMayDestroyTheServiceAndADestroyedServiceNeverReports) {
    rt::CompletionQueue queue;
    auto adverts = std::make_unique<rt::DesktopAdverts>(queue);
    adverts->setInterstitialUnit("unit");
    adverts->setLoadResponder([](const std::string&) { return std::nullopt; });
    int calls = 0;
    adverts->setListener([&](const AdvertEvent& event) {
        ++calls;
        if (event.kind == AdvertEventKind::Loaded) adverts->showInterstitial();
        if (event.kind == AdvertEventKind::Shown) adverts.reset();
    });
    adverts->loadInterstitial();
    ASSERT_TRUE(pumpUntil([&] { return !adverts; }, patience, queue));
    pumpFor(20ms, queue);
    EXPECT_EQ(calls, 2);

    auto doomed = std::make_unique<rt::DesktopAdverts>(queue);
    Recorder<AdvertEvent> events;
    doomed->setListener(events.handler());
    doomed->loadInterstitial();
    doomed.reset();
    pumpFor(20ms, queue);
    EXPECT_FALSE(events.any());
}

}  // namespace
