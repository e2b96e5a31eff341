#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include "meta/LobbyScene.h"
#include "meta/LuckyWheelDialog.h"
#include "player/Player.h"
#include "player/WebServiceClient.h"
#include "runtime/app/Random.h"
#include "runtime/display/EnterFrameEvent.h"
#include "shell/Helper.h"
#include "shell/LoadingScene.h"
#include "shell/TitledDialogBg.h"
#include "support/game/DirectorTestSupport.h"
#include "support/runtime/LoopbackPeer.h"
#include "support/runtime/PeerClientOptions.h"
#include "support/runtime/PumpUntil.h"
#include "support/runtime/ShotFolder.h"

namespace bm {
namespace {

using namespace std::chrono_literals;
constexpr double pi = std::numbers::pi;
constexpr const char* spinPath = "/service/player_spin_lucky_wheel";

// [-pi, pi] into [0, 2 pi), as the wheel compares its angles.
double positive(double radians) {
    return radians < 0 ? radians + 2 * pi : radians;
}

void trigger(rt::DisplayObject& target) {
    rt::Event event(rt::Event::TRIGGERED, true);
    target.dispatchEvent(event);
}

// The whole game on the generated art, with the game service at a loopback peer that holds every spin until
// the test ends, so a test hands the dialog its result itself, at the moment it chooses.
class LuckyWheel : public ::testing::Test {
  protected:
    // Small: the logic tests draw every frame they step, and need no picture.
    void SetUp() override { start(320, 180); }

    void start(int width, int height) {
        game = std::make_unique<test::LoadedGame>(
            test::LoadedGame::Setup{.width = width, .height = height, .generatedTree = true});
        ASSERT_TRUE(game->loaded);
        // After the start-up's guard, which resets both.
        Helper::resetForTests(test::peerClientOptions(10s));
        WebServiceClient::setBaseUrlForTests(peer.url("/service/"));
        peer.on("POST", spinPath, test::PeerReply::never());
    }

    AppDirector& director() const { return game->director(); }
    rt::test::HeadlessApp& app() const { return game->app(); }
    Player& player() const { return *Player::singleton(); }
    double now() const { return game->app().clock().runMs(); }
    // A fresh profile waits until 86.4 s of run time; from the next frame on the spin is due.
    void makeSpinDue() { app().clock().skipTo(player().spinWaitingTime() + 1); }

    std::shared_ptr<LuckyWheelDialog> open() {
        director().showLuckyWheelDialog();
        return std::dynamic_pointer_cast<LuckyWheelDialog>(director().currentDialog());
    }
    std::shared_ptr<LuckyWheelDialog> openDue() {
        makeSpinDue();
        auto wheel = open();
        app().steps(10);  // slid in
        return wheel;
    }
    // Steps until the spin ends; false when it has not within `seconds` of game time.
    bool runToEnd(LuckyWheelDialog& wheel, double dt = 1.0 / 30, double seconds = 60) {
        for (int frame = 0; frame * dt < seconds; ++frame) {
            if (!wheel.spinning()) return wheel.endedSpinning();
            app().step(dt);
        }
        return !wheel.spinning() && wheel.endedSpinning();
    }
    void stepSeconds(double seconds, double dt = 1.0 / 30) {
        for (double t = 0; t < seconds - 1e-9; t += dt)
            app().step(dt);
    }

    test::LoopbackPeer peer;
    std::unique_ptr<test::LoadedGame> game;
};

// --- The prize decides where the wheel stops

struct Prize {
    const char* name;
    int gold;
    int hammers;
    double r;
    // Where the table puts the prize, before it is brought into [-pi, pi].
    double destination;
};

// The game loaded once for the whole table; each case spins a dialog of its own, off the stage, and hands it
// its frames directly, so nothing is drawn.
class LuckyWheelStop : public ::testing::TestWithParam<std::tuple<Prize, int>> {
  protected:
    static void SetUpTestSuite() {
        game = std::make_unique<test::LoadedGame>(
            test::LoadedGame::Setup{.width = 320, .height = 180, .generatedTree = true});
    }
    static void TearDownTestSuite() { game.reset(); }
    void SetUp() override {
        ASSERT_TRUE(game->loaded);
        Helper::resetForTests(test::peerClientOptions(10s));
        WebServiceClient::setBaseUrlForTests(peer.url("/service/"));
        peer.on("POST", spinPath, test::PeerReply::never());
        clock().skipTo(Player::singleton()->spinWaitingTime() + 1);
    }
    void TearDown() override {
        if (wheel) wheel->dispose();
        // The held spin fails now, reaching nothing, before the next case spins.
        peer.stop();
        EXPECT_TRUE(test::pumpUntil([] { return Helper::httpClient().inFlight() == 0; }, 10s));
        test::pumpFor(20ms);
        WebServiceClient::resetBaseUrlForTests();
        Helper::resetForTests();
        rt::Random::shared().clearScript();
    }
    static rt::ManualClock& clock() { return game->app().clock(); }
    void frame(double dt) {
        clock().advance(dt * 1000);
        rt::EnterFrameEvent event(dt);
        wheel->dispatchEvent(event);
    }

    static inline std::unique_ptr<test::LoadedGame> game;
    test::LoopbackPeer peer;
    std::shared_ptr<LuckyWheelDialog> wheel;
};

// On every seeking frame after the first the wheel is compared with its destination once it has turned;
// it must stop on the first frame that brings it within 0.02 pi, exactly on the destination.
TEST_P(LuckyWheelStop, ThePrizeSectorStopsUnderThePointer) {
    const auto& [prize, fps] = GetParam();
    const double dt = 1.0 / fps;
    wheel = std::make_shared<LuckyWheelDialog>();
    ASSERT_NE(wheel->spinButton(), nullptr);
    ASSERT_TRUE(wheel->spinButton()->visible());
    trigger(*wheel->spinButton());
    ASSERT_TRUE(wheel->spinning());
    ASSERT_NE(game->director().syncScene(), nullptr);

    for (int i = 0; i < fps; ++i)
        frame(dt);
    rt::Random::shared().script({prize.r});
    wheel->spinSyncCallback(prize.gold, prize.hammers);
    EXPECT_EQ(rt::Random::shared().scriptedLeft(), 0u);
    EXPECT_EQ(wheel->destinationRotation(), prize.destination);

    const double held = rt::DisplayObject::normalizeAngle(prize.destination);
    int seekingFrames = 0;
    for (int i = 0; wheel->spinning() && i < 60 * fps; ++i) {
        const bool comparing = wheel->readyToStop();
        const double turned =
            rt::DisplayObject::normalizeAngle(wheel->wheelRotation() + pi * wheel->spinningVelocity() * dt);
        frame(dt);
        if (!comparing) continue;
        ++seekingFrames;
        const double gap = std::abs(positive(turned) - positive(held));
        if (wheel->spinning()) {
            ASSERT_GT(gap, LuckyWheelDialog::stopTolerance) << "passed by at frame " << i;
        } else {
            EXPECT_LE(gap, LuckyWheelDialog::stopTolerance);
        }
    }
    ASSERT_FALSE(wheel->spinning());
    EXPECT_GT(seekingFrames, 0);
    EXPECT_TRUE(wheel->endedSpinning());
    EXPECT_EQ(wheel->destinationRotation(), held);
    EXPECT_EQ(wheel->wheelRotation(), held);
    ASSERT_NE(wheel->wheel(), nullptr);
    EXPECT_EQ(wheel->wheel()->rotation(), held);
    EXPECT_EQ(wheel->statusText()->text(), "Congratulations!");
    EXPECT_TRUE(wheel->statusText()->visible());
    EXPECT_FALSE(wheel->spinButton()->visible());
    ASSERT_NE(wheel->pointer(), nullptr);
    EXPECT_EQ(wheel->pointer()->color(), LuckyWheelDialog::wonPointerColour);
    EXPECT_EQ(game->director().syncScene(), nullptr);
}

const Prize prizes[] = {
    {"NineGold", 9, 0, 0.9, 0},
    {"OneHammerLow", 0, 1, 0.49, 0.5 * pi},
    {"OneHammerHigh", 0, 1, 0.5, 1.75 * pi},
    {"OneGoldLow", 1, 0, 0.32, 0.25 * pi},
    {"OneGoldMiddle", 1, 0, 0.33, pi},
    {"OneGoldMiddleTop", 1, 0, 0.65, pi},
    {"OneGoldHigh", 1, 0, 0.66, 1.5 * pi},
    {"TwoHammers", 0, 2, 0.1, 1.25 * pi},
    {"ThreeGold", 3, 0, 0.1, 0.75 * pi},
    // A hammer is tested before the gold: the hammer sectors.
    {"GoldAndHammerLow", 1, 1, 0.2, 0.5 * pi},
    {"GoldAndHammerHigh", 1, 1, 0.7, 1.75 * pi},
    {"UnknownPrize", 5, 0, 0.5, 0},
};

INSTANTIATE_TEST_SUITE_P(Prizes, LuckyWheelStop,
                         ::testing::Combine(::testing::ValuesIn(prizes), ::testing::Values(30, 60)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "At" +
                                    std::to_string(std::get<1>(info.param)) + "Fps";
                         });

// --- When stopping begins

TEST_F(LuckyWheel, AReplyBeforeFullSpeedWaitsForItThenStopsOnce) {
    auto wheel = openDue();
    trigger(*wheel->spinButton());
    EXPECT_EQ(wheel->spinningVelocity(), LuckyWheelDialog::startVelocity);
    stepSeconds(1);
    wheel->spinSyncCallback(3, 0);
    EXPECT_FALSE(wheel->stopping());
    while (wheel->spinningVelocity() < LuckyWheelDialog::topVelocity) {
        EXPECT_FALSE(wheel->stopping());
        app().step();
    }
    // 0.2 to 3 at 0.6 a second: about 4.7 s.
    EXPECT_TRUE(wheel->stopping());
    // A second result changes nothing.
    wheel->spinSyncCallback(9, 0);
    EXPECT_EQ(wheel->earnedGold(), 3);
    EXPECT_EQ(wheel->destinationRotation(), 0.75 * pi);
    app().step();
    EXPECT_LT(wheel->spinningVelocity(), LuckyWheelDialog::topVelocity);
    ASSERT_TRUE(runToEnd(*wheel));
    EXPECT_EQ(wheel->wheelRotation(), 0.75 * pi);
}

TEST_F(LuckyWheel, AReplyAfterFullSpeedBeginsStoppingAtOnce) {
    auto wheel = openDue();
    trigger(*wheel->spinButton());
    stepSeconds(8);
    // A late reply keeps the wheel at full speed until it arrives.
    EXPECT_EQ(wheel->spinningVelocity(), LuckyWheelDialog::topVelocity);
    EXPECT_FALSE(wheel->stopping());
    wheel->spinSyncCallback(0, 2);
    EXPECT_TRUE(wheel->stopping());
    // Slowing: 3 to 0.5 at 0.8 a second.
    stepSeconds(1);
    EXPECT_NEAR(wheel->spinningVelocity(), 2.2, 1e-6);
    ASSERT_TRUE(runToEnd(*wheel));
    EXPECT_EQ(wheel->wheelRotation(), -0.75 * pi);
}

TEST_F(LuckyWheel, AFailureKeepsAcceleratingThenStopsAtOnceOnConnectionLost) {
    auto wheel = openDue();
    const double waiting = player().spinWaitingTime();
    trigger(*wheel->spinButton());
    stepSeconds(2);
    wheel->spinSyncCallback(0, 0);
    EXPECT_EQ(wheel->earnedGold(), -1);
    EXPECT_EQ(wheel->earnedHammer(), -1);
    EXPECT_TRUE(wheel->spinning());
    double velocity = wheel->spinningVelocity();
    while (wheel->spinning()) {
        ASSERT_LT(velocity, LuckyWheelDialog::topVelocity);
        app().step();
        if (wheel->spinning()) {
            EXPECT_GT(wheel->spinningVelocity(), velocity);
        }
        velocity = wheel->spinningVelocity();
    }
    EXPECT_EQ(velocity, LuckyWheelDialog::topVelocity);
    EXPECT_FALSE(wheel->stopping());
    EXPECT_TRUE(wheel->endedSpinning());
    EXPECT_EQ(wheel->wheelRotation(), pi);
    EXPECT_EQ(wheel->statusText()->text(), "Connection Lost");
    EXPECT_EQ(wheel->pointer()->color(), LuckyWheelDialog::spinningPointerColour);
    EXPECT_EQ(director().syncScene(), nullptr);
    EXPECT_EQ(player().spinWaitingTime(), waiting);

    // Ended persists, although the spin is due.
    stepSeconds(3);
    EXPECT_EQ(wheel->statusText()->text(), "Connection Lost");
    EXPECT_TRUE(wheel->statusText()->visible());
    EXPECT_FALSE(wheel->spinButton()->visible());
    EXPECT_EQ(wheel->wheelRotation(), pi);
}

// --- Failures the service gives, through the player

struct Failure {
    const char* name;
    // Sets up the service before the spin.
    void (*setUp)(test::LoopbackPeer&);
    // The player keeps the waiting time (a prize of nothing still counts as the day's spin there).
    bool waitingKept = true;
};

class LuckyWheelFailure : public LuckyWheel, public ::testing::WithParamInterface<Failure> {};

TEST_P(LuckyWheelFailure, EndsOnConnectionLostAndOffersTheSpinAgain) {
    GetParam().setUp(peer);
    auto wheel = openDue();
    const double waiting = player().spinWaitingTime();
    trigger(*wheel->spinButton());
    ASSERT_TRUE(test::stepUntil(app(), [&] { return wheel->endedSpinning(); }));
    EXPECT_EQ(wheel->earnedGold(), -1);
    EXPECT_EQ(wheel->wheelRotation(), pi);
    EXPECT_EQ(wheel->statusText()->text(), "Connection Lost");
    EXPECT_EQ(director().syncScene(), nullptr);
    if (!GetParam().waitingKept) return;
    EXPECT_EQ(player().spinWaitingTime(), waiting);

    auto again = open();
    EXPECT_TRUE(again->spinButton()->visible());
    EXPECT_FALSE(again->statusText()->visible());
}

INSTANTIATE_TEST_SUITE_P(
    Replies, LuckyWheelFailure,
    ::testing::Values(
        // No service address at all (the offline player): the service's failure.
        Failure{"Offline", [](test::LoopbackPeer&) { WebServiceClient::resetBaseUrlForTests(); }},
        // A reply that never comes runs into the transport's time-out.
        Failure{"HeldPastTheTimeOut",
                [](test::LoopbackPeer&) { Helper::resetForTests(test::peerClientOptions(300ms)); }},
        Failure{"Refused",
                [](test::LoopbackPeer& peer) {
                    peer.on("POST", spinPath, test::PeerReply::respond(200, R"({"mt":"er","ec":"1"})"));
                }},
        // A prize of nothing counts as failed.
        Failure{"NoPrize",
                [](test::LoopbackPeer& peer) {
                    peer.on("POST", spinPath,
                            test::PeerReply::respond(200, R"({"mt":"pslw","eg":0,"eh":0})"));
                },
                false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Waiting, Ready and Ended

TEST_F(LuckyWheel, TheFirstFrameIsAlreadyRight) {
    // A fresh profile waits 86.4 s from the start of the run.
    ASSERT_GT(player().spinWaitingTime(), now());
    auto waiting = std::make_shared<LuckyWheelDialog>();
    EXPECT_TRUE(waiting->statusText()->visible());
    EXPECT_FALSE(waiting->spinButton()->visible());
    EXPECT_EQ(waiting->statusText()->text(),
              LuckyWheelDialog::countdownText((player().spinWaitingTime() - now()) / 1000));
    EXPECT_EQ(waiting->wheelRotation(), 0);
    EXPECT_EQ(waiting->pointer()->color(), LuckyWheelDialog::spinningPointerColour);

    app().clock().skipTo(player().spinWaitingTime() + 1);
    auto ready = std::make_shared<LuckyWheelDialog>();
    EXPECT_FALSE(ready->statusText()->visible());
    EXPECT_TRUE(ready->spinButton()->visible());
    EXPECT_EQ(ready->spinButton()->buttonText()->text(), "Spin!");
    auto bg = std::dynamic_pointer_cast<TitledDialogBg>(ready->bg());
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->titleLabel()->text(), "Daily Lucky Wheel");
}

TEST_F(LuckyWheel, TheCountdownShowsHoursMinutesAndSecondsOfTwoDigits) {
    EXPECT_EQ(LuckyWheelDialog::countdownText(86398.5), "23:59:58");
    EXPECT_EQ(LuckyWheelDialog::countdownText(3661), "01:01:01");
    EXPECT_EQ(LuckyWheelDialog::countdownText(59.99), "00:00:59");
    EXPECT_EQ(LuckyWheelDialog::countdownText(0), "00:00:00");
}

// After a won spin the next one is due a day later: reopened two seconds on, the dialog counts 23:59:58;
// opened ten seconds before it is due it counts down to 00:00:00 and then offers Spin by itself.
TEST_F(LuckyWheel, AWonSpinCountsDownToTheNextDay) {
    peer.on("POST", spinPath, test::PeerReply::respond(200, R"({"mt":"pslw","eg":0,"eh":2})"));
    auto wheel = openDue();
    trigger(*wheel->spinButton());
    // The reply comes in without a frame passing: the day is counted from this instant.
    const double replied = now();
    ASSERT_TRUE(test::pumpUntil([&] { return wheel->earnedHammer() == 2; }, 10s));
    const double due = player().spinWaitingTime();
    EXPECT_EQ(due, replied + 86'400'000);

    app().clock().skipTo(replied + 2000);
    auto reopened = open();
    EXPECT_EQ(reopened->statusText()->text(), "23:59:58");
    EXPECT_TRUE(reopened->statusText()->visible());
    EXPECT_FALSE(reopened->spinButton()->visible());

    app().clock().skipTo(due - 10'000);
    auto late = open();
    EXPECT_EQ(late->statusText()->text(), "00:00:10");
    std::vector<std::string> shown;
    for (int frame = 0; frame < 12 * 30 && !late->spinButton()->visible(); ++frame) {
        app().step();
        const std::string& text = late->statusText()->text();
        if (late->statusText()->visible() && (shown.empty() || shown.back() != text)) shown.push_back(text);
    }
    std::vector<std::string> expected;
    for (int second = 9; second >= 0; --second)
        expected.push_back("00:00:0" + std::to_string(second));
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(late->spinButton()->visible());
    EXPECT_FALSE(late->statusText()->visible());
}

TEST_F(LuckyWheel, CongratulationsStaysForTheRestOfTheDialogsLife) {
    auto wheel = openDue();
    trigger(*wheel->spinButton());
    wheel->spinSyncCallback(9, 0);
    ASSERT_TRUE(runToEnd(*wheel));
    stepSeconds(5);
    EXPECT_EQ(wheel->statusText()->text(), "Congratulations!");
    EXPECT_FALSE(wheel->spinButton()->visible());
    EXPECT_EQ(wheel->wheelRotation(), 0);
}

// --- Leaving mid-spin

// The back key dismisses the dialog under the sync screen; the screen goes with it, and the reply that comes
// later still credits the prize to the player without reaching the dialog.
TEST_F(LuckyWheel, ABackKeyDismissalMidSpinTakesTheSyncScreenAlong) {
    // The delay leaves room for the 45 drawn frames below on a busy machine.
    peer.on("POST", spinPath, test::PeerReply::respond(200, R"({"mt":"pslw","eg":3,"eh":0})").after(5000ms));
    director().gotoLobbyScene();
    auto wheel = openDue();
    const int gold = player().gold();
    trigger(*wheel->spinButton());
    app().steps(30);
    ASSERT_NE(director().syncScene(), nullptr);

    ASSERT_TRUE(director().handleBackButton());
    app().steps(15);
    EXPECT_TRUE(wheel->isDisposed());
    EXPECT_EQ(director().currentDialog(), nullptr);
    EXPECT_EQ(director().syncScene(), nullptr);

    ASSERT_TRUE(test::pumpUntil([&] { return player().gold() == gold + 3; }, 20s));
    EXPECT_EQ(wheel->earnedGold(), 0);
    EXPECT_EQ(director().syncScene(), nullptr);
    // Nothing holds the dialog any more.
    std::weak_ptr<LuckyWheelDialog> gone = wheel;
    wheel.reset();
    EXPECT_TRUE(gone.expired());
}

TEST_F(LuckyWheel, ASyncScreenRaisedByAnotherFlowStaysWhenTheWheelEnds) {
    auto wheel = openDue();
    director().showSyncScene();
    const auto other = director().syncScene();
    trigger(*wheel->spinButton());
    wheel->spinSyncCallback(3, 0);
    ASSERT_TRUE(runToEnd(*wheel));
    EXPECT_EQ(director().syncScene(), other);
}

// --- Long frames

// At 10 frames a second the seeking wheel moves 0.05 pi a frame and can step over the whole stopping window
// of the destination; it stops on the destination all the same.
TEST_F(LuckyWheel, ALongFrameThatCarriesTheWheelPastItsDestinationStillStops) {
    auto wheel = openDue();
    trigger(*wheel->spinButton());
    wheel->spinSyncCallback(9, 0);
    ASSERT_TRUE(runToEnd(*wheel, 0.1, 30));
    EXPECT_EQ(wheel->wheelRotation(), 0);
    EXPECT_EQ(wheel->statusText()->text(), "Congratulations!");
}

// --- Pictures

struct ShotSize {
    int width;
    int height;
};

class LuckyWheelShot : public LuckyWheel, public ::testing::WithParamInterface<ShotSize> {
  protected:
    void SetUp() override { start(GetParam().width, GetParam().height); }

    std::string name(const char* state) const {
        return std::string("lucky-wheel-") + state + "-" + std::to_string(GetParam().width) + "x" +
               std::to_string(GetParam().height) + ".png";
    }
    // The picture under the pointer's middle, red or green by the tint.
    std::uint32_t pointerPixel(const LuckyWheelDialog& wheel) const {
        const rt::Rectangle r = wheel.pointer()->getBounds(nullptr);
        const auto shot = app().capture();
        return shot ? shot->rgbAt(static_cast<int>(r.x + r.width / 2), static_cast<int>(r.y + r.height * 0.3))
                    : 0;
    }
    static int red(std::uint32_t rgb) { return static_cast<int>(rgb >> 16 & 0xFF); }
    static int green(std::uint32_t rgb) { return static_cast<int>(rgb >> 8 & 0xFF); }

    test::ShotFolder shots;
};

// Waiting, Ready, mid-spin and Congratulations, each saved for a person to look at. Spin is pressed with a
// real tap where it is drawn.
TEST_P(LuckyWheelShot, TheStatesAsThePlayerSeesThem) {
    auto wheel = open();
    ASSERT_NE(wheel, nullptr);
    app().steps(10);
    EXPECT_TRUE(wheel->statusText()->visible());
    EXPECT_TRUE(app().saveScreenshot(shots.file(name("waiting"))));

    makeSpinDue();
    app().step();
    ASSERT_TRUE(wheel->spinButton()->visible());
    EXPECT_TRUE(app().saveScreenshot(shots.file(name("ready"))));

    const rt::Rectangle button = wheel->spinButton()->getBounds(nullptr);
    const auto x = static_cast<float>(button.x + button.width / 2);
    const auto y = static_cast<float>(button.y + button.height / 2);
    ASSERT_GT(x, 0);
    ASSERT_LT(x, GetParam().width);
    ASSERT_LT(y, GetParam().height);
    app().pointer(0, rt::PointerPhase::Began, x, y);
    app().pointer(0, rt::PointerPhase::Ended, x, y);
    app().steps(2);
    ASSERT_TRUE(wheel->spinning());
    stepSeconds(2);
    wheel->spinSyncCallback(0, 2);
    EXPECT_GT(red(pointerPixel(*wheel)), green(pointerPixel(*wheel)) + 40);
    EXPECT_TRUE(app().saveScreenshot(shots.file(name("spinning"))));

    ASSERT_TRUE(runToEnd(*wheel));
    app().step();
    EXPECT_GT(green(pointerPixel(*wheel)), red(pointerPixel(*wheel)) + 40);
    EXPECT_TRUE(app().saveScreenshot(shots.file(name("congratulations"))));
}

INSTANTIATE_TEST_SUITE_P(Screens, LuckyWheelShot, ::testing::Values(ShotSize{1280, 720}, ShotSize{600, 1024}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

class LuckyWheelCapture : public LuckyWheel {
  protected:
    void SetUp() override { start(1280, 720); }
};

// A whole spin against the service answering three gold, every tenth frame kept: the wheel ends on the
// three-gold sector and the player has the gold.
TEST_F(LuckyWheelCapture, AWholeSpinAgainstTheServiceEndsOnItsPrize) {
    peer.on("POST", spinPath, test::PeerReply::respond(200, R"({"mt":"pslw","eg":3,"eh":0})"));
    auto wheel = openDue();
    const int gold = player().gold();
    trigger(*wheel->spinButton());
    const test::ShotFolder shots;
    int frame = 0;
    const auto step = [&] {
        if (frame % 10 == 0) {
            char file[64];
            std::snprintf(file, sizeof file, "lucky-wheel-capture-%04d.png", frame);
            EXPECT_TRUE(app().saveScreenshot(shots.file(file)));
        }
        ++frame;
        app().step();
    };
    while (frame < 30)
        step();
    // The reply is waited for in real time, without frames: on a busy machine it may come late, not never.
    ASSERT_TRUE(test::pumpUntil([&] { return wheel->earnedGold() != 0; }, 10s));
    while (!wheel->endedSpinning() && frame < 30 * 30)
        step();
    ASSERT_TRUE(wheel->endedSpinning());
    EXPECT_TRUE(app().saveScreenshot(shots.file("lucky-wheel-capture-end.png")));
    EXPECT_EQ(wheel->wheelRotation(), 0.75 * pi);
    EXPECT_EQ(wheel->earnedGold(), 3);
    EXPECT_EQ(player().gold(), gold + 3);
    EXPECT_EQ(director().syncScene(), nullptr);
    // About 4.7 s up to speed, 3.1 s slowing and at most one more turn at a quarter turn a second.
    EXPECT_GT(frame, 7 * 30);
    EXPECT_LT(frame, 13 * 30);
}

}  // namespace
}  // namespace bm
