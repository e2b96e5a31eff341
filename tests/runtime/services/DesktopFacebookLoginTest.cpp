#include "Recorder.h"
#include "runtime/services/DesktopFacebook.h"
#include "support/runtime/LogCapture.h"
#include "support/runtime/PumpUntil.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

using namespace std::chrono_literals;
using bm::test::LogCapture;
using bm::test::pumpFor;
using bm::test::pumpUntil;
using bm::test::Recorder;
using rt::FacebookLoginResult;
using rt::FacebookLoginStatus;
using rt::FacebookSession;

constexpr auto patience = 5s;
const std::vector<std::string> readPermissions{"public_profile", "user_friends"};

rt::DesktopFacebookOptions configured() {
    rt::DesktopFacebookOptions options;
    options.graphBaseUrl = "https://graph.example.com";
    return options;
}

class DesktopFacebookLoginTest : public ::testing::Test {
  protected:
    bool pumpUntilAnswered(const Recorder<FacebookLoginResult>& answers, std::size_t count = 1) {
        return pumpUntil([&] { return answers.count() >= count; }, patience, queue);
    }

    rt::CompletionQueue queue;
};

TEST_F(DesktopFacebookLoginTest, WithoutAFacebookAppTheLoginFailsLaterAndNoSessionOpens) {
    for (const char* graph : {"", "https://graph.example.com"}) {
        SCOPED_TRACE(graph);
        rt::DesktopFacebookOptions options;
        options.graphBaseUrl = graph;
        rt::DesktopFacebook facebook(options, queue);
        facebook.init("1234");
        Recorder<FacebookLoginResult> answers;
        facebook.login(readPermissions, answers.handler());
        EXPECT_FALSE(answers.any()) << "answered from inside the call";
        ASSERT_TRUE(pumpUntilAnswered(answers));
        EXPECT_EQ(answers.last().status, FacebookLoginStatus::Failed);
        EXPECT_FALSE(answers.last().error.empty());
        EXPECT_FALSE(facebook.isSessionOpen());
        EXPECT_EQ(facebook.accessToken(), "");
    }
}

TEST_F(DesktopFacebookLoginTest, LoginWithoutAnAppIdFailsWithoutAskingTheUser) {
    rt::DesktopFacebook facebook(configured(), queue);
    int asked = 0;
    facebook.setLoginResponder([&](const auto&) {
        ++asked;
        return FacebookLoginResult::success({"token", "1"});
    });
    facebook.init("");
    Recorder<FacebookLoginResult> answers;
    facebook.login(readPermissions, answers.handler());
    ASSERT_TRUE(pumpUntilAnswered(answers));
    EXPECT_EQ(answers.last().status, FacebookLoginStatus::Failed);
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(facebook.isSessionOpen());
}

TEST_F(DesktopFacebookLoginTest, ScriptedSuccessOpensTheSessionWhenItIsDelivered) {
    rt::DesktopFacebook facebook(configured(), queue);
    facebook.init("1234");
    std::vector<std::string> asked;
    facebook.setLoginResponder([&](const std::vector<std::string>& permissions) {
        asked = permissions;
        return FacebookLoginResult::success({"EAAB-token", "100004567"});
    });
    Recorder<FacebookLoginResult> answers;
    facebook.login(readPermissions, answers.handler());
    EXPECT_EQ(asked, readPermissions);
    EXPECT_FALSE(facebook.isSessionOpen()) << "open before the answer arrived";

    ASSERT_TRUE(pumpUntilAnswered(answers));
    ASSERT_EQ(answers.count(), 1u);
    EXPECT_EQ(answers.last().status, FacebookLoginStatus::Success);
    EXPECT_EQ(answers.last().session, (FacebookSession{"EAAB-token", "100004567"}));
    EXPECT_TRUE(facebook.isSessionOpen());
    EXPECT_EQ(facebook.accessToken(), "EAAB-token");
    EXPECT_EQ(facebook.userId(), "100004567");

    facebook.logout();
    EXPECT_FALSE(facebook.isSessionOpen());
    EXPECT_EQ(facebook.accessToken(), "");
    EXPECT_EQ(facebook.userId(), "");
}

TEST_F(DesktopFacebookLoginTest, CancelledAndFailedAnswersLeaveTheSessionClosed) {
    for (const auto& scripted :
         {FacebookLoginResult::cancelled(), FacebookLoginResult::failed("no network")}) {
        rt::DesktopFacebook facebook(configured(), queue);
        facebook.init("1234");
        facebook.setLoginResponder([&](const auto&) { return scripted; });
        Recorder<FacebookLoginResult> answers;
        facebook.login(readPermissions, answers.handler());
        ASSERT_TRUE(pumpUntilAnswered(answers));
        EXPECT_EQ(answers.last().status, scripted.status);
        EXPECT_EQ(answers.last().error, scripted.error);
        EXPECT_FALSE(facebook.isSessionOpen());
    }
}

TEST_F(DesktopFacebookLoginTest, SuccessWithAnUnusableUserIdOrTokenIsRefused) {
    const FacebookSession unusable[] = {
        {"token", "12a4"},
        {"token", ""},
        {"token", "-12"},
        {"token", "1 2"},
        {"", "1234"},
        {"tok en", "1234"},
        {"token\r\nX-Evil: 1", "1234"},
    };
    for (const auto& session : unusable) {
        SCOPED_TRACE(session.userId + "|" + session.accessToken);
        LogCapture logs;
        rt::DesktopFacebook facebook(configured(), queue);
        facebook.init("1234");
        facebook.setLoginResponder([&](const auto&) { return FacebookLoginResult::success(session); });
        Recorder<FacebookLoginResult> answers;
        facebook.login(readPermissions, answers.handler());
        ASSERT_TRUE(pumpUntilAnswered(answers));
        EXPECT_EQ(answers.last().status, FacebookLoginStatus::Failed);
        EXPECT_FALSE(facebook.isSessionOpen());
        EXPECT_TRUE(logs.contains("unusable user id or token"));
    }
}

TEST_F(DesktopFacebookLoginTest, KeptSessionIsOpenFromTheStartAndLogsInWithoutAskingTheUser) {
    auto options = configured();
    options.cachedSession = FacebookSession{"kept-token", "42"};
    rt::DesktopFacebook facebook(options, queue);
    facebook.init("1234");
    EXPECT_TRUE(facebook.isSessionOpen());
    int asked = 0;
    facebook.setLoginResponder([&](const auto&) {
        ++asked;
        return FacebookLoginResult::cancelled();
    });
    Recorder<FacebookLoginResult> answers;
    facebook.login(readPermissions, answers.handler());
    EXPECT_FALSE(answers.any());
    ASSERT_TRUE(pumpUntilAnswered(answers));
    EXPECT_EQ(answers.last().status, FacebookLoginStatus::Success);
    EXPECT_EQ(answers.last().session, (FacebookSession{"kept-token", "42"}));
    EXPECT_EQ(asked, 0);
}

TEST_F(DesktopFacebookLoginTest, KeptSessionWithAnUnusableUserIdStartsLoggedOut) {
    LogCapture logs;
    auto options = configured();
    options.cachedSession = FacebookSession{"kept-token", "me"};
    rt::DesktopFacebook facebook(options, queue);
    EXPECT_FALSE(facebook.isSessionOpen());
    EXPECT_TRUE(logs.contains("kept session is unusable"));
}

TEST_F(DesktopFacebookLoginTest, LogoutWhileALoginWaitsAnswersItCancelled) {
    rt::DesktopFacebook facebook(configured(), queue);
    facebook.init("1234");
    facebook.setLoginResponder([](const auto&) { return FacebookLoginResult::success({"token", "7"}); });
    Recorder<FacebookLoginResult> answers;
    facebook.login(readPermissions, answers.handler());
    facebook.logout();
    ASSERT_TRUE(pumpUntilAnswered(answers));
    pumpFor(20ms, queue);
    ASSERT_EQ(answers.count(), 1u);
    EXPECT_EQ(answers.last().status, FacebookLoginStatus::Cancelled);
    EXPECT_FALSE(facebook.isSessionOpen());
}

TEST_F(DesktopFacebookLoginTest, LogoutFromInsideTheResponderAnswersTheLoginCancelled) {
    rt::DesktopFacebook facebook(configured(), queue);
    facebook.init("1234");
    facebook.setLoginResponder([&](const auto&) {
        facebook.logout();
        return FacebookLoginResult::success({"token", "7"});
    });
    Recorder<FacebookLoginResult> answers;
    facebook.login(readPermissions, answers.handler());
    ASSERT_TRUE(pumpUntilAnswered(answers));
    EXPECT_EQ(answers.last().status, FacebookLoginStatus::Cancelled);
    EXPECT_FALSE(facebook.isSessionOpen());
}

TEST_F(DesktopFacebookLoginTest, SecondLoginWhileOneWaitsFailsAndTheFirstStillCompletes) {
    rt::DesktopFacebook facebook(configured(), queue);
    facebook.init("1234");
    int asked = 0;
    facebook.setLoginResponder([&](const auto&) {
        ++asked;
        return FacebookLoginResult::success({"token", "7"});
    });
    Recorder<FacebookLoginResult> first;
    Recorder<FacebookLoginResult> second;
    facebook.login(readPermissions, first.handler());
    facebook.login(readPermissions, second.handler());
    ASSERT_TRUE(pumpUntil([&] { return first.any() && second.any(); }, patience, queue));
    EXPECT_EQ(first.last().status, FacebookLoginStatus::Success);
    EXPECT_EQ(second.last().status, FacebookLoginStatus::Failed);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(facebook.isSessionOpen());

    // Once the first is answered, logging in again works (and uses the open session).
    Recorder<FacebookLoginResult> third;
    facebook.login(readPermissions, third.handler());
    ASSERT_TRUE(pumpUntilAnswered(third));
    EXPECT_EQ(third.last().status, FacebookLoginStatus::Success);
}

// A stand-in login screen that answers by trying again.
TEST_F(DesktopFacebookLoginTest, LoginStartedByTheResponderIsToldOneIsInProgressAndBothAreAnswered) {
    rt::DesktopFacebook facebook(configured(), queue);
    facebook.init("1234");
    Recorder<FacebookLoginResult> outer;
    Recorder<FacebookLoginResult> inner;
    bool first = true;
    facebook.setLoginResponder([&](const auto&) {
        if (std::exchange(first, false)) facebook.login(readPermissions, inner.handler());
        return FacebookLoginResult::cancelled();
    });
    facebook.login(readPermissions, outer.handler());
    ASSERT_TRUE(pumpUntil([&] { return outer.any() && inner.any(); }, patience, queue));
    pumpFor(20ms, queue);
    ASSERT_EQ(outer.count(), 1u);
    ASSERT_EQ(inner.count(), 1u);
    EXPECT_EQ(outer.last().status, FacebookLoginStatus::Cancelled);
    EXPECT_EQ(inner.last().status, FacebookLoginStatus::Failed);
    EXPECT_EQ(inner.last().error, "a login is already in progress");
}

TEST_F(DesktopFacebookLoginTest, HandlerMayDestroyTheServiceAndADestroyedServiceNeverAnswers) {
    auto facebook = std::make_unique<rt::DesktopFacebook>(configured(), queue);
    facebook->init("1234");
    facebook->setLoginResponder([](const auto&) { return FacebookLoginResult::success({"token", "7"}); });
    int calls = 0;
    facebook->login(readPermissions, [&](const FacebookLoginResult&) {
        ++calls;
        facebook.reset();
    });
    ASSERT_TRUE(pumpUntil([&] { return calls > 0; }, patience, queue));

    auto doomed = std::make_unique<rt::DesktopFacebook>(configured(), queue);
    doomed->init("1234");
    Recorder<FacebookLoginResult> answers;
    doomed->login(readPermissions, answers.handler());
    doomed.reset();
    pumpFor(50ms, queue);
    EXPECT_FALSE(answers.any());
    EXPECT_EQ(calls, 1);
}

TEST(FacebookUserIdTest, OnlyDecimalDigitsWithinABoundAreUserIds) {
    EXPECT_TRUE(rt::FacebookService::isUserId("0"));
    EXPECT_TRUE(rt::FacebookService::isUserId("100004567891234"));
    EXPECT_FALSE(rt::FacebookService::isUserId(""));
    EXPECT_FALSE(rt::FacebookService::isUserId("12a"));
    EXPECT_FALSE(rt::FacebookService::isUserId("12/../me"));
    EXPECT_FALSE(rt::FacebookService::isUserId("+12"));
    EXPECT_FALSE(rt::FacebookService::isUserId("\xD9\xA1"));  // an Arabic-Indic digit
    EXPECT_FALSE(rt::FacebookService::isUserId(std::string(33, '1')));
}

}  // namespace
