/*
 * Serves friends' scores per stage from a cache that starts with the stored scores and is
 * refreshed by web requests. A read returns what is cached and, if the stage has not been
 * refreshed yet, starts a request whose reply replaces the map and saves the whole cache. Two sets
 * steer this: one for stages with a request out, one for stages already asked for. Offline reads
 * cache empty maps, which resetFromOfflineMode throws away.
 */
#include "player/FriendScoresHolder.h"

#include <algorithm>

#include "player/PlatformWrapper.h"
#include "player/Player.h"
#include "player/WebServiceClient.h"
#include "runtime/core/Log.h"

namespace bm {

FriendScoresHolder::FriendScoresHolder(std::weak_ptr<const Player> player) : _player(std::move(player)) {
    if (!PlatformWrapper::platform) return;
    for (auto& [stage, scores] : PlatformWrapper::platform->loadFriendScores())
        _scoreOfLevels[stage] = std::make_shared<const StageScores>(std::move(scores));
}

std::shared_ptr<const FriendScoresHolder::StageScores> FriendScoresHolder::getFriendScoresFromStageId(
    int stage) {
    const std::string key = std::to_string(stage);
    auto cached = _scoreOfLevels.find(key);
    if (cached == _scoreOfLevels.end()) {
        requestFriendScoresFromStageId(stage);
        return nullptr;
    }
    // Taken before the request, which may put an empty map under this key; this call still returns
    // the scores it found.
    auto scores = cached->second;
    if (!_refreshed.contains(key)) requestFriendScoresFromStageId(stage);
    return scores;
}

void FriendScoresHolder::requestFriendScoresFromStageId(int stage) {
    auto player = _player.lock();
    if (!player) return;
    const std::string key = std::to_string(stage);
    if (!player->isConnected() || !WebServiceClient::isAvailable()) {
        cacheEmpty(key);
        _offlineMode = true;
        return;
    }
    if (_requesting.contains(key)) return;
    // Marked before the uids are looked at, so a stage without friends is not asked for on each
    // later read.
    _refreshed.insert(key);
    std::vector<std::string> uids = player->getFriendUidsAtLevel(stage);
    if (uids.empty()) {
        cacheEmpty(key);
        return;
    }
    _requesting.insert(key);
    WebServiceClient::getStageFriendsScores(
        uids, stage, [weak = weak_from_this(), stage](const WebResult<StageFriendsScoresReply>& result) {
            if (auto self = weak.lock()) self->onReply(stage, result);
        });
}

void FriendScoresHolder::resetFromOfflineMode() {
    if (!_offlineMode) return;
    _offlineMode = false;
    // With the cache empty, the next read of a stage misses and asks again, even when _refreshed
    // names it: that set is checked only for cached stages.
    _scoreOfLevels.clear();
    _requesting.clear();
}

void FriendScoresHolder::cacheEmpty(const std::string& key) {
    _scoreOfLevels[key] = std::make_shared<const StageScores>();
}

void FriendScoresHolder::onReply(int stage, const WebResult<StageFriendsScoresReply>& result) {
    if (result.outcome == WebOutcome::Failed) {
        _requesting.clear();
        return;
    }
    // A refused stage keeps its request mark, so it is not asked again while this holder lives.
    if (!result.accepted()) return;
    if (result.reply.stageId != stage) {
        rt::log().warn("friends' scores: the reply for stage {} names stage {}; dropped", stage,
                       result.reply.stageId);
        return;
    }
    const std::string key = std::to_string(stage);
    _scoreOfLevels[key] = std::make_shared<const StageScores>(result.reply.scores);
    _highestLevel = std::max(_highestLevel, stage);
    _requesting.erase(key);
    if (auto player = _player.lock()) store(*player);
}

void FriendScoresHolder::store(const Player& player) const {
    if (!PlatformWrapper::platform) return;
    FriendScores scores;
    for (const auto& [stage, stageScores] : _scoreOfLevels)
        scores[stage] = *stageScores;
    PlatformWrapper::platform->saveFriendScores(player.friendInfos(), scores, _highestLevel);
}

}  // namespace bm
