#include "Recorder.h"
#include "runtime/services/DesktopFacebook.h"
#include "support/runtime/PumpUntil.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using bm::test::pumpUntil;
using bm::test::Recorder;
using rt::AppRequestAction;
using rt::AppRequestDialog;
using rt::AppRequestResult;
using rt::AppRequestStatus;
using Parameters = std::vector<std::pair<std::string, std::string>>;

constexpr auto patience = 5s;

AppRequestDialog energyGift() {
    return {"Have some energy!", {"1001", "1002"}, "", "gift_energy", "5550001", AppRequestAction::Send};
}

class DesktopFacebookDialogTest : public ::testing::Test {
  protected:
    DesktopFacebookDialogTest() { facebook.init("1234"); }

    static rt::DesktopFacebookOptions loggedIn() {
        rt::DesktopFacebookOptions options;
        options.graphBaseUrl = "https://graph.example.com";
        options.cachedSession = rt::FacebookSession{"token", "100004567"};
        return options;
    }

    AppRequestResult open(AppRequestDialog dialog) {
        Recorder<AppRequestResult> results;
        facebook.openRequestDialog(std::move(dialog), results.handler());
        EXPECT_FALSE(results.any()) << "answered from inside the call";
        EXPECT_TRUE(pumpUntil([&] { return results.any(); }, patience, queue));
        return results.any() ? results.last() : AppRequestResult{};
    }

    rt::CompletionQueue queue;
    rt::DesktopFacebook facebook{loggedIn(), queue};
};

TEST_F(DesktopFacebookDialogTest, WithoutAFacebookAppTheDialogFailsLater) {
    AppRequestResult result = open(energyGift());
    EXPECT_EQ(result.status, AppRequestStatus::Failed);
    EXPECT_FALSE(result.error.empty());
}

TEST_F(DesktopFacebookDialogTest, ResponderSeesTheDialogAndItsAnswerArrivesLater) {
    Parameters seen;
    facebook.setDialogResponder([&](const AppRequestDialog& dialog) {
        seen = dialog.parameters();
        return AppRequestResult::sent("987654321", dialog.recipients);
    });
    AppRequestResult result = open(energyGift());
    EXPECT_EQ(result.status, AppRequestStatus::Sent);
    EXPECT_EQ(result.requestId, "987654321");
    EXPECT_EQ(result.recipients, (std::vector<std::string>{"1001", "1002"}));
    EXPECT_EQ(seen, (Parameters{{"message", "Have some energy!"},
                                {"to", "1001,1002"},
                                {"data", "gift_energy"},
                                {"action_type", "send"},
                                {"object_id", "5550001"}}));

    facebook.setDialogResponder([](const AppRequestDialog&) { return AppRequestResult::cancelled(); });
    EXPECT_EQ(open(energyGift()).status, AppRequestStatus::Cancelled);
}

TEST_F(DesktopFacebookDialogTest, UnusableDialogsAreRefusedWithoutShowingThem) {
    int shown = 0;
    facebook.setDialogResponder([&](const AppRequestDialog& dialog) {
        ++shown;
        return AppRequestResult::sent("1", dialog.recipients);
    });
    auto noMessage = energyGift();
    noMessage.message.clear();
    auto commaInId = energyGift();
    commaInId.recipients = {"1001,1003"};
    auto emptyId = energyGift();
    emptyId.recipients = {"1001", ""};
    auto actionWithoutObject = energyGift();
    actionWithoutObject.objectId.clear();
    for (const auto& dialog : {noMessage, commaInId, emptyId, actionWithoutObject}) {
        AppRequestResult result = open(dialog);
        EXPECT_EQ(result.status, AppRequestStatus::Failed);
        EXPECT_FALSE(result.error.empty());
    }
    EXPECT_EQ(shown, 0);
}

TEST_F(DesktopFacebookDialogTest, NeedsAnOpenSession) {
    int shown = 0;
    facebook.setDialogResponder([&](const AppRequestDialog&) {
        ++shown;
        return AppRequestResult::sent("1", {});
    });
    facebook.logout();
    EXPECT_EQ(open(energyGift()).status, AppRequestStatus::Failed);
    EXPECT_EQ(shown, 0);
}

TEST_F(DesktopFacebookDialogTest, OneDialogAtATime) {
    facebook.setDialogResponder(
        [](const AppRequestDialog& dialog) { return AppRequestResult::sent("1", dialog.recipients); });
    Recorder<AppRequestResult> first;
    Recorder<AppRequestResult> second;
    facebook.openRequestDialog(energyGift(), first.handler());
    facebook.openRequestDialog(energyGift(), second.handler());
    ASSERT_TRUE(pumpUntil([&] { return first.any() && second.any(); }, patience, queue));
    EXPECT_EQ(first.last().status, AppRequestStatus::Sent);
    EXPECT_EQ(second.last().status, AppRequestStatus::Failed);
    // Closed again once answered.
    EXPECT_EQ(open(energyGift()).status, AppRequestStatus::Sent);
}

TEST(AppRequestDialogTest, ParametersCarryOnlyWhatIsSet) {
    AppRequestDialog invite{"Come and play", {"AVkq1", "AVkq2"}, "", "", "", AppRequestAction::None};
    EXPECT_EQ(invite.parameters(), (Parameters{{"message", "Come and play"}, {"to", "AVkq1,AVkq2"}}));
    EXPECT_FALSE(invite.problem());

    AppRequestDialog ask{"Send me energy", {"1001"},  "",
                         "request_energy", "5550001", AppRequestAction::AskFor};
    EXPECT_EQ(ask.parameters(), (Parameters{{"message", "Send me energy"},
                                            {"to", "1001"},
                                            {"data", "request_energy"},
                                            {"action_type", "askfor"},
                                            {"object_id", "5550001"}}));

    AppRequestDialog choose{"Come and play", {}, "app_non_users", "", "", AppRequestAction::None};
    EXPECT_EQ(choose.parameters(), (Parameters{{"message", "Come and play"}, {"filters", "app_non_users"}}));
}

}  // namespace
