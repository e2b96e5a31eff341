#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "player/FacebookUIListener.h"
#include "player/PlatformWrapper.h"
#include "support/game/DialogModelSupport.h"

namespace bm {
namespace {

class NotedListener : public FacebookUIListener {
  public:
    void facebookUICallback(const FacebookUIResult& result) override {
        told.push_back(result.contains("error_code") ? "failed" : "done");
    }
    std::vector<std::string> told;
};

class DirectorPurchases : public test::DialogModel {};

TEST_F(DirectorPurchases, AFacebookDialogResultGoesToTheOneListenerOnceThenIsDropped) {
    start();
    auto first = std::make_shared<NotedListener>();
    auto second = std::make_shared<NotedListener>();
    d().setFacebookUIListener(first);
    d().setFacebookUIListener(second);  // replaces the first
    // Through the platform layer's receiver, as a dialog's answer arrives.
    auto& platform = static_cast<test::ScriptedPlatform&>(*PlatformWrapper::platform);
    platform.callbacks.facebookUICallback({{"error_code", "4201"}});
    platform.callbacks.facebookUICallback({{"request", "77"}});  // nobody registered: dropped
    EXPECT_TRUE(first->told.empty());
    EXPECT_EQ(second->told, std::vector<std::string>{"failed"});

    // A listener gone before its result is simply not told.
    {
        auto gone = std::make_shared<NotedListener>();
        d().setFacebookUIListener(gone);
    }
    d().onFacebookUICallback({{"request", "78"}});
    d().setFacebookUIListener(first);
    d().onFacebookUICallback({{"request", "79"}});
    EXPECT_EQ(first->told, std::vector<std::string>{"done"});
}

}  // namespace
}  // namespace bm
