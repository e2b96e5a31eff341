#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "shell/GlobalState.h"
#include "support/game/StartupFixture.h"

namespace bm::test {

// The real generated tree loaded once for a whole suite of dialog tests, on a landscape 1920 x 1080
// stage; each test gets the orientation and ratio the tree was loaded with back.
class DialogSuite : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        startup = std::make_unique<Startup>(1920, 1080, generatedTreeParent());
        startup->entry.launch();
        loaded = startup->runUntilLoaded();
        savedVertical = GlobalState::isVertical;
        savedRatio = GlobalState::resolutionRatio;
    }
    static void TearDownTestSuite() { startup.reset(); }
    void SetUp() override { ASSERT_TRUE(loaded) << "the generated tree did not load"; }
    void TearDown() override {
        GlobalState::isVertical = savedVertical;
        GlobalState::resolutionRatio = savedRatio;
    }

    static AppDirector& director() { return *startup->director(); }

    static inline std::unique_ptr<Startup> startup;
    static inline bool loaded = false;
    static inline bool savedVertical = false;
    static inline double savedRatio = 1;
};

}  // namespace bm::test
