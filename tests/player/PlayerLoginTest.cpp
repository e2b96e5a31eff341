/*
 * Runs the Facebook login from the Graph replies to the server login and what follows it, against
 * a scripted peer. The profile and friends replies must both arrive before the server login is
 * sent; its acceptance sets the profile, and the friend levels, requests and own scores are then
 * exchanged. Tests script replies and stored rows before start(), log in through the platform, and
 * pump until a request or state appears. They then check the profile, the platform, the stored
 * data and the requests the peer received. Refused, delayed and missing replies show which steps a
 * login waits for and what a logout cancels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "FakePlatform.h"
#include "LoginTest.h"
#include "player/SQLiteHelper.h"

namespace bm::test {
namespace {

using namespace std::chrono_literals;

class PlayerLogin : public LoginTest {};

// Notes what each listener kind was told, in order.
class Told : public GoldListener, public EnergyListener {
  public:
    // Both listener kinds write into one vector, so the order between gold and energy can be
    // checked.
    void updateGold(int gold) override { told.push_back("gold " + std::to_string(gold)); }
    void updateEnergy(int energy, double) override { told.push_back("energy " + std::to_string(energy)); }
    std::vector<std::string> told;
};

// --- The Graph replies in either order

class PlayerLoginReplyOrder : public PlayerLogin, public ::testing::WithParamInterface<const char*> {};

// One of the two Graph replies is held back for 400 ms, in turn the profile and the friends. A
// login that started on the first reply would lack the other's data, and one that started on each
// would show up as two requests.
TEST_P(PlayerLoginReplyOrder, TheServerLoginStartsOnceAfterTheSecondReply) {
    const std::string late = GetParam();
    const json profile{{"id", "1001"}, {"name", "Ayla"}};
    const json friends{{"data", {{{"id", "2001"}, {"name", "Bo"}}, {{"id", "2002"}, {"name", "Cy"}}}}};
    peer.on("GET", "/graph/v2.6/me",
            late == "profile" ? jsonReply(profile).after(400ms) : jsonReply(profile));
    peer.on("GET", "/graph/v2.6/me/friends",
            late == "friends" ? jsonReply(friends).after(400ms) : jsonReply(friends));
    start();

    ASSERT_TRUE(login());
    settle();
    EXPECT_EQ(askedPermissions, (std::vector<std::string>{"public_profile", "user_friends"}));
    ASSERT_EQ(countOf("/service/login_facebook"), 1u);
    EXPECT_EQ(countOf("/service/get_friends_stages"), 1u);
    EXPECT_EQ(countOf("/service/get_fb_requests"), 1u);
    // Only the first page of friends is read.
    EXPECT_EQ(countOf("/graph/v2.6/me/friends"), 1u);
    ASSERT_EQ(player->getNumberOfFriends(), 2);
    EXPECT_EQ(player->getFriendUidAtIndex(0), "2001");
    EXPECT_EQ(player->getFriendNameAtIndex(1), "Cy");
    // The Graph replies carry only ids and names; the levels come from the separate friend stages
    // request.
    EXPECT_EQ(player->getFriendLastLevelAtIndex(0), 12);
    EXPECT_EQ(player->getFriendLastLevelAtIndex(1), 40);
    EXPECT_EQ(player->getFacebookNameFromFbUid("1001"), "Ayla");
    EXPECT_EQ(player->getFacebookNameFromFbUid("2001"), "Bo");
    // A uid that is neither the player nor a friend yields an empty name.
    EXPECT_EQ(player->getFacebookNameFromFbUid("3003"), "");
    EXPECT_EQ(player->getNumberOfFbRequests(), 2);
    EXPECT_EQ(platform->getFacebookName(), "Ayla");
    EXPECT_EQ(platform->cachedFacebookUid(), "1001");
}

INSTANTIATE_TEST_SUITE_P(Orders, PlayerLoginReplyOrder, ::testing::Values("profile", "friends"));

// --- The account that logs in and the own scores

struct AccountCase {
    const char* name;
    const char* cachedUid;  // "" on a device where nobody logged in
    bool scoresKept;
};

class PlayerLoginAccount : public PlayerLogin, public ::testing::WithParamInterface<AccountCase> {};

// The scores go only if a uid is stored and differs from the one that logs in. With none stored,
// they were earned on this device before any login and pass to the new account.
TEST_P(PlayerLoginAccount, AnotherAccountDropsTheOwnScoresBeforeTheyAreSynchronised) {
    {
        // The helper lives in its own block, so it is closed before start() opens the profile on
        // the same storage.
        SQLiteHelper db(storage());
        db.saveScores({0, 500, 700});
        if (*GetParam().cachedUid) db.saveCachedFacebookUid(GetParam().cachedUid);
    }
    start();
    // Entry 0 is no level, so three stored scores mean level 2. After a drop that one entry
    // remains, which is why the row count below is 1 and not 0.
    ASSERT_EQ(player->getReachedLevel(), 2);

    ASSERT_TRUE(login());
    settle();
    const bool kept = GetParam().scoresKept;
    EXPECT_EQ(player->getReachedLevel(), kept ? 2 : 0);
    EXPECT_EQ(SQLiteHelper(storage()).loadScores().size(), kept ? 3u : 1u);
    EXPECT_EQ(SQLiteHelper(storage()).getCachedFacebookUid(), "1001");
    // The first block sent under the new player id holds only what this account may have.
    auto syncs = requestsTo("/service/sss");
    ASSERT_FALSE(syncs.empty());
    EXPECT_EQ(syncs[0].field("pid"), "7");
    // The block leaves out entry 0 and begins with the score of level 1.
    EXPECT_EQ(syncs[0].field("scs"), kept ? "[500,700]" : "[]");
}

INSTANTIATE_TEST_SUITE_P(Accounts, PlayerLoginAccount,
                         ::testing::Values(AccountCase{"FirstOnTheDevice", "", true},
                                           AccountCase{"SameAccount", "1001", true},
                                           AccountCase{"AnotherAccount", "9009", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerLogin, AFailedServerLoginOfAnotherAccountKeepsTheScoresAndTheStoredUid) {
    {
        SQLiteHelper db(storage());
        db.saveScores({0, 500});
        db.saveCachedFacebookUid("9009");
    }
    service("login_facebook", {{"mt", "er"}, {"ec", "lf0001"}});
    start();
    platform->loginFacebook();
    // This login is refused and never counts as finished, so the test waits for the request rather
    // than for success.
    ASSERT_TRUE(pumpUntil([&] { return countOf("/service/login_facebook") == 1; }, patience));
    settle();

    EXPECT_FALSE(player->isPlayerInfosSynced());
    EXPECT_FALSE(player->loggedInSuccess());
    EXPECT_EQ(player->getReachedLevel(), 1);
    // The stored uid still names the old account. Scores and uid change only once the server
    // accepts, so a failed attempt must not cost the owner of the scores anything.
    EXPECT_EQ(SQLiteHelper(storage()).getCachedFacebookUid(), "9009");
    EXPECT_EQ(platform->cachedFacebookUid(), "9009");
}

// --- What an accepted "lf" reply does

struct GoldCase {
    int goldBefore;
    const char* osg;
};

class PlayerLoginGold : public PlayerLogin, public ::testing::WithParamInterface<GoldCase> {};

TEST_P(PlayerLoginGold, TheReplySetsTheProfileAndTellsEnergyBeforeGoldThenSaves) {
    {
        SQLiteHelper db(storage());
        const auto now = std::llround(rt::Clock::current().epochMs() / 1000.0);
        // Energy 2 of 6 and 4 hammers differ from the profile's initial values, so the checks
        // below can tell a kept value from a reset one.
        PlayerStates row{-1, GetParam().goldBefore, 2, 6, now, 4, "", ""};
        db.savePlayerStates(row);
    }
    service("login_facebook", loginReply(95));
    start();
    auto told = std::make_shared<Told>();
    player->addGoldListener(told);
    player->addEnergyListener(told);
    const double runMsAtLogin = rt::Clock::current().runMs();

    ASSERT_TRUE(login());
    settle();
    auto logins = requestsTo("/service/login_facebook");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].field("osg"), GetParam().osg);
    EXPECT_EQ(logins[0].field("at"), token);
    // The server's amount replaces the local gold and is not added to it, so every case ends at 95
    // whatever it began with.
    EXPECT_EQ(player->gold(), 95);
    EXPECT_EQ(player->playerId(), 7);
    EXPECT_EQ(player->secret(), "srv-secret");
    EXPECT_EQ(player->getFacebookUid(), "1001");
    EXPECT_EQ(player->promotionalCode(), "PROMO");
    EXPECT_EQ(player->promotionalLevel(), 3);
    EXPECT_EQ(player->getGoldForRefillEnergies(), 12);
    // The reply's waiting time is stored as a point on the run clock, not as a duration. The
    // comparison is exact, so that clock has to stand still while the login is pumped.
    EXPECT_DOUBLE_EQ(player->spinWaitingTime(), runMsAtLogin + 5000);
    // Not taken from the reply.
    EXPECT_EQ(player->getHammer(), 4);
    EXPECT_EQ(player->energy(), 2);
    EXPECT_EQ(player->maxEnergy(), 6);
    ASSERT_GE(told->told.size(), 2u);
    // The energy clock tells the energy listeners every frame; the reply's own two come in this order.
    auto gold = std::find(told->told.begin(), told->told.end(), "gold 95");
    ASSERT_NE(gold, told->told.end());
    // Needed before the look at the entry in front of it, which does not exist if gold was told
    // first.
    ASSERT_NE(gold, told->told.begin());
    EXPECT_EQ(*(gold - 1), "energy 2");
    // Read through a fresh helper, so the values come from the storage and not from the profile in
    // memory.
    PlayerStates saved = SQLiteHelper(storage()).loadPlayerStates().value();
    EXPECT_EQ(saved.playerId, 7);
    EXPECT_EQ(saved.gold, 95);
    EXPECT_EQ(saved.fbUid, "1001");
    EXPECT_EQ(saved.secret, "srv-secret");
    EXPECT_EQ(saved.hammer, 4);
}

// The login reports the gold above 50 and never a negative amount: 80 gives 30, 51 gives 1, and
// both 50 and 10 give 0.
INSTANTIATE_TEST_SUITE_P(Gold, PlayerLoginGold,
                         ::testing::Values(GoldCase{80, "30"}, GoldCase{51, "1"}, GoldCase{50, "0"},
                                           GoldCase{10, "0"}));

TEST_F(PlayerLogin, ASecondAcceptedReplyKeepsTheFriendsAndRequestsButSyncsAndClearsAgain) {
    start();
    ASSERT_TRUE(login());
    settle();
    ASSERT_EQ(countOf("/graph/v2.6/me/apprequests"), 1u);
    // Removes one of the two requests. If the second login fetched the list again, it would come
    // back and the count below would be 2.
    player->ignoreFacebookRequestFromUids({"2001"}, 1);
    ASSERT_EQ(player->getNumberOfFbRequests(), 1);

    // The server login that follows a refused purchase.
    player->syncPlayerInfos();
    // The score sync follows the accepted login, so a second one shows that the second reply has
    // been handled.
    ASSERT_TRUE(pumpUntil([&] { return countOf("/service/sss") == 2; }, patience));
    settle();
    EXPECT_EQ(countOf("/service/login_facebook"), 2u);
    EXPECT_EQ(countOf("/service/get_friends_stages"), 1u);
    EXPECT_EQ(countOf("/service/get_fb_requests"), 1u);
    EXPECT_EQ(countOf("/graph/v2.6/me/apprequests"), 2u);
    EXPECT_EQ(player->getNumberOfFbRequests(), 1);
    EXPECT_EQ(player->getFriendLastLevelAtIndex(0), 12);
    EXPECT_TRUE(player->loggedInSuccess());
}

TEST_F(PlayerLogin, OnlyTheRefusalLf0005GoesToTheFacebookErrorHandler) {
    // Replaces only the error handler and counts its calls; the rest behaves as in the other
    // tests.
    struct CountingPlatform : FakePlatform {
        using FakePlatform::FakePlatform;
        void handleFbError190() override { ++fbErrors; }
        int fbErrors = 0;
    };
    auto counting = std::make_unique<CountingPlatform>(storage());
    CountingPlatform& fake = *counting;
    // The slot has to be filled before the profile is created, which reads through it. The
    // reference taken above stays valid because the move hands over the pointer and leaves the
    // object in place.
    PlatformWrapper::platform = std::move(counting);
    player = &Player::initSharedInstance();
    const int goldBefore = player->gold();
    for (const char* code : {"lf0005", "lf0001"}) {
        service("login_facebook", {{"mt", "er"}, {"ec", code}});
        // Requests add up over both rounds, so each round waits for one more than it found.
        const std::size_t sent = countOf("/service/login_facebook");
        player->syncPlayerInfos();
        ASSERT_TRUE(pumpUntil([&] { return countOf("/service/login_facebook") == sent + 1; }, patience));
        settle();
    }
    // Two refusals were sent, but only lf0005 may reach the handler.
    EXPECT_EQ(fake.fbErrors, 1);
    EXPECT_FALSE(player->isPlayerInfosSynced());
    EXPECT_EQ(player->gold(), goldBefore);
}

// --- When the login counts as finished

struct FinishCase {
    const char* name;
    const char* endpoint;
    const char* reply;  // "" holds the reply back until the peer stops
    // Whether the friend fetch still counts as running when the login gets stuck.
    bool requestingFriendLevels;
};

class PlayerLoginFinish : public PlayerLogin, public ::testing::WithParamInterface<FinishCase> {};

// Each case spoils one endpoint and leaves the others as they were, so a login that did not wait
// for that part would count as finished.
TEST_P(PlayerLoginFinish, LoggedInSuccessWaitsForEveryPart) {
    const FinishCase& c = GetParam();
    peer.on("POST", std::string("/service/") + c.endpoint,
            *c.reply ? PeerReply::respond(200, c.reply) : PeerReply::never());
    start();
    platform->loginFacebook();
    ASSERT_TRUE(pumpUntil([&] { return countOf(std::string("/service/") + c.endpoint) >= 1; }, patience));
    // Gives the other parts time to complete; without it the login could look unfinished just
    // because it was checked too early.
    pumpFor(500ms);
    EXPECT_FALSE(player->loggedInSuccess());
    EXPECT_EQ(player->isRequestingFriendLevels(), c.requestingFriendLevels);
}

// A refused friend fetch leaves its flag set, just like one without an answer, whereas a refused
// server login never starts the fetch. The score sync is held back to show that the login waits
// for it as well.
INSTANTIATE_TEST_SUITE_P(
    Parts, PlayerLoginFinish,
    ::testing::Values(FinishCase{"ServerLoginRefused", "login_facebook", R"({"mt":"er","ec":"x"})", false},
                      FinishCase{"FriendLevelsRefused", "get_friends_stages", R"({"mt":"er"})", true},
                      FinishCase{"FriendLevelsOut", "get_friends_stages", "", true},
                      FinishCase{"OwnScoresSyncing", "sss", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerLogin, AFriendFetchThatFailedNoLongerBlocksTheNextLogin) {
    // The first fetch is refused and the second answered, so the next login succeeds only if it
    // really asks again.
    peer.onSequence(
        "POST", "/service/get_friends_stages",
        {PeerReply::respond(200, R"({"mt":"er"})"), jsonReply({{"mt", "gfss"}, {"fss", {{"2001", 3}}}})});
    start();
    platform->loginFacebook();
    ASSERT_TRUE(pumpUntil([&] { return countOf("/service/get_friends_stages") == 1; }, patience));
    settle();
    // The flag is still set after the refusal. The logout has to clear it, or the next login would
    // take the fetch as running and send none.
    ASSERT_TRUE(player->isRequestingFriendLevels());
    // The login watch gives up: the director cancels and logs out.
    platform->logoutFacebook();
    EXPECT_FALSE(player->loggedInSuccess());

    ASSERT_TRUE(login());
    // A friend the reply does not name has reached no level.
    EXPECT_EQ(player->getFriendLastLevelAtIndex(0), 3);
    EXPECT_EQ(player->getFriendLastLevelAtIndex(1), 0);
    EXPECT_EQ(SQLiteHelper(storage()).loadFriendInfos().size(), 2u);
}

// --- Leaderboards and map nodes

struct RivalCase {
    int level;
    bool connected;
    std::vector<std::string> uids;
};

class PlayerLoginRivals : public PlayerLogin, public ::testing::WithParamInterface<RivalCase> {};

TEST_P(PlayerLoginRivals, RivalsFitBelowTheLastLevelAndFriendsFollowWhenConnected) {
    // Friend 2002 with last level 150 is still listed at 151, the level that comes next, but no
    // longer at 178. Friend 2001 with 180 appears in all connected cases.
    service("get_friends_stages", {{"mt", "gfss"}, {"fss", {{"2001", 180}, {"2002", 150}}}});
    start();
    ASSERT_TRUE(login());
    // The logout comes after a full login, so the friends' levels were known and must be left out
    // all the same.
    if (!GetParam().connected) platform->logoutFacebook();
    EXPECT_EQ(player->getFriendUidsAtLevel(GetParam().level), GetParam().uids);
}

// The rivals drop out one by one near the end: oflp1 is last seen at 178, oflp2 at 179, and oflp3
// is still there at 180. Friends come after the rivals.
INSTANTIATE_TEST_SUITE_P(Levels, PlayerLoginRivals,
                         ::testing::Values(RivalCase{151, true, {"oflp3", "oflp2", "oflp1", "2001", "2002"}},
                                           RivalCase{178, true, {"oflp3", "oflp2", "oflp1", "2001"}},
                                           RivalCase{179, true, {"oflp3", "oflp2", "2001"}},
                                           RivalCase{180, true, {"oflp3", "2001"}},
                                           RivalCase{180, false, {"oflp3"}},
                                           RivalCase{178, false, {"oflp3", "oflp2", "oflp1"}}));

// Both friends have finished level 12 and so stand at node 13, where the first in the friend list
// wins. Node 12 stays empty, since a friend is shown at the next level and not at the last one
// reached.
TEST_F(PlayerLogin, TheMapNodeShowsTheFirstFriendWhoseNextLevelItIs) {
    service("get_friends_stages", {{"mt", "gfss"}, {"fss", {{"2001", 12}, {"2002", 12}}}});
    start();
    ASSERT_TRUE(login());
    EXPECT_EQ(player->getFriendUidAtLevel(13), "2001");
    EXPECT_EQ(player->getFriendUidAtLevel(12), std::nullopt);
}

TEST_F(PlayerLogin, AFriendNotYetFetchedIsInNoLeaderboardAndAtNoNode) {
    peer.on("POST", "/service/get_friends_stages", PeerReply::never());
    start();
    platform->loginFacebook();
    // The friend fetch never ends here, so the login cannot finish; the accepted server login is
    // the latest state to wait for.
    ASSERT_TRUE(pumpUntil([&] { return player->isPlayerInfosSynced(); }, patience));
    ASSERT_EQ(player->getNumberOfFriends(), 2);
    EXPECT_EQ(player->getFriendLastLevelAtIndex(0), std::nullopt);
    EXPECT_EQ(player->getFriendUidsAtLevel(1), (std::vector<std::string>{"oflp3", "oflp2", "oflp1"}));
    // Level 1 is the telling place: a friend with last level 0 would stand there. An unknown level
    // must therefore stay distinct from 0.
    EXPECT_EQ(player->getFriendUidAtLevel(1), std::nullopt);
}

// --- Logout

TEST_F(PlayerLogin, LogoutForgetsTheAccountButKeepsWhatThePlayerOwns) {
    start();
    ASSERT_TRUE(login());
    settle();
    // Noted before the logout, since it is the logout that must leave it unchanged.
    const int energy = player->energy();
    platform->logoutFacebook();

    EXPECT_FALSE(player->isConnected());
    EXPECT_FALSE(player->isPlayerInfosSynced());
    EXPECT_EQ(player->getNumberOfFriends(), 0);
    EXPECT_EQ(player->getNumberOfFbRequests(), 0);
    EXPECT_EQ(player->getFbRequestAtIndex(0), std::nullopt);
    EXPECT_EQ(player->promotionalCode(), "");
    EXPECT_EQ(player->promotionalLevel(), -1);
    EXPECT_EQ(player->playerId(), 7);
    EXPECT_EQ(player->secret(), "srv-secret");
    EXPECT_EQ(player->gold(), 20);
    EXPECT_EQ(player->energy(), energy);
    EXPECT_EQ(player->getHammer(), 3);
    EXPECT_EQ(player->getGoldForRefillEnergies(), 12);
    PlayerStates saved = SQLiteHelper(storage()).loadPlayerStates().value();
    // Only the link to the account is cleared in the stored row. The player id and secret stay, so
    // the profile is still known to the server under the same id.
    EXPECT_EQ(saved.fbUid, "");
    EXPECT_EQ(saved.playerId, 7);
    EXPECT_EQ(saved.secret, "srv-secret");
    EXPECT_TRUE(SQLiteHelper(storage()).loadFriendInfos().empty());
    EXPECT_FALSE(facebook->isSessionOpen());
    EXPECT_EQ(platform->getFriendInfoCount(), 0);
    EXPECT_EQ(platform->getFacebookName(), "Ayla");
    EXPECT_EQ(platform->getNumberOfInvitableFriends(), 1);
    // The uid of the last login outlives the logout on purpose: the next login compares against it
    // to decide whether the own scores belong to the account.
    EXPECT_EQ(platform->cachedFacebookUid(), "1001");
}

// --- Replies that come after the login was given up

class PlayerLoginLate : public PlayerLogin, public ::testing::WithParamInterface<const char*> {};

// The logout comes while one reply is still on its way, once at the Graph stage and once at the
// server login. A late reply must not bring the cancelled login back to life.
TEST_P(PlayerLoginLate, RepliesAfterTheCancelChangeNothing) {
    const std::string late = GetParam();
    if (late == "graph") {
        peer.on("GET", "/graph/v2.6/me", jsonReply({{"id", "1001"}, {"name", "Ayla"}}).after(600ms));
    } else {
        peer.on("POST", "/service/login_facebook", jsonReply(loginReply()).after(600ms));
    }
    start();
    const int goldBefore = player->gold();
    platform->loginFacebook();
    const std::string awaited = late == "graph" ? "/graph/v2.6/me" : "/service/login_facebook";
    // The request has to be out before the cancel, or there would be no late reply to ignore.
    ASSERT_TRUE(pumpUntil([&] { return countOf(awaited) == 1; }, patience));
    // The login watch runs out: the director cancels, which logs out.
    platform->logoutFacebook();
    // Twice the 600 ms delay, so the late reply has arrived before the checks.
    pumpFor(1200ms);

    // Cancelled at the Graph stage, the server login is never sent. At the later stage it was
    // already out, so one request is counted but its answer has no effect.
    EXPECT_EQ(countOf("/service/login_facebook"), late == "graph" ? 0u : 1u);
    EXPECT_FALSE(player->isConnected());
    EXPECT_FALSE(player->isPlayerInfosSynced());
    EXPECT_EQ(player->playerId(), -1);
    EXPECT_EQ(player->gold(), goldBefore);
    EXPECT_EQ(platform->cachedFacebookUid(), "");
    EXPECT_EQ(SQLiteHelper(storage()).getCachedFacebookUid(), "");
    EXPECT_EQ(countOf("/service/get_friends_stages"), 0u);
    EXPECT_FALSE(platform->loggingInToServer());
}

INSTANTIATE_TEST_SUITE_P(Stages, PlayerLoginLate, ::testing::Values("graph", "lf"));

TEST_F(PlayerLogin, ANewAttemptSupersedesTheRepliesOfTheOneBefore) {
    // The peer answers by order of arrival: the first attempt gets the name Old after 700 ms, the
    // second gets Ayla at once.
    peer.onSequence("GET", "/graph/v2.6/me",
                    {jsonReply({{"id", "1001"}, {"name", "Old"}}).after(700ms),
                     jsonReply({{"id", "1001"}, {"name", "Ayla"}})});
    start();
    platform->loginFacebook();
    // The second attempt starts only after the first request has arrived, which fixes who gets
    // which reply.
    ASSERT_TRUE(pumpUntil([&] { return countOf("/graph/v2.6/me") == 1; }, patience));
    platform->loginFacebook();
    ASSERT_TRUE(pumpUntil([&] { return player->loggedInSuccess(); }, patience));
    // Waits past the 700 ms of the old reply, which must neither start another server login nor
    // overwrite the newer name.
    pumpFor(1000ms);
    settle();
    EXPECT_EQ(countOf("/service/login_facebook"), 1u);
    EXPECT_EQ(platform->getFacebookName(), "Ayla");
}

}  // namespace
}  // namespace bm::test
