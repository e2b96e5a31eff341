#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "board/Blocker.h"
#include "board/BombEffect.h"
#include "board/Tile.h"
#include "director/AppDirector.h"
#include "runtime/anim/Juggler.h"
#include "runtime/app/Random.h"
#include "shell/GameConfig.h"
#include "shell/GlobalState.h"
#include "shell/Helper.h"
#include "shell/SoundManager.h"
#include "support/game/BoardPicture.h"
#include "support/game/StartupFixture.h"

namespace bm::test {

// The real game loaded headless over the generated art, once per suite, with cell sizes from the
// resolution. Every test starts with a silent sound manager that records what it is asked to play, and
// leaves nothing on the animation clock, no timer, no scripted random value and no bomb start-sound count
// behind.
class LayeredBoard : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        startup = std::make_unique<Startup>(1280, 720, generatedTreeParent());
        startup->entry.launch();
        loaded = startup->runUntilLoaded();
        useArtCellSize();
    }
    // The start-up's guard puts every global back, the cell size and the sound manager included.
    static void TearDownTestSuite() { startup.reset(); }
    void SetUp() override {
        ASSERT_TRUE(loaded);
        // Every test reads the generated art; without it they would only fail one by one.
        ASSERT_NE(art("tiles", "tile-lock-1"), nullptr) << "the generated art is missing";
        SoundManager::resetSharedInstanceForTests();
        SoundManager::initSharedInstance([this](std::string_view name) {
            played.emplace_back(name);
            return nullptr;
        });
        rt::Random::shared().clearScript();
        rt::Random::shared().seed(27);
        BombEffect::resetStartSoundCountersForTests();
    }
    void TearDown() override {
        rt::Juggler::shared().clear();
        Helper::resetForTests();
        rt::Random::shared().clearScript();
        BombEffect::resetStartSoundCountersForTests();
    }

    // One frame of the whole loop: timers, the animation clock, drawing.
    static void frames(int count) { startup->app.steps(count); }
    static std::shared_ptr<rt::Texture> art(const std::string& atlas, const std::string& name) {
        return startup->director()->getTextureFromTextureAtlas(atlas, name);
    }
    int timesPlayed(const std::string& sound) const {
        return static_cast<int>(std::count(played.begin(), played.end(), sound + "-sfx"));
    }

    static inline std::unique_ptr<Startup> startup;
    static inline bool loaded = false;
    std::vector<std::string> played;
};

}  // namespace bm::test
