/*
 * Sends form requests to the game's web service and turns each JSON reply into a typed result for
 * the caller's handler. A public method gathers its fields and hands them to call with an endpoint
 * name, the accepted reply tags and a parser. When a body arrives, interpret checks its shape and
 * its "mt" tag, then runs the parser, which reads members through the field overloads and notes in
 * Reading why it gave up. A handler is told Accepted, Refused for a reply that can't be used, or
 * Failed when no reply came; without a handler the request is sent and its result ignored.
 */
#include "player/WebServiceClient.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "runtime/core/Log.h"
#include "runtime/net/FormFields.h"
#include "shell/GameConfig.h"
#include "shell/Helper.h"

namespace bm {

using nlohmann::json;

namespace {

// Held in a function-local static, so it exists from the first use on. While it is set it wins
// over the configured address in baseUrl.
std::optional<std::string>& baseUrlOverride() {
    static std::optional<std::string> url;
    return url;
}

// What a parser knows while it reads one reply: the endpoint for the log, and why it gave up.
struct Reading {
    std::string_view endpoint;
    std::string why;

    // Keeps the first reason only, and returns false so that a reader can note the reason and give
    // up in one statement.
    bool fail(std::string reason) {
        if (why.empty()) why = std::move(reason);
        return false;
    }
};

// Cuts towards zero: 12.7 gives 12 and -3.9 gives -3. NaN, infinities and values outside the
// 64-bit range give none.
std::optional<std::int64_t> wholeFrom(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    double cut = std::trunc(value);
    // The largest int64 has no exact double and rounds up to 2^63, which no longer fits, so the
    // upper bound is excluded with >=. The lowest, -2^63, is exact and allowed. Casting a value
    // outside this range would be undefined.
    if (cut < static_cast<double>(std::numeric_limits<std::int64_t>::min()) ||
        cut >= static_cast<double>(std::numeric_limits<std::int64_t>::max()))
        return std::nullopt;
    return static_cast<std::int64_t>(cut);
}

// Whole text only: "12", "-3", "12.7"; no blanks, no "inf" or "nan".
std::optional<double> realFromText(const std::string& text) {
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it can't use, so an end short of the text means
    // trailing characters, as in "12x". It also accepts "inf" and "nan", which the isfinite test
    // turns away.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Tries an exact integer first and falls back to a real. For "12.7" the integer read stops at the
// point, the real read gives 12.7 and wholeFrom cuts it to 12; "1e3" takes the same way to 1000.
std::optional<std::int64_t> wholeFromText(const std::string& text) {
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc() && end == text.data() + text.size()) return value;
    if (auto real = realFromText(text)) return wholeFrom(*real);
    return std::nullopt;
}

// Accepts a JSON integer, a real or a numeric text, so 7, 7.9 and "7" all give 7. Booleans, null,
// lists and objects match no branch and give none, as does a number that doesn't fit an int.
std::optional<int> integerOf(const json& value) {
    std::optional<std::int64_t> whole;
    // Unsigned comes first because is_number_integer is also true for unsigned values, and one
    // above the int64 range would turn negative in the read below.
    if (value.is_number_unsigned()) {
        auto n = value.get<std::uint64_t>();
        if (n <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(n);
        return std::nullopt;
    }
    if (value.is_number_integer()) whole = value.get<std::int64_t>();
    if (value.is_number_float()) whole = wholeFrom(value.get<double>());
    if (value.is_string()) whole = wholeFromText(value.get_ref<const std::string&>());
    if (!whole || *whole < std::numeric_limits<int>::min() || *whole > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*whole);
}

// Like integerOf, takes a number or a numeric text, but keeps the fraction. The result is finite
// whenever there is one.
std::optional<double> realOf(const json& value) {
    if (value.is_number()) {
        double real = value.get<double>();
        return std::isfinite(real) ? std::optional(real) : std::nullopt;
    }
    if (value.is_string()) return realFromText(value.get_ref<const std::string&>());
    return std::nullopt;
}

// Uids may come as JSON integers; texts stay as they are.
std::optional<std::string> textOf(const json& value) {
    if (value.is_string()) return value.get<std::string>();
    // Tested before the signed case, which would match too and print a uid above the int64 range
    // as a negative number.
    if (value.is_number_unsigned()) return std::to_string(value.get<std::uint64_t>());
    if (value.is_number_integer()) return std::to_string(value.get<std::int64_t>());
    return std::nullopt;
}

// The pointer leads into `object` and is valid only as long as the document lives. A missing
// member is noted in `reading`, so callers just return false on null.
const json* member(const json& object, const char* name, Reading& reading) {
    auto found = object.find(name);
    if (found == object.end()) {
        reading.fail(std::string("field \"") + name + "\" is missing");
        return nullptr;
    }
    return &*found;
}

// The field overloads share one contract: true when `out` was filled, false with a reason in
// `reading` otherwise. The type of `out` picks the overload and with it the conversions allowed.
// For a single value, `out` is untouched on failure.
bool field(const json& object, const char* name, int& out, Reading& reading) {
    const json* value = member(object, name, reading);
    if (!value) return false;
    auto read = integerOf(*value);
    if (!read) return reading.fail(std::string("field \"") + name + "\" is not a whole number in range");
    out = *read;
    return true;
}

bool field(const json& object, const char* name, double& out, Reading& reading) {
    const json* value = member(object, name, reading);
    if (!value) return false;
    auto read = realOf(*value);
    if (!read) return reading.fail(std::string("field \"") + name + "\" is not a number");
    out = *read;
    return true;
}

bool field(const json& object, const char* name, std::string& out, Reading& reading) {
    const json* value = member(object, name, reading);
    if (!value) return false;
    auto read = textOf(*value);
    if (!read) return reading.fail(std::string("field \"") + name + "\" is not a text");
    out = std::move(*read);
    return true;
}

// Positions matter in a list of scores, so one unreadable entry refuses the whole list.
bool field(const json& object, const char* name, std::vector<int>& out, Reading& reading) {
    const json* value = member(object, name, reading);
    if (!value) return false;
    if (!value->is_array()) return reading.fail(std::string("field \"") + name + "\" is not a list");
    for (const json& entry : *value) {
        auto read = integerOf(entry);
        if (!read) return reading.fail(std::string("an entry of \"") + name + "\" is not a whole number");
        // Entries are appended, so `out` has to start empty. A failure halfway leaves the earlier
        // entries in it, which does no harm because the parsers drop the whole reply then.
        out.push_back(*read);
    }
    return true;
}

// One entry that is neither a text nor an integer refuses the whole list, unlike the uid map and
// the request list, where such entries are skipped.
bool field(const json& object, const char* name, std::vector<std::string>& out, Reading& reading) {
    const json* value = member(object, name, reading);
    if (!value) return false;
    if (!value->is_array()) return reading.fail(std::string("field \"") + name + "\" is not a list");
    for (const json& entry : *value) {
        auto read = textOf(entry);
        if (!read) return reading.fail(std::string("an entry of \"") + name + "\" is not a uid");
        out.push_back(std::move(*read));
    }
    return true;
}

// uid -> number. Each entry stands alone: an unreadable one is logged and skipped.
bool field(const json& object, const char* name, std::map<std::string, int>& out, Reading& reading) {
    const json* value = member(object, name, reading);
    if (!value) return false;
    if (!value->is_object()) return reading.fail(std::string("field \"") + name + "\" is not an object");
    int skipped = 0;
    for (const auto& [uid, entry] : value->items()) {
        auto read = integerOf(entry);
        if (read) {
            out[uid] = *read;
        } else {
            ++skipped;
        }
    }
    if (skipped > 0)
        rt::log().warn("web service \"{}\": skipped {} entr{} of \"{}\" that are not whole numbers",
                       reading.endpoint, skipped, skipped == 1 ? "y" : "ies", name);
    return true;
}

// A missing or non-list member fails, but entries are judged one by one: an unreadable request is
// counted and left out while the others are kept in their order.
bool field(const json& object, const char* name, std::vector<FbRequest>& out, Reading& reading) {
    const json* value = member(object, name, reading);
    if (!value) return false;
    if (!value->is_array()) return reading.fail(std::string("field \"") + name + "\" is not a list");
    int skipped = 0;
    for (const json& entry : *value) {
        // Both stay empty when the entry is not an object, so it falls into the skipped count
        // without a case of its own.
        std::optional<int> type;
        std::optional<std::string> uid;
        if (entry.is_object()) {
            if (auto rt = entry.find("rt"); rt != entry.end()) type = integerOf(*rt);
            if (auto sender = entry.find("uid"); sender != entry.end()) uid = textOf(*sender);
        }
        if (type && uid) {
            out.push_back({*type, std::move(*uid)});
        } else {
            ++skipped;
        }
    }
    if (skipped > 0)
        rt::log().warn("web service \"{}\": skipped {} request{} without a readable \"rt\" and \"uid\"",
                       reading.endpoint, skipped, skipped == 1 ? "" : "s");
    return true;
}

// A plain function pointer: parsers keep no state, and whatever they have to report goes through
// the Reading they are given.
template <class Reply>
using Parser = std::optional<Reply> (*)(const json&, Reading&);

// For calls where the tag alone says the request was accepted; it can't fail and looks at no other
// member.
std::optional<NoReplyFields> parseNothing(const json&, Reading&) {
    return NoReplyFields{};
}

// All members are required. The && chain stops at the first that can't be read, so the log names
// that one and the partly filled reply is discarded.
std::optional<LoginReply> parseLogin(const json& o, Reading& r) {
    LoginReply reply;
    bool ok = field(o, "id", reply.playerId, r) && field(o, "fbUid", reply.facebookUid, r) &&
              field(o, "pc", reply.promotionalCode, r) && field(o, "pl", reply.promotionalLevel, r) &&
              field(o, "spwc", reply.spinWaitingMs, r) && field(o, "g", reply.gold, r) &&
              field(o, "s", reply.secret, r) && field(o, "gfre", reply.goldForRefillEnergies, r);
    return ok ? std::optional(std::move(reply)) : std::nullopt;
}

std::optional<ScoreSyncReply> parseScoreSync(const json& o, Reading& r) {
    ScoreSyncReply reply;
    bool ok = field(o, "fsid", reply.firstStageId, r) && field(o, "ss", reply.scores, r);
    return ok ? std::optional(std::move(reply)) : std::nullopt;
}

std::optional<StageFriendsScoresReply> parseStageFriendsScores(const json& o, Reading& r) {
    StageFriendsScoresReply reply;
    bool ok = field(o, "sid", reply.stageId, r) && field(o, "sfss", reply.scores, r);
    return ok ? std::optional(std::move(reply)) : std::nullopt;
}

// Only a missing or non-object "fss" fails here. Single unreadable levels are dropped by the map
// overload, so the reply may hold fewer uids than were asked for.
std::optional<FriendsStagesReply> parseFriendsStages(const json& o, Reading& r) {
    FriendsStagesReply reply;
    return field(o, "fss", reply.levels, r) ? std::optional(std::move(reply)) : std::nullopt;
}

std::optional<FbRequestsReply> parseFbRequests(const json& o, Reading& r) {
    FbRequestsReply reply;
    return field(o, "fbrqs", reply.requests, r) ? std::optional(std::move(reply)) : std::nullopt;
}

std::optional<AcceptEnergiesReply> parseAcceptEnergies(const json& o, Reading& r) {
    AcceptEnergiesReply reply;
    return field(o, "sfuids", reply.senders, r) ? std::optional(std::move(reply)) : std::nullopt;
}

std::optional<BuyItemReply> parseBuyItem(const json& o, Reading& r) {
    BuyItemReply reply;
    bool ok = field(o, "sg", reply.goldCharged, r) && field(o, "iid", reply.itemId, r) &&
              field(o, "eia", reply.amount, r);
    return ok ? std::optional(reply) : std::nullopt;
}

std::optional<GoldChargedReply> parseGoldCharged(const json& o, Reading& r) {
    GoldChargedReply reply;
    return field(o, "sg", reply.goldCharged, r) ? std::optional(reply) : std::nullopt;
}

std::optional<SpinReply> parseSpin(const json& o, Reading& r) {
    SpinReply reply;
    bool ok = field(o, "eg", reply.gold, r) && field(o, "eh", reply.hammers, r);
    return ok ? std::optional(reply) : std::nullopt;
}

// A tag from outside is shown in the log only in part.
std::string shortened(const std::string& text) {
    // A text of 24 bytes passes whole; one of 25 becomes its first 24 bytes and "...".
    constexpr std::size_t limit = 24;
    return text.size() <= limit ? text : text.substr(0, limit) + "...";
}

template <class Reply>
WebResult<Reply> interpret(std::string_view endpoint, const std::string& body,
                           const std::vector<std::string>& tags, Parser<Reply> parse) {
    WebResult<Reply> result;
    // Refused is set up front, so the early returns below need only log their reason. Accepted is
    // set at the very end, once the parser has succeeded.
    result.outcome = WebOutcome::Refused;
    // The last argument turns exceptions off; malformed text then gives a discarded value, which
    // is tested next.
    json document = json::parse(body, nullptr, false);
    if (document.is_discarded()) {
        rt::log().warn("web service \"{}\": refused: the reply is not JSON", endpoint);
        return result;
    }
    if (!document.is_object()) {
        rt::log().warn("web service \"{}\": refused: the reply is not a JSON object", endpoint);
        return result;
    }
    auto mt = document.find("mt");
    if (mt == document.end() || !mt->is_string() || mt->get_ref<const std::string&>().empty()) {
        rt::log().warn("web service \"{}\": refused: the reply has no \"mt\" tag", endpoint);
        return result;
    }
    const auto& tag = mt->get_ref<const std::string&>();
    // The error tag is handled before the comparison with `tags`, so a refusal by the service
    // keeps its code instead of being logged as an unexpected tag. A code that is missing or
    // unreadable leaves errorCode empty.
    if (tag == "er") {
        if (auto ec = document.find("ec"); ec != document.end()) result.errorCode = textOf(*ec).value_or("");
        rt::log().warn("web service \"{}\": refused with error code \"{}\"", endpoint,
                       shortened(result.errorCode));
        return result;
    }
    if (std::find(tags.begin(), tags.end(), tag) == tags.end()) {
        // tags.front() needs at least one tag, so a call that passes a handler must name one.
        rt::log().warn("web service \"{}\": refused: reply tag \"{}\" where \"{}\" was expected", endpoint,
                       shortened(tag), tags.front());
        return result;
    }
    Reading reading{endpoint, {}};
    auto reply = parse(document, reading);
    if (!reply) {
        rt::log().warn("web service \"{}\": refused: {}", endpoint, reading.why);
        return result;
    }
    result.outcome = WebOutcome::Accepted;
    result.reply = std::move(*reply);
    return result;
}

// A uid that is not valid UTF-8 is written with replacement characters instead of ending the call.
std::string jsonText(const json& value) {
    // With its default error handler, dump throws on invalid UTF-8. The indent of -1 gives compact
    // text on one line.
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

rt::FormFields commonFields() {
    return rt::FormFields{{"gid", GameConfig::gameId}};
}

// Adds the player's id and secret to the common fields, for calls made in the name of a logged-in
// player.
rt::FormFields playerFields(const ServiceIdentity& identity) {
    rt::FormFields fields = commonFields();
    fields.add("pid", identity.playerId).add("sc", identity.secret);
    return fields;
}

// `tags`: the reply tags the call accepts, the usual one first.
template <class Reply>
void call(std::string_view endpoint, const rt::FormFields& fields, std::vector<std::string> tags,
          Parser<Reply> parse, WebServiceClient::Handler<Reply> handler) {
    // An owned copy, because the callbacks below use the name after this function has returned,
    // when the view may no longer be valid.
    std::string name(endpoint);
    if (!WebServiceClient::isAvailable()) {
        rt::log().debug("web service \"{}\": not sent, no service address is configured", name);
        if (handler) {
            // The failure is handed on through a delay of 0 rather than told directly, so that a
            // caller meets the same callback style as for a request that was sent.
            Helper::delayThenCallback(0, [handler = std::move(handler)](DataTimer&) {
                handler(WebResult<Reply>{WebOutcome::Failed, {}, {}});
            });
        }
        return;
    }
    if (!handler) {
        // The name is appended to the address as it is, so the address has to end with its own
        // separator.
        Helper::loadWebService(WebServiceClient::baseUrl() + name, fields);
        return;
    }
    // The handler is copied into both callbacks, since either may be the one to run. Any body goes
    // to interpret, which chooses between Accepted and Refused; Failed comes from the second
    // callback alone.
    Helper::loadWebService(
        WebServiceClient::baseUrl() + name, fields,
        [name, tags = std::move(tags), parse, handler](const std::string& body) {
            handler(interpret<Reply>(name, body, tags, parse));
        },
        [name, handler] {
            rt::log().warn("web service \"{}\": no reply (transport failure or time-out)", name);
            handler(WebResult<Reply>{WebOutcome::Failed, {}, {}});
        });
}

}  // namespace

const std::string& WebServiceClient::baseUrl() {
    static const std::string configured(GameConfig::hostUrl);
    // The override is looked up on each call, while the configured address is built once.
    // Resetting the override therefore brings the configured one back.
    const auto& override = baseUrlOverride();
    return override ? *override : configured;
}

void WebServiceClient::setBaseUrlForTests(std::string url) {
    baseUrlOverride() = std::move(url);
}

void WebServiceClient::resetBaseUrlForTests() {
    baseUrlOverride().reset();
}

// Runs before there is a player id or secret, so it sends the common fields with the access token.
// The reply brings both, for the ServiceIdentity that other calls need.
void WebServiceClient::loginFacebook(const std::string& accessToken, int otherSourceGold,
                                     Handler<LoginReply> handler) {
    rt::FormFields fields = commonFields();
    fields.add("at", accessToken).add("osg", otherSourceGold);
    call<LoginReply>("login_facebook", fields, {"lf"}, parseLogin, std::move(handler));
}

void WebServiceClient::syncScores(const ServiceIdentity& identity, const std::vector<int>& blockScores,
                                  int firstStageId, Handler<ScoreSyncReply> handler) {
    rt::FormFields fields = playerFields(identity);
    // The scores go as one JSON list in a single form field. The stage range is inclusive, hence
    // the - 1: a block starting at stage 1 ends at stage blockSize.
    fields.add("scs", jsonText(blockScores))
        .add("fsid", firstStageId)
        .add("tsid", firstStageId + blockSize - 1);
    call<ScoreSyncReply>("sss", fields, {"sss"}, parseScoreSync, std::move(handler));
}

void WebServiceClient::getStageFriendsScores(const std::vector<std::string>& uids, int stageId,
                                             Handler<StageFriendsScoresReply> handler) {
    rt::FormFields fields = commonFields();
    fields.add("fuids", jsonText(uids)).add("sid", stageId);
    call<StageFriendsScoresReply>("get_stage_friends_scores", fields, {"gsfss"}, parseStageFriendsScores,
                                  std::move(handler));
}

void WebServiceClient::getFriendsStages(const std::vector<std::string>& uids,
                                        Handler<FriendsStagesReply> handler) {
    rt::FormFields fields = commonFields();
    // The uids travel as one field holding a JSON list, such as ["12","34"], not as repeated form
    // fields.
    fields.add("fuids", jsonText(uids));
    call<FriendsStagesReply>("get_friends_stages", fields, {"gfss"}, parseFriendsStages, std::move(handler));
}

void WebServiceClient::getFbRequests(const ServiceIdentity& identity, const std::string& ownUid,
                                     Handler<FbRequestsReply> handler) {
    rt::FormFields fields = playerFields(identity);
    fields.add("fbuid", ownUid);
    call<FbRequestsReply>("get_fb_requests", fields, {"gfbrqs"}, parseFbRequests, std::move(handler));
}

void WebServiceClient::acceptEnergies(const ServiceIdentity& identity, const std::string& ownUid,
                                      const std::vector<std::string>& senders,
                                      Handler<AcceptEnergiesReply> handler) {
    rt::FormFields fields = playerFields(identity);
    // Here the player is the receiver, so the own uid goes under "rfuid" and the list under
    // "sfuids", the reverse of sendFbRequests and replyFbRequests.
    fields.add("rfuid", ownUid).add("sfuids", jsonText(senders)).add("imb", 1);
    call<AcceptEnergiesReply>("accept_energies", fields, {"aes"}, parseAcceptEnergies, std::move(handler));
}

void WebServiceClient::replyFbRequests(const ServiceIdentity& identity, const std::string& ownUid,
                                       const std::vector<std::string>& receivers,
                                       Handler<NoReplyFields> handler) {
    rt::FormFields fields = playerFields(identity);
    fields.add("sfuid", ownUid).add("rfuids", jsonText(receivers)).add("rqtt", "e");
    // Same fields as sendFbRequests; the endpoint and the expected tag tell the two calls apart.
    call<NoReplyFields>("reply_fb_requests", fields, {"rfbrqs"}, parseNothing, std::move(handler));
}

void WebServiceClient::sendFbRequests(const ServiceIdentity& identity, const std::string& ownUid,
                                      const std::vector<std::string>& receivers,
                                      Handler<NoReplyFields> handler) {
    rt::FormFields fields = playerFields(identity);
    fields.add("sfuid", ownUid).add("rfuids", jsonText(receivers)).add("rqtt", "e");
    call<NoReplyFields>("send_fb_requests", fields, {"sfbrqs"}, parseNothing, std::move(handler));
}

void WebServiceClient::ignoreFbRequests(const ServiceIdentity& identity, const std::string& ownUid,
                                        const std::vector<std::string>& senders, int requestType,
                                        Handler<NoReplyFields> handler) {
    rt::FormFields fields = playerFields(identity);
    fields.add("sfuid", ownUid).add("rfuids", jsonText(senders)).add("rqti", requestType);
    call<NoReplyFields>("ignore_fb_requests", fields, {"ifbrqs"}, parseNothing, std::move(handler));
}

void WebServiceClient::buyItemWithGold(const ServiceIdentity& identity, int itemId,
                                       Handler<BuyItemReply> handler) {
    rt::FormFields fields = playerFields(identity);
    fields.add("iid", itemId);
    // Either tag is accepted and both are read by the same parser. When neither matches, the log
    // names the first as the expected one.
    call<BuyItemReply>("buy_item_with_gold_mobile", fields, {"biwgm", "biwg"}, parseBuyItem,
                       std::move(handler));
}

void WebServiceClient::buyMovesWithGold(const ServiceIdentity& identity, int level, int purchasesMade,
                                        Handler<GoldChargedReply> handler) {
    rt::FormFields fields = playerFields(identity);
    fields.add("sid", level).add("t", purchasesMade);
    call<GoldChargedReply>("buy_moves_with_gold", fields, {"bmwg"}, parseGoldCharged, std::move(handler));
}

void WebServiceClient::refillEnergyWithGold(const ServiceIdentity& identity, int stageId,
                                            Handler<GoldChargedReply> handler) {
    rt::FormFields fields = playerFields(identity);
    fields.add("sid", stageId);
    // Shares its parser with buyMovesWithGold, as both replies are read for the charged gold
    // alone.
    call<GoldChargedReply>("refill_energy_with_gold_mobile", fields, {"rewgm", "rewg"}, parseGoldCharged,
                           std::move(handler));
}

void WebServiceClient::spinLuckyWheel(const ServiceIdentity& identity, Handler<SpinReply> handler) {
    call<SpinReply>("player_spin_lucky_wheel", playerFields(identity), {"pslw"}, parseSpin,
                    std::move(handler));
}

namespace {

// Sends without a handler, so the result is neither interpreted nor reported. That is why the tag
// list may be empty here, and parseNothing is passed only to complete the call.
void notify(std::string_view endpoint, int playerId, int level) {
    rt::FormFields fields = commonFields();
    fields.add("pid", playerId).add("lvl", level);
    call<NoReplyFields>(endpoint, fields, {}, parseNothing, {});
}

}  // namespace

void WebServiceClient::notifyLevelLike(int playerId, int level) {
    notify("player_level_like", playerId, level);
}

void WebServiceClient::notifyLevelShare(int playerId, int level) {
    notify("player_level_share", playerId, level);
}

void WebServiceClient::notifyShareWon(int playerId, int level) {
    notify("player_share_won", playerId, level);
}

}  // namespace bm
