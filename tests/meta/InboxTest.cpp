/*
 * Drives the inbox dialog through the running game and checks three things against each other: the
 * rows on screen, the requests the player still holds and the calls that reached the scripted
 * peer. A test scripts its replies, logs in, opens the inbox and presses row buttons, then steps
 * the game until the sync screen is down or no HTTP call is in flight. Rows and requests are
 * separate state: a row can go while its requests stay with the player. Replies have to be
 * registered before the action that calls for them.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "meta/FbRequestSlot.h"
#include "meta/InboxDialog.h"
#include "meta/LobbyScene.h"
#include "player/Player.h"
#include "runtime/services/DesktopFacebook.h"
#include "shell/Helper.h"
#include "support/game/DirectorTestSupport.h"
#include "support/game/ScriptedLogin.h"
#include "support/runtime/ShotFolder.h"

namespace bm::test {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

// One entry of the service's request list. Kind 1 is a gift of energy and kind 2 an ask for one;
// the inbox makes no rows from other kinds.
json request(int kind, const std::string& uid) {
    return {{"rt", kind}, {"uid", uid}};
}

// A row reduced to plain values, so whole lists can be compared in one expectation, order of rows
// and senders included.
struct Row {
    int kind;
    std::vector<std::string> uids;
    bool operator==(const Row&) const = default;
};

// Found by GoogleTest through the argument's namespace; without it a failed comparison would print
// the raw bytes of a Row.
void PrintTo(const Row& row, std::ostream* os) {
    *os << row.kind << ":";
    for (const auto& uid : row.uids)
        *os << " " << uid;
}

// The whole game on the real platform layer, logged in through a scripted Facebook app as Ayla ("1001")
// with friends Bo ("2001") and Cy ("2002"); one loopback HTTPS peer is the Graph host and the game web
// service, which lists the requests the test gives.
class Inbox : public ::testing::Test, protected ScriptedLogin {
  protected:
    // The 2 s is shorter than the 3 s for which the heldPastTheTimeOut case keeps its answer back.
    Inbox() : ScriptedLogin(2s) {
        // Ignore and reply calls succeed by default; accept_energies has no default here, so a
        // test that accepts must script it.
        peer.on("POST", "/service/ignore_fb_requests", jsonReply({{"mt", "ifbrqs"}}));
        peer.on("POST", "/service/reply_fb_requests", jsonReply({{"mt", "rfbrqs"}}));
    }

    // Logs in with these pending requests and the promotion (level, code); ends on the map.
    void loginWith(const json& requests, int promoLevel = -1, int width = 1280, int height = 720) {
        // Both replies are in place before the launch, because the login asks for them without
        // further action by the test.
        peer.on("POST", "/service/login_facebook", acceptedLogin(promoLevel, "MOSS42"));
        peer.on("POST", "/service/get_fb_requests", jsonReply({{"mt", "gfbrqs"}, {"fbrqs", requests}}));
        launch(width, height);
        director().loginFacebook();
        // The end of the login alone does not show that the request list has arrived, so the wait
        // also covers calls still in flight.
        ASSERT_TRUE(stepUntil(game->app, [&] {
            return !director().loggingFacebook() && Helper::httpClient().inFlight() == 0;
        }));
        ASSERT_TRUE(player().loggedInSuccess());
        ASSERT_NE(dynamic_cast<LobbyScene*>(director().currentScene().get()), nullptr);
    }

    // The game up on its start menu, never logged in.
    void launch(int width = 1280, int height = 720) { ScriptedLogin::launch(width, height, "energy-object"); }

    // Valid only after launch or loginWith, which create the game.
    AppDirector& director() const { return *game->director(); }
    Player& player() const { return *Player::singleton(); }

    // Returns a value, so it cannot use ASSERT; on failure it may return null, and a caller has to
    // assert on the result before using it. The 20 steps, about 0.67 s, let the dialog finish
    // opening.
    std::shared_ptr<InboxDialog> openInbox() {
        director().showInboxDialog();
        auto inbox = std::dynamic_pointer_cast<InboxDialog>(director().currentDialog());
        EXPECT_NE(inbox, nullptr);
        game->app.steps(20);
        return inbox;
    }

    // Lists the rows from top to bottom, each with its senders in the order they were added.
    static std::vector<Row> rowsOf(const InboxDialog& inbox) {
        std::vector<Row> rows;
        for (const auto& slot : inbox.requestSlots())
            rows.push_back({slot->kind(), slot->uids()});
        return rows;
    }
    // Reads the player's own list, which outlives the dialog and can differ from the rows shown.
    std::vector<FbRequest> pending() const {
        std::vector<FbRequest> list;
        for (int i = 0; i < player().getNumberOfFbRequests(); ++i)
            list.push_back(*player().getFbRequestAtIndex(i));
        return list;
    }
    // Keeps the order of arrival, which the tests use to check that senders are answered in turn.
    std::vector<PeerRequest> callsTo(const std::string& endpoint) const {
        std::vector<PeerRequest> found;
        for (PeerRequest& r : peer.requests())
            if (r.path == "/service/" + endpoint) found.push_back(std::move(r));
        return found;
    }
    // Passes on the result of stepUntil, so a caller can assert that the calls really ended before
    // it looks at the peer's log.
    bool settle() {
        return stepUntil(game->app, [] { return Helper::httpClient().inFlight() == 0; });
    }
    // Sends the event straight to the button, with no pointer and no hit test, so a press works
    // even where another element covers the row.
    static void trigger(const std::shared_ptr<UIButton>& button) {
        ASSERT_NE(button, nullptr);
        rt::Event event(rt::Event::TRIGGERED, true);
        button->dispatchEvent(event);
    }
};

// --- Building the rows.

struct GroupingCase {
    const char* name;
    json requests;
    std::vector<Row> rows;
};

// Inbox already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class InboxGrouping : public Inbox, public ::testing::WithParamInterface<GroupingCase> {};

// A row holds at most five senders of one kind. In the interleaved case the gifts a, c, d, e and f
// fill a row, h is left for a partial one, and the asks b and g come last although b arrived
// second.
TEST_P(InboxGrouping, FullRowsInTheOrderTheyFilledThenThePartialGiftThenThePartialAsk) {
    loginWith(GetParam().requests);
    auto inbox = openInbox();
    ASSERT_NE(inbox, nullptr);
    EXPECT_EQ(rowsOf(*inbox), GetParam().rows);
}

// Twelve gifts make rows of 5, 5 and 2, and show that full rows keep the order in which they
// filled.
json twelveGifts() {
    json list = json::array();
    for (int i = 0; i < 12; ++i)
        list.push_back(request(1, "g" + std::to_string(i)));
    return list;
}

// A sender who asks twice takes two places in the row, and a list with only unknown kinds left
// over adds nothing, not even an empty row.
INSTANTIATE_TEST_SUITE_P(
    Inbox, InboxGrouping,
    ::testing::Values(
        GroupingCase{"interleaved",
                     {request(1, "a"), request(2, "b"), request(1, "c"), request(1, "d"), request(1, "e"),
                      request(1, "f"), request(2, "g"), request(1, "h")},
                     {{1, {"a", "c", "d", "e", "f"}}, {1, {"h"}}, {2, {"b", "g"}}}},
        GroupingCase{
            "twelveGifts",
            twelveGifts(),
            {{1, {"g0", "g1", "g2", "g3", "g4"}}, {1, {"g5", "g6", "g7", "g8", "g9"}}, {1, {"g10", "g11"}}}},
        GroupingCase{
            "duplicateCountsTwice", {request(2, "2001"), request(2, "2001")}, {{2, {"2001", "2001"}}}},
        GroupingCase{"otherKindsIgnored", {request(3, "x"), request(1, "y"), request(7, "z")}, {{1, {"y"}}}},
        GroupingCase{"none", json::array(), {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The login is needed for the names: Bo and Cy come from the friend list and Ayla from the
// player's own account. An unknown uid has an empty name, which is why that text begins with a
// space.
TEST_F(Inbox, DescriptionsNameTheFirstSenderAndCountTheOthers) {
    loginWith(json::array());
    struct Case {
        int kind;
        std::vector<std::string> uids;
        std::string text;
    };
    // The count leaves out the first sender, so five uids read as 4 others. Exactly one other is
    // written as a word, and the verb and noun follow the number of senders.
    const Case cases[] = {
        {1, {"2001"}, "Bo gave you an energy!"},
        {1, {"2002", "2001"}, "Cy & one other friend gave you energies!"},
        {1, {"2001", "x", "y"}, "Bo & 2 other friends gave you energies!"},
        {1, {"2001", "a", "b", "c", "d"}, "Bo & 4 other friends gave you energies!"},
        {2, {"2002"}, "Cy needs an energy!"},
        {2, {"2002", "2001"}, "Cy & one other friend need energies!"},
        {2, {"1001", "a", "b", "c"}, "Ayla & 3 other friends need energies!"},
        {2, {"stranger"}, " needs an energy!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The row is built without a dialog; its callback does nothing because no button is
        // pressed here.
        auto row = std::make_shared<FbRequestSlot>([](FbRequestSlot&) {}, "request-slot-bg");
        for (const auto& uid : c.uids)
            row->addUid(uid);
        // Called after the last addUid, since the text is made from the senders known at this
        // moment and is not rebuilt later.
        row->beEnergyRelatedRequest(c.kind);
        EXPECT_EQ(row->description()->text(), c.text);
        EXPECT_EQ(row->picturesShown(), static_cast<int>(c.uids.size()));
        // A gift can be accepted and an ask can be answered, never both on one row; ignoring is
        // offered for either kind.
        EXPECT_EQ(row->acceptButton()->visible(), c.kind == 1);
        EXPECT_EQ(row->sendButton()->visible(), c.kind == 2);
        EXPECT_TRUE(row->ignoreButton()->visible());
        // Frames beyond the number of senders are hidden, so a partial row shows no empty places.
        for (int i = 0; i < FbRequestSlot::maxSenders; ++i)
            EXPECT_EQ(row->frames()[i]->visible(), i < static_cast<int>(c.uids.size()));
    }
}

// --- Layout, removal and scrolling.

TEST_F(Inbox, RowsStackBelowTheAreaTopAndCloseUpAfterARemoval) {
    // One gift and two asks give two rows, the gift row on top.
    loginWith({request(1, "2001"), request(2, "2002"), request(2, "2001")});
    auto inbox = openInbox();
    ASSERT_NE(inbox, nullptr);
    ASSERT_EQ(inbox->requestSlots().size(), 2u);
    // The gap is a design value and must be scaled by the resolution ratio, as the laid-out rows
    // are.
    const double gap = InboxDialog::rowGap * GlobalState::resolutionRatio;
    const auto first = inbox->requestSlots()[0];
    const auto second = inbox->requestSlots()[1];
    const double h = first->rowHeight();
    const double area = inbox->listArea().width;
    EXPECT_DOUBLE_EQ(first->x(), (area - first->rowWidth()) / 2);
    EXPECT_DOUBLE_EQ(first->y(), gap);
    EXPECT_DOUBLE_EQ(second->y(), 2 * gap + h);
    // There is a gap above each row and one more below the last: two rows take 2h + 3 gaps, one
    // row takes h + 2 gaps.
    EXPECT_DOUBLE_EQ(inbox->listHeight(), 2 * (h + gap) + gap);
    const rt::Rectangle bounds = inbox->listArea();
    // Measured from the middle of the background, the area ends at 0.42 of its height and starts
    // at 0.42 - 0.76 = -0.34, leaving 8% free below and 16% above.
    EXPECT_NEAR(bounds.height, inbox->bg()->height() * 0.76, 1e-9);
    EXPECT_NEAR(bounds.y + bounds.height, inbox->bg()->height() * (0.5 - 0.08), 1e-9);

    trigger(first->ignoreButton());
    // Out of the list at once, still on screen while it fades.
    ASSERT_EQ(inbox->requestSlots().size(), 1u);
    EXPECT_EQ(inbox->requestSlots()[0], second);
    EXPECT_NE(first->parent(), nullptr);
    game->app.steps(4);  // 0.13 s: both on their way
    EXPECT_GT(first->alpha(), 0);
    EXPECT_LT(first->alpha(), 1);
    // The second row glides up from 2 * gap + h to gap, so partway it lies strictly between the
    // two.
    EXPECT_GT(second->y(), gap);
    EXPECT_LT(second->y(), 2 * gap + h);
    // 16 steps in all, enough for the fade to end and the row to be disposed.
    game->app.steps(12);  // 0.53 s
    EXPECT_TRUE(first->isDisposed());
    EXPECT_DOUBLE_EQ(second->y(), gap);
    EXPECT_DOUBLE_EQ(inbox->listHeight(), h + 2 * gap);

    // The call travels while the rows move, so the peer's log is read only after it has ended.
    ASSERT_TRUE(settle());
    auto ignored = callsTo("ignore_fb_requests");
    ASSERT_EQ(ignored.size(), 1u);
    EXPECT_EQ(ignored[0].field("rfuids"), R"(["2001"])");
    // rqti carries the row's kind as text, which tells the service whether gifts or asks are being
    // ignored.
    EXPECT_EQ(ignored[0].field("rqti"), "1");
    EXPECT_EQ(pending(), (std::vector<FbRequest>{{2, "2002"}, {2, "2001"}}));
}

TEST_F(Inbox, AShortListIsNotGrabbedAndAScrolledListThatCameToFitReturnsToItsTop) {
    json requests = json::array();
    for (int i = 0; i < 30; ++i)
        requests.push_back(request(1, "g" + std::to_string(i)));
    loginWith(requests);
    auto inbox = openInbox();
    ASSERT_NE(inbox, nullptr);
    // 30 gifts at five to a row.
    ASSERT_EQ(inbox->requestSlots().size(), 6u);
    const double areaHeight = inbox->listArea().height;
    ASSERT_GT(inbox->listHeight(), areaHeight);

    // A flick upwards on the catcher: the list goes to its end and stops there.
    const rt::Rectangle catcher = inbox->touchCatcher()->getBounds(nullptr);
    const auto x = static_cast<float>(catcher.x + catcher.width / 2);
    const auto y = static_cast<float>(catcher.y + catcher.height / 2);
    game->app.pointer(0, rt::PointerPhase::Began, x, y);
    // Each pointer phase gets a step of its own, so that press, move and release are handled as
    // separate moments of the gesture.
    game->app.step();
    EXPECT_TRUE(inbox->grabbed());
    game->app.pointer(0, rt::PointerPhase::Moved, x, y - 300);
    game->app.step();
    game->app.pointer(0, rt::PointerPhase::Ended, x, y - 300);
    game->app.steps(30);
    // The offset is zero at the top and negative further down. Its lowest value puts the list's
    // end on the area's end: a list of 500 in an area of 400 would stop at -100.
    EXPECT_DOUBLE_EQ(inbox->scrollOffset(), areaHeight - inbox->listHeight());

    // Two rows go: the list fits, so it is back at its top with the first row in view.
    trigger(inbox->requestSlots()[5]->ignoreButton());
    // The last row is removed first. It leaves the list at once, so index 4 still means the row it
    // meant before.
    trigger(inbox->requestSlots()[4]->ignoreButton());
    game->app.steps(20);
    ASSERT_LT(inbox->listHeight(), areaHeight);
    // The old negative offset would leave the first row above the area, and a list that fits can
    // no longer be dragged back.
    EXPECT_EQ(inbox->scrollOffset(), 0);
    const auto& top = inbox->requestSlots()[0];
    EXPECT_GE(top->y() + inbox->scrollOffset(), 0);

    // The same flick as before, now on a list that fits: the press is not taken and the offset
    // stays zero.
    game->app.pointer(0, rt::PointerPhase::Began, x, y);
    game->app.step();
    EXPECT_FALSE(inbox->grabbed());
    game->app.pointer(0, rt::PointerPhase::Moved, x, y - 300);
    game->app.step();
    game->app.pointer(0, rt::PointerPhase::Ended, x, y - 300);
    game->app.steps(10);
    EXPECT_EQ(inbox->scrollOffset(), 0);
}

// --- Accept.

struct AcceptCase {
    const char* name;
    PeerReply reply;
    // Energy won before the cap is applied, one for each sender the reply names.
    int energyGain;
    // Requests the player still holds afterwards; a failed accept keeps both.
    std::size_t left;
};

class InboxAccept : public Inbox, public ::testing::WithParamInterface<AcceptCase> {};

// The sync screen blocks the game while the call runs, so it has to come down on each outcome. The
// row goes as well, but energy and pending requests change only when the service confirms the
// senders.
TEST_P(InboxAccept, TheSyncScreenComesDownAndTheRowGoesWhateverTheAnswer) {
    peer.on("POST", "/service/accept_energies", GetParam().reply);
    loginWith({request(1, "2001"), request(1, "2002")});
    const int energyBefore = player().energy();
    auto inbox = openInbox();
    ASSERT_NE(inbox, nullptr);
    ASSERT_EQ(inbox->requestSlots().size(), 1u);
    trigger(inbox->requestSlots()[0]->acceptButton());
    EXPECT_NE(director().syncScene(), nullptr);
    ASSERT_TRUE(stepUntil(game->app, [&] { return director().syncScene() == nullptr; }));
    EXPECT_TRUE(inbox->requestSlots().empty());
    // The gain stops at the player's maximum, so a player who is already full gains nothing.
    EXPECT_EQ(player().energy(), std::min(energyBefore + GetParam().energyGain, player().maxEnergy()));
    EXPECT_EQ(pending().size(), GetParam().left);
    auto calls = callsTo("accept_energies");
    ASSERT_EQ(calls.size(), 1u);
    // One call carries all the senders of the row, in row order.
    EXPECT_EQ(calls[0].field("sfuids"), R"(["2001","2002"])");
}

// The held answer would grant both energies, but it comes after the call was given up and so
// counts as a failure.
INSTANTIATE_TEST_SUITE_P(
    Inbox, InboxAccept,
    ::testing::Values(AcceptCase{"accepted", jsonReply({{"mt", "aes"}, {"sfuids", {"2001", "2002"}}}), 2, 0},
                      AcceptCase{"refused", jsonReply({{"mt", "err"}, {"ec", 5}}), 0, 2},
                      AcceptCase{"transportFailure", PeerReply::respond(502, ""), 0, 2},
                      AcceptCase{"heldPastTheTimeOut",
                                 jsonReply({{"mt", "aes"}, {"sfuids", {"2001", "2002"}}}).after(3s), 0, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Inbox, TheBackKeyBeforeTheAnswerLeavesOnlyTheSyncScreenToTakeDown) {
    // Held back for half a second so that the back key comes while the call is still open.
    peer.on("POST", "/service/accept_energies",
            jsonReply({{"mt", "aes"}, {"sfuids", {"2001"}}}).after(500ms));
    // json::array is spelt out because braces around a single json value can be taken as a copy of
    // that value instead of a list of one.
    loginWith(json::array({request(1, "2001")}));
    auto inbox = openInbox();
    ASSERT_NE(inbox, nullptr);
    ASSERT_EQ(inbox->requestSlots().size(), 1u);
    // A weak pointer, so that the test itself does not keep the row alive.
    std::weak_ptr<FbRequestSlot> row = inbox->requestSlots()[0];
    trigger(row.lock()->acceptButton());
    ASSERT_NE(director().syncScene(), nullptr);
    // The back key closes the dialog although the sync screen is up.
    EXPECT_TRUE(director().handleBackButton());
    game->app.steps(20);
    EXPECT_EQ(director().currentDialog(), nullptr);
    // Drops the last handle the test holds. That the row is gone now shows that the open call does
    // not own it, so its answer must cope without the row.
    inbox.reset();
    EXPECT_TRUE(row.expired());
    ASSERT_TRUE(stepUntil(game->app, [&] { return director().syncScene() == nullptr; }));
    // The answer still reaches the player's list with no dialog left to update.
    EXPECT_TRUE(pending().empty());
}

// --- Send and Ignore.

TEST_F(Inbox, SendAnswersEachSenderInTurnAndAFailedDialogIgnoresThatAsk) {
    loginWith({request(2, "2001"), request(2, "2002"), request(2, "3003"), request(1, "2002")});
    std::vector<std::string> dialogsFor;
    // Counts the dialogs shown, so 2001 is sent, 2002 is cancelled and 3003 fails.
    int answer = 0;
    facebook->setDialogResponder([&](const rt::AppRequestDialog& dialog) {
        dialogsFor.insert(dialogsFor.end(), dialog.recipients.begin(), dialog.recipients.end());
        switch (answer++) {
            case 0:
                return rt::AppRequestResult::sent("r1", dialog.recipients);
            case 1:
                return rt::AppRequestResult::cancelled();
            default:
                return rt::AppRequestResult::failed("no network");
        }
    });
    auto inbox = openInbox();
    ASSERT_NE(inbox, nullptr);
    // The gift row stands first although its request came last in the list.
    ASSERT_EQ(inbox->requestSlots().size(), 2u);
    const auto askRow = inbox->requestSlots()[1];
    ASSERT_EQ(askRow->kind(), 2);
    trigger(askRow->sendButton());
    // The ask row stays until the last sender's dialog has been answered.
    ASSERT_TRUE(stepUntil(game->app, [&] { return inbox->requestSlots().size() == 1; }));
    ASSERT_TRUE(settle());
    EXPECT_EQ(dialogsFor, (std::vector<std::string>{"2001", "2002", "3003"}));
    // Set once: the description still reads as built.
    EXPECT_EQ(askRow->description()->text(), "Bo & 2 other friends need energies!");
    // Only the sender whose dialog was sent is reported as replied; the cancelled and the failed
    // one are each ignored in a call of their own.
    auto replied = callsTo("reply_fb_requests");
    ASSERT_EQ(replied.size(), 1u);
    EXPECT_EQ(replied[0].field("rfuids"), R"(["2001"])");
    auto ignored = callsTo("ignore_fb_requests");
    ASSERT_EQ(ignored.size(), 2u);
    EXPECT_EQ(ignored[0].field("rfuids"), R"(["2002"])");
    EXPECT_EQ(ignored[1].field("rfuids"), R"(["3003"])");
    EXPECT_EQ(ignored[1].field("rqti"), "2");
    // Cy's ask was ignored but Cy's gift stays, so requests are matched by kind as well as by uid.
    EXPECT_EQ(pending(), (std::vector<FbRequest>{{1, "2002"}}));
    EXPECT_EQ(inbox->requestSlots()[0]->kind(), 1);
}

TEST_F(Inbox, SevenRequestsOneRowAcceptedOneSentOneIgnoredLeaveAnEmptyList) {
    peer.on("POST", "/service/accept_energies",
            jsonReply({{"mt", "aes"}, {"sfuids", {"a1", "a2", "a3", "a4", "a5"}}}));
    loginWith({request(1, "a1"), request(1, "a2"), request(2, "2001"), request(1, "a3"), request(1, "a4"),
               request(1, "a5"), request(1, "2002")});
    facebook->setDialogResponder([](const rt::AppRequestDialog& dialog) {
        return rt::AppRequestResult::sent("r", dialog.recipients);
    });
    auto inbox = openInbox();
    ASSERT_NE(inbox, nullptr);
    ASSERT_EQ(rowsOf(*inbox),
              (std::vector<Row>{{1, {"a1", "a2", "a3", "a4", "a5"}}, {1, {"2002"}}, {2, {"2001"}}}));
    // A copy of the list, so the indices keep their meaning while the inbox drops rows: 0 is the
    // full gift row, 1 the partial one and 2 the ask.
    const auto rows = inbox->requestSlots();
    trigger(rows[0]->acceptButton());
    ASSERT_TRUE(stepUntil(game->app, [&] { return director().syncScene() == nullptr; }));
    trigger(rows[2]->sendButton());
    ASSERT_TRUE(stepUntil(game->app, [&] { return inbox->requestSlots().size() == 1; }));
    trigger(rows[1]->ignoreButton());
    ASSERT_TRUE(settle());
    // Time for the last fade; until then the row is out of the list but still a child of the
    // layer.
    game->app.steps(20);
    EXPECT_TRUE(inbox->requestSlots().empty());
    EXPECT_EQ(inbox->listLayer()->numChildren(), 0);
    EXPECT_TRUE(pending().empty());
    EXPECT_EQ(callsTo("accept_energies").size(), 1u);
    EXPECT_EQ(callsTo("reply_fb_requests").size(), 1u);
    EXPECT_EQ(callsTo("ignore_fb_requests").size(), 1u);
}

// Without a login, opening the inbox sends nothing and raises no sync screen, so no answer has to
// be waited for.
TEST_F(Inbox, LoggedOutTheListIsEmptyAndNothingWaits) {
    launch();
    director().gotoLobbyScene();
    auto inbox = openInbox();
    ASSERT_NE(inbox, nullptr);
    EXPECT_TRUE(inbox->requestSlots().empty());
    EXPECT_EQ(inbox->listLayer()->numChildren(), 0);
    EXPECT_FALSE(inbox->promoText()->visible());
    EXPECT_EQ(director().syncScene(), nullptr);
    EXPECT_EQ(Helper::httpClient().inFlight(), 0u);
    EXPECT_TRUE(peer.requests().empty());
}

// --- The promotional code, with no level reached yet.

struct PromoCase {
    const char* name;
    int level;
    bool visible;
    std::string text;
};

class InboxPromo : public Inbox, public ::testing::WithParamInterface<PromoCase> {};

// With reached level 0, the code shows when the promotion level is at most 0 + 1. Level 2 leaves
// the text visible but empty, while -1 stands for no promotion and hides it.
TEST_P(InboxPromo, ShownFromTheLevelBeforeThePromotionLevel) {
    loginWith(json::array(), GetParam().level);
    // The expected values in the table hold only for this starting level.
    ASSERT_EQ(player().getReachedLevel(), 0);
    auto inbox = openInbox();
    ASSERT_NE(inbox, nullptr);
    EXPECT_EQ(inbox->promoText()->visible(), GetParam().visible);
    EXPECT_EQ(inbox->promoText()->text(), GetParam().text);
    EXPECT_TRUE(inbox->requestSlots().empty());
}

INSTANTIATE_TEST_SUITE_P(Inbox, InboxPromo,
                         ::testing::Values(PromoCase{"none", -1, false, ""},
                                           PromoCase{"fromTheStart", 0, true, "Promotional Code: MOSS42"},
                                           PromoCase{"reachedPlusOne", 1, true, "Promotional Code: MOSS42"},
                                           PromoCase{"notYet", 2, true, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Screenshots: an empty inbox, and one with a full and a partial gift row and an ask row.

struct ShotSize {
    int width;
    int height;
};

class InboxShot : public Inbox, public ::testing::WithParamInterface<ShotSize> {
  protected:
    // Lets the movements end, checks that the dialog's background lies inside the screen and then
    // saves the frame. The small tolerance absorbs rounding in the scaled bounds.
    void shoot(const std::string& name) {
        game->app.steps(20);
        const auto& dialog = director().currentDialog();
        ASSERT_NE(dialog, nullptr);
        const rt::Rectangle box = dialog->bg()->getBounds(nullptr);
        EXPECT_GE(box.x, 0);
        EXPECT_GE(box.y, 0);
        EXPECT_LE(box.x + box.width, GetParam().width + 1e-6);
        EXPECT_LE(box.y + box.height, GetParam().height + 1e-6);
        const std::string size = std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height);
        EXPECT_TRUE(game->app.saveScreenshot(shots.file("inbox-" + name + "-" + size + ".png")));
    }
    ShotFolder shots;
};

TEST_P(InboxShot, EmptyAndWithRows) {
    json requests = json::array();
    // Seven gifts, one sender twice, fill one row and leave two in the next; the ask below makes
    // the third row.
    for (const char* uid : {"2001", "2002", "g3", "g4", "g5", "2002", "g7"})
        requests.push_back(request(1, uid));
    requests.push_back(request(2, "2002"));
    // Promotion level 0 puts the code into the picture too.
    loginWith(requests, 0, GetParam().width, GetParam().height);
    auto inbox = openInbox();
    ASSERT_NE(inbox, nullptr);
    ASSERT_EQ(inbox->requestSlots().size(), 3u);
    // The rows lie inside the dialog.
    const rt::Rectangle box = inbox->bg()->getBounds(nullptr);
    // Only the horizontal extent is checked, since a list may be taller than its area and scroll.
    for (const auto& row : inbox->requestSlots()) {
        const rt::Rectangle r = row->getBounds(nullptr);
        EXPECT_GE(r.x, box.x);
        EXPECT_LE(r.x + r.width, box.x + box.width + 1e-6);
    }
    shoot("rows");
    // A removed row leaves the list at once, so index 0 is the next row each time; three presses
    // empty the list.
    for (int i = 0; i < 3; ++i)
        trigger(inbox->requestSlots()[0]->ignoreButton());
    shoot("empty");
}

// One landscape and one portrait screen; the size alone makes a valid and unique test name.
INSTANTIATE_TEST_SUITE_P(Inbox, InboxShot, ::testing::Values(ShotSize{1280, 720}, ShotSize{600, 1024}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace bm::test
