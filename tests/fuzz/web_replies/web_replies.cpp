// A reply of the game web service from bytes: the first byte picks the call, the rest is the body the
// call's reply handler is given, read by the client exactly as a reply from the network is.
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "player/WebServiceClient.h"
#include "shell/Helper.h"

namespace {

using bm::WebServiceClient;

// Handlers add the sizes of what was parsed to this total, so the reply's fields are really read;
// it carries over between inputs.
std::size_t touched = 0;

template <class Reply>
WebServiceClient::Handler<Reply> reader(std::function<void(const Reply&)> read = {}) {
    // The error code is counted for accepted and refused replies alike, but the fields are read
    // only on acceptance. Calls that pass no read function leave it empty, and the condition then
    // skips it.
    return [read](const bm::WebResult<Reply>& result) {
        touched += result.errorCode.size();
        if (result.accepted() && read) read(result.reply);
    };
}

void countMap(const std::map<std::string, int>& entries) {
    // Masking to the low bit keeps the cast from turning a negative value into a huge one: -3 & 1
    // is 1.
    for (const auto& [uid, value] : entries)
        touched += uid.size() + static_cast<std::size_t>(value & 1);
}

const bm::ServiceIdentity identity{7, "secret"};
const std::vector<std::string> uids{"1001", "1002"};

// An input's first byte selects a position in this list, so inserting or reordering entries
// changes what saved inputs exercise. With 13 entries, byte 17 gives 17 % 13 = 4, the
// getFbRequests call.
const std::vector<std::function<void()>> calls = {
    [] {
        WebServiceClient::loginFacebook("token", 60, reader<bm::LoginReply>([](const bm::LoginReply& r) {
                                            touched += r.facebookUid.size() + r.secret.size();
                                        }));
    },
    [] {
        WebServiceClient::syncScores(identity, {1, 2, 3}, 1, reader<bm::ScoreSyncReply>([](const auto& r) {
                                         touched += r.scores.size();
                                     }));
    },
    [] {
        WebServiceClient::getStageFriendsScores(
            uids, 3, reader<bm::StageFriendsScoresReply>([](const auto& r) { countMap(r.scores); }));
    },
    [] {
        WebServiceClient::getFriendsStages(
            uids, reader<bm::FriendsStagesReply>([](const auto& r) { countMap(r.levels); }));
    },
    [] {
        WebServiceClient::getFbRequests(identity, "1000", reader<bm::FbRequestsReply>([](const auto& r) {
                                            touched += r.requests.size();
                                        }));
    },
    [] {
        WebServiceClient::acceptEnergies(
            identity, "1000", uids,
            reader<bm::AcceptEnergiesReply>([](const auto& r) { touched += r.senders.size(); }));
    },
    [] { WebServiceClient::replyFbRequests(identity, "1000", uids, reader<bm::NoReplyFields>()); },
    [] { WebServiceClient::sendFbRequests(identity, "1000", uids, reader<bm::NoReplyFields>()); },
    [] { WebServiceClient::ignoreFbRequests(identity, "1000", uids, 1, reader<bm::NoReplyFields>()); },
    [] { WebServiceClient::buyItemWithGold(identity, 2, reader<bm::BuyItemReply>()); },
    [] { WebServiceClient::buyMovesWithGold(identity, 4, 1, reader<bm::GoldChargedReply>()); },
    [] { WebServiceClient::refillEnergyWithGold(identity, 5, reader<bm::GoldChargedReply>()); },
    [] { WebServiceClient::spinLuckyWheel(identity, reader<bm::SpinReply>()); },
};

std::string body;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    bm::fuzz::quietProcess();
    WebServiceClient::setBaseUrlForTests("http://127.0.0.1:1/");
    // Answers at once with the current body, whatever the address and form fields; the error
    // handler is never called, so a refusal can come only from reading the body.
    bm::Helper::setWebServiceStandInForTests([](const std::string&, const rt::FormFields&,
                                                bm::Helper::ReplyHandler onComplete,
                                                bm::Helper::ErrorHandler) {
        if (onComplete) onComplete(body);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Without a first byte there is no call to pick, and size - 1 would wrap round; a single byte
    // is enough and gives an empty body.
    if (size < 1) return 0;
    body.assign(bm::fuzz::text(data + 1, size - 1));
    calls[data[0] % calls.size()]();
    return 0;
}
