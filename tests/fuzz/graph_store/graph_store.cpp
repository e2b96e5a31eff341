// Replies of the Graph host and the store from bytes, handed to the platform layer through stand-ins of
// the two services. The first byte picks the reply the rest becomes: the profile, the friends or the
// invitable friends of a login (the other two replies are empty lists), the login's own "apprequests"
// list while clearing them, or a completed purchase's record.
#include <nlohmann/json.hpp>

#include <deque>
#include <functional>

#include "FuzzSupport.h"
#include "player/MobilePlatformWrapper.h"
#include "shell/GameConfig.h"

namespace {

std::string body;
int target = 0;
std::deque<std::function<void()>> later;

// The Graph host as the desktop service reads its replies: JSON or a malformed-reply error.
rt::GraphReply graphReply(const std::string& text) {
    rt::GraphReply reply;
    reply.json = nlohmann::json::parse(text, nullptr, false);
    if (reply.json.is_discarded()) {
        reply.json = nullptr;
        reply.error = rt::GraphError{rt::GraphErrorKind::MalformedReply, 200, "the reply is not JSON"};
    } else {
        reply.body = text;
    }
    return reply;
}

class FuzzFacebook : public rt::FacebookService {
  public:
    void init(std::string) override {}
    bool isSessionOpen() const override { return true; }
    std::string accessToken() const override { return "token"; }
    std::string userId() const override { return "1000"; }
    void login(std::vector<std::string>, LoginHandler onDone) override {
        later.push_back([onDone] { onDone(rt::FacebookLoginResult::success({"token", "1000"})); });
    }
    void logout() override {}
    void graphGet(GraphPath path, GraphQuery, GraphHandler onDone) override {
        const std::string last = path.back();
        const bool chosen = (target == 0 && last == "me") || (target == 1 && last == "friends") ||
                            (target == 2 && last == "invitable_friends") ||
                            (target == 3 && last == "apprequests");
        const std::string text = chosen ? body : R"({"data": []})";
        later.push_back([onDone, text] { onDone(graphReply(text)); });
    }
    void graphPost(GraphPath, rt::FormFields, GraphHandler onDone) override {
        later.push_back([onDone] { onDone(graphReply("{}")); });
    }
    void openRequestDialog(rt::AppRequestDialog, DialogHandler) override {}
};

class FuzzStore : public rt::StoreService {
  public:
    void init(AvailabilityHandler onAvailability) override {
        later.push_back([onAvailability] { onAvailability(true); });
    }
    void setPurchaseListener(PurchaseListener listener) override { _listener = std::move(listener); }
    void requestProducts(std::vector<std::string>, ProductsHandler) override {}
    void purchase(std::string productId) override {
        later.push_back([this, productId] {
            _listener(rt::StorePurchaseEvent{rt::StorePurchaseStatus::Succeeded, productId, body, {}});
        });
    }
    void consume(std::string, std::string) override {}

  private:
    PurchaseListener _listener;
};

void runLater() {
    for (int turns = 0; !later.empty() && turns < 64; ++turns) {
        auto call = std::move(later.front());
        later.pop_front();
        call();
    }
    later.clear();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    bm::fuzz::quietProcess();
    bm::GameConfig::initValues();  // the store's product ids
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    target = data[0] % 5;
    body.assign(bm::fuzz::text(data + 1, size - 1));
    bm::MobilePlatformServices services;
    services.facebook = std::make_unique<FuzzFacebook>();
    services.store = std::make_unique<FuzzStore>();
    bm::MobilePlatformWrapper platform(std::move(services));
    runLater();
    if (target == 4) {
        platform.buyGoldBars(0);
    } else if (target == 3) {
        platform.clearAppRequests();
    } else {
        platform.loginFacebook();
    }
    runLater();
    for (int i = 0; i < platform.getFriendInfoCount(); ++i)
        platform.getFriendNameAtIndex(i);
    for (int i = 0; i < platform.getNumberOfInvitableFriends(); ++i)
        platform.getInvitableFriendPictureUrlFromUid(platform.getInvitableFriendIdAtIndex(i));
    platform.getFacebookName();
    return 0;
}
