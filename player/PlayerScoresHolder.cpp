/*
 * Keeps the best score of each stage in a list indexed by stage and merges it with the game web
 * service through a chain of block requests. A saved score or an explicit resync stores the list,
 * raises the generation and sends the block from stage 1; a valid reply is merged, and a full one
 * sends the next block. The chain ends as Synced or Failed, and both ends store the merged list.
 * The generation ties replies to their chain, so code that restarts the sync or clears the list
 * has to raise it.
 */
#include "player/PlayerScoresHolder.h"

#include <algorithm>

#include "player/PlatformWrapper.h"
#include "player/Player.h"
#include "player/WebServiceClient.h"
#include "runtime/core/Log.h"
#include "shell/GameConfig.h"

namespace bm {

PlayerScoresHolder::PlayerScoresHolder(std::weak_ptr<const Player> player) : _player(std::move(player)) {
    if (PlatformWrapper::platform) {
        _scores = PlatformWrapper::platform->loadScores();
        // Index 0 has to exist even when the platform returns an empty list: with a size of 0 the
        // next stage would be 0 and a score for stage 1 would be refused.
        if (_scores.empty()) _scores.push_back(0);
    }
}

int PlayerScoresHolder::getScoreAtStage(int stage) const {
    if (stage < 0 || static_cast<std::size_t>(stage) >= _scores.size()) return -1;
    return _scores[static_cast<std::size_t>(stage)];
}

int PlayerScoresHolder::getHighestStageId() const {
    return static_cast<int>(_scores.size()) - 1;
}

bool PlayerScoresHolder::isSyncing() const {
    return _syncState == ScoreSyncState::NotSynced || _syncState == ScoreSyncState::Syncing;
}

void PlayerScoresHolder::saveScoreForStage(int score, int stage) {
    // With {0, 500, 300} the next stage is 3: a score for stage 3 is appended, stage 2 needs more
    // than 300, and stage 4 is refused.
    const int next = static_cast<int>(_scores.size());
    // Stages are reached in order; a score for a stage beyond the next one would land on the wrong stage.
    if (stage < 1 || stage > next || stage > GameConfig::maxLevel || score < 0) {
        rt::log().error("own scores: ignored a score of {} for stage {} (the next stage is {})", score, stage,
                        next);
        return;
    }
    if (stage == next) {
        _scores.push_back(score);
    } else if (score > _scores[static_cast<std::size_t>(stage)]) {
        _scores[static_cast<std::size_t>(stage)] = score;
    } else {
        return;
    }
    resyncAllStages();
}

void PlayerScoresHolder::resyncAllStages() {
    // Stored before the player check, so the score of a player without a server id is still kept
    // locally.
    store();
    auto player = _player.lock();
    if (!player || player->playerId() < 1) return;
    // Raised before the first block goes out, because the callback captures this number and
    // replies of the previous chain must no longer match it.
    ++_generation;
    _lastSyncStageId = 0;
    _syncState = ScoreSyncState::Syncing;
    sendBlock(1);
}

void PlayerScoresHolder::resetPlayerScores() {
    _scores = {0};
    _lastSyncStageId = 0;
    ++_generation;
    _syncState = ScoreSyncState::NotSynced;
}

void PlayerScoresHolder::sendBlock(int firstStageId) {
    auto player = _player.lock();
    if (!player) return;
    std::vector<int> block;
    // The block may be empty: with 60 stages reached, the block from 61 carries no scores but
    // still lets the service return later ones.
    for (int stage = firstStageId; stage < firstStageId + WebServiceClient::blockSize &&
                                   static_cast<std::size_t>(stage) < _scores.size();
         ++stage)
        block.push_back(_scores[static_cast<std::size_t>(stage)]);
    WebServiceClient::syncScores(player->serviceIdentity(), block, firstStageId,
                                 [weak = weak_from_this(), generation = _generation,
                                  firstStageId](const WebResult<ScoreSyncReply>& result) {
                                     if (auto self = weak.lock())
                                         self->onBlockReply(generation, firstStageId, result);
                                 });
}

void PlayerScoresHolder::onBlockReply(std::uint64_t generation, int firstStageId,
                                      const WebResult<ScoreSyncReply>& result) {
    if (generation != _generation) {
        rt::log().debug("own scores: dropped a reply of a superseded sync");
        return;
    }
    if (!result.accepted()) {
        failSync(firstStageId, result.outcome == WebOutcome::Refused ? "was refused" : "got no reply");
        return;
    }
    const ScoreSyncReply& reply = result.reply;
    if (reply.firstStageId != firstStageId) {
        failSync(firstStageId, "was answered for another stage");
        return;
    }
    if (std::any_of(reply.scores.begin(), reply.scores.end(), [](int score) { return score < 0; })) {
        failSync(firstStageId, "was answered with a negative score");
        return;
    }
    const int previous = _lastSyncStageId;
    int ignored = 0;
    for (std::size_t i = 0; i < reply.scores.size(); ++i) {
        const int stage = firstStageId + static_cast<int>(i);
        if (stage > GameConfig::maxLevel) {
            ignored = static_cast<int>(reply.scores.size() - i);
            break;
        }
        const int score = reply.scores[i];
        // The list reaches at least to stage - 1 here, because a block starts right after the last
        // merged stage and a reset drops the chain. The append therefore lands exactly on index
        // stage.
        if (static_cast<std::size_t>(stage) >= _scores.size()) {
            _scores.push_back(score);
        } else {
            auto& kept = _scores[static_cast<std::size_t>(stage)];
            kept = std::max(kept, score);
        }
        _lastSyncStageId = stage;
    }
    if (ignored > 0)
        rt::log().warn("own scores: ignored {} score(s) the service sent for stages above {}", ignored,
                       GameConfig::maxLevel);
    // With blocks of 60, a reply of 60 scores from stage 1 ends at 60 and stage 61 is requested;
    // 35 more end at 95 and finish the chain. An empty reply leaves the last stage at 60, so the
    // comparison with previous is what stops the same block from being requested again and again.
    const bool fullBlock =
        _lastSyncStageId != previous && _lastSyncStageId % WebServiceClient::blockSize == 0;
    if (fullBlock && _lastSyncStageId < GameConfig::maxLevel) {
        sendBlock(_lastSyncStageId + 1);
        return;
    }
    _syncState = ScoreSyncState::Synced;
    store();
}

void PlayerScoresHolder::failSync(int firstStageId, const char* reason) {
    rt::log().warn("own scores: the sync block from stage {} {}; the sync ends until the next restart",
                   firstStageId, reason);
    _syncState = ScoreSyncState::Failed;
    // Scores merged from earlier blocks are kept, so memory and database stay alike.
    store();
}

void PlayerScoresHolder::store() {
    if (PlatformWrapper::platform) PlatformWrapper::platform->saveScores(_scores);
}

}  // namespace bm
