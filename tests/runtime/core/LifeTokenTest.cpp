#include "runtime/core/LifeToken.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>

#include "runtime/core/CompletionQueue.h"

namespace {

TEST(LifeToken, WatchesFollowTheTokenThroughResetAndDestruction) {
    rt::LifeToken::Watch outlived;
    EXPECT_FALSE(outlived) << "a watch of no token sees nothing alive";
    {
        rt::LifeToken token;
        rt::LifeToken::Watch watch = token.watch();
        outlived = watch;
        EXPECT_TRUE(watch);
        EXPECT_TRUE(token.alive());
        token.reset();
        EXPECT_FALSE(watch);
        EXPECT_FALSE(token.watch()) << "a watch taken after the reset";
        token.reset();  // again: nothing
        EXPECT_FALSE(token.alive());
    }
    rt::LifeToken second;
    outlived = second.watch();
    std::thread elsewhere([&] { EXPECT_TRUE(outlived.alive()); });
    elsewhere.join();
}

// An owner that, like the director, posts callbacks on `this` and whose destructor does work that can run
// them (here: it drains the queue after the reset, as a listener removed in a destructor may dispatch).
class Owner {
  public:
    Owner(rt::CompletionQueue& queue, int& touched) : _queue(queue), _touched(touched) {
        rt::LifeToken::Watch alive = _alive.watch();
        _queue.post([this, alive] {
            if (alive) ++_touched;
        });
    }
    ~Owner() {
        _alive.reset();
        _queue.drain();
    }

  private:
    rt::CompletionQueue& _queue;
    int& _touched;
    rt::LifeToken _alive;
};

TEST(LifeToken, ACallbackRunDuringTheOwnersDestructorFindsItGone) {
    rt::CompletionQueue queue;
    int touched = 0;
    { Owner owner(queue, touched); }
    EXPECT_EQ(touched, 0);

    Owner live(queue, touched);
    queue.drain();
    EXPECT_EQ(touched, 1) << "while the owner lives the callback runs";
}

}  // namespace
