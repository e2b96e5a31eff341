#include "player/PlatformWrapper.h"

#include <gtest/gtest.h>

#include "DatabaseTest.h"
#include "FakePlatform.h"
#include "support/game/GlobalsGuard.h"

namespace bm::test {
namespace {

class PlatformWrapperTest : public DatabaseTest {
  protected:
    GlobalsGuard globals;  // first: every global fresh, and fresh again after the test
};

// The start-up order the game follows: the slot is filled, then the profile reads through it; a purchase
// that completes before the director registers its receiver still reaches it.
TEST_F(PlatformWrapperTest, GameCodeReachesTheDatabaseAndTheReceiversThroughTheSlot) {
    ASSERT_EQ(PlatformWrapper::platform, nullptr);
    PlatformWrapper::platform = std::make_unique<FakePlatform>(storage());
    PlatformInterface& platform = *PlatformWrapper::platform;

    PlayerStates player = *platform.loadPlayerStates();
    player.gold -= 9;
    platform.savePlayer(player);
    platform.saveScores({0, 1200, 800});
    platform.setCookie("sfxState", "mute", 1);

    platform.buyGoldBars(3);
    std::vector<std::pair<int, ResultCode>> received;
    platform.addCallback("onPurchaseGoldFeedback",
                         [&](int gold, ResultCode code) { received.emplace_back(gold, code); });
    EXPECT_EQ(received, (std::vector<std::pair<int, ResultCode>>{{260, ResultCode::Success}}));

    PlatformWrapper::platform = std::make_unique<FakePlatform>(storage());  // the next run
    EXPECT_EQ(PlatformWrapper::platform->loadPlayerStates(), player);
    EXPECT_EQ(PlatformWrapper::platform->loadScores(), (std::vector<int>{0, 1200, 800}));
    EXPECT_EQ(PlatformWrapper::platform->getCookie("sfxState"), "mute");
}

}  // namespace
}  // namespace bm::test
