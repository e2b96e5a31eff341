#pragma once

#include <functional>
#include <string>
#include <vector>

#include "player/WebServiceMessages.h"

namespace bm {

// The client side of the game web service. Each call is one form-encoded POST to the base address
// followed by the endpoint name, through Helper::loadWebService. Every call sends "gid"; the calls that
// act for one player also send "pid" and "sc". Lists go out as JSON arrays written as text.
//
// A reply is accepted only when it is a JSON object whose "mt" tag is one the call expects and whose
// fields read as the call needs; numbers may arrive as JSON numbers or numeric text, and whole-number
// fields are cut to integers. Anything else that comes back is a refusal, logged with its reason (never
// the body, which may carry the session secret). A transfer that fails or times out is Failed.
//
// Handlers run on the main loop, never inside the call. Without a base address (the offline build)
// nothing is sent: a call with a handler is answered Failed on a later turn of the loop, as a network
// failure would be, and a notification is dropped.
class WebServiceClient {
  public:
    template <class Reply>
    using Handler = std::function<void(const WebResult<Reply>&)>;

    WebServiceClient() = delete;

    // Stages per "sss" block: "tsid" is "fsid" + blockSize - 1.
    static constexpr int blockSize = 60;

    static bool isAvailable() { return !baseUrl().empty(); }
    // GameConfig::hostUrl unless a test aimed the client elsewhere.
    static const std::string& baseUrl();
    // Test-only: aims every call at `url` (ending with "/"); "" acts as the offline build.
    static void setBaseUrlForTests(std::string url);
    // Test-only: back to GameConfig::hostUrl.
    static void resetBaseUrlForTests();

    // "login_facebook": at, osg (gold above 50).
    static void loginFacebook(const std::string& accessToken, int otherSourceGold,
                              Handler<LoginReply> handler);

    // "sss": scs (the scores of the block, as far as the caller has them), fsid, tsid.
    static void syncScores(const ServiceIdentity& identity, const std::vector<int>& blockScores,
                           int firstStageId, Handler<ScoreSyncReply> handler);

    // "get_stage_friends_scores": fuids, sid.
    static void getStageFriendsScores(const std::vector<std::string>& uids, int stageId,
                                      Handler<StageFriendsScoresReply> handler);

    // "get_friends_stages": fuids.
    static void getFriendsStages(const std::vector<std::string>& uids, Handler<FriendsStagesReply> handler);

    // "get_fb_requests": fbuid.
    static void getFbRequests(const ServiceIdentity& identity, const std::string& ownUid,
                              Handler<FbRequestsReply> handler);

    // "accept_energies": rfuid (the receiver), sfuids (the senders), imb 1.
    static void acceptEnergies(const ServiceIdentity& identity, const std::string& ownUid,
                               const std::vector<std::string>& senders, Handler<AcceptEnergiesReply> handler);

    // "reply_fb_requests": sfuid (the sender), rfuids (the receivers), rqtt "e".
    static void replyFbRequests(const ServiceIdentity& identity, const std::string& ownUid,
                                const std::vector<std::string>& receivers,
                                Handler<NoReplyFields> handler = {});

    // "send_fb_requests": sfuid, rfuids (the friends asked), rqtt "e".
    static void sendFbRequests(const ServiceIdentity& identity, const std::string& ownUid,
                               const std::vector<std::string>& receivers,
                               Handler<NoReplyFields> handler = {});

    // "ignore_fb_requests": sfuid, rfuids (the requests' senders), rqti (the request type).
    static void ignoreFbRequests(const ServiceIdentity& identity, const std::string& ownUid,
                                 const std::vector<std::string>& senders, int requestType,
                                 Handler<NoReplyFields> handler = {});

    // "buy_item_with_gold_mobile": iid.
    static void buyItemWithGold(const ServiceIdentity& identity, int itemId, Handler<BuyItemReply> handler);

    // "buy_moves_with_gold": sid (the level), t (purchases already made in it).
    static void buyMovesWithGold(const ServiceIdentity& identity, int level, int purchasesMade,
                                 Handler<GoldChargedReply> handler);

    // "refill_energy_with_gold_mobile": sid (reached level + 1).
    static void refillEnergyWithGold(const ServiceIdentity& identity, int stageId,
                                     Handler<GoldChargedReply> handler);

    // "player_spin_lucky_wheel".
    static void spinLuckyWheel(const ServiceIdentity& identity, Handler<SpinReply> handler);

    // Fire-and-forget notifications of the level dialogs: gid, pid (as the profile holds it, -1 for a
    // player who never logged in) and lvl.
    static void notifyLevelLike(int playerId, int level);   // "player_level_like"
    static void notifyLevelShare(int playerId, int level);  // "player_level_share"
    static void notifyShareWon(int playerId, int level);    // "player_share_won"
};

}  // namespace bm
