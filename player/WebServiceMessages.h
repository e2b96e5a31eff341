#pragma once

#include <map>
#include <string>
#include <vector>

#include "player/FbRequest.h"

namespace bm {

// The player's identity on the game web service: "pid" and "sc" of the calls that act for one player.
struct ServiceIdentity {
    int playerId = -1;
    std::string secret;  // never log or show it
};

enum class WebOutcome {
    Accepted,  // JSON with the expected "mt" tag and every field read
    Refused,   // anything else that came back: not JSON, no or another tag, "er", unreadable fields
    Failed,    // no reply: transport failure, time-out, no service configured
};

// What a call's handler receives. `reply` holds the fields read exactly when the outcome is Accepted.
template <class Reply>
struct WebResult {
    WebOutcome outcome = WebOutcome::Failed;
    Reply reply{};
    std::string errorCode;  // "ec" of a refusal tagged "er", else ""

    bool accepted() const { return outcome == WebOutcome::Accepted; }
};

// Replies of the calls whose reply fields nobody reads.
struct NoReplyFields {};

// "login_facebook", tag "lf".
struct LoginReply {
    int playerId = -1;              // id
    std::string facebookUid;        // fbUid
    std::string promotionalCode;    // pc
    int promotionalLevel = -1;      // pl
    double spinWaitingMs = 0;       // spwc: milliseconds until the next free spin
    int gold = 0;                   // g
    std::string secret;             // s
    int goldForRefillEnergies = 0;  // gfre
};

// "sss", tag "sss".
struct ScoreSyncReply {
    int firstStageId = 0;     // fsid
    std::vector<int> scores;  // ss: best scores from firstStageId on
};

// "get_stage_friends_scores", tag "gsfss".
struct StageFriendsScoresReply {
    int stageId = 0;                    // sid
    std::map<std::string, int> scores;  // sfss: uid -> best score
};

// "get_friends_stages", tag "gfss".
struct FriendsStagesReply {
    std::map<std::string, int> levels;  // fss: uid -> highest level
};

// "get_fb_requests", tag "gfbrqs".
struct FbRequestsReply {
    std::vector<FbRequest> requests;  // fbrqs
};

// "accept_energies", tag "aes".
struct AcceptEnergiesReply {
    std::vector<std::string> senders;  // sfuids: senders whose gifts were accepted
};

// "buy_item_with_gold_mobile", tag "biwgm" or "biwg".
struct BuyItemReply {
    int goldCharged = 0;  // sg
    int itemId = 0;       // iid
    int amount = 0;       // eia
};

// "buy_moves_with_gold" ("bmwg") and "refill_energy_with_gold_mobile" ("rewgm" or "rewg").
struct GoldChargedReply {
    int goldCharged = 0;  // sg
};

// "player_spin_lucky_wheel", tag "pslw".
struct SpinReply {
    int gold = 0;     // eg
    int hammers = 0;  // eh
};

}  // namespace bm
