#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "player/WebServiceMessages.h"

namespace bm {

class Player;

enum class ScoreSyncState {
    NotSynced,  // no sync has completed since the holder was made (or its scores were reset)
    Syncing,    // a chain of blocks is out
    Synced,     // the last chain completed
    Failed,     // a block of the last chain was refused or got no reply
};

// The player's own best score of every stage (stage = level number), kept locally and merged with the
// game web service in blocks of 60 stages. Always owned by std::shared_ptr (replies hold it weakly).
//
// Every restart of the sync begins a new chain; replies of an earlier chain are dropped, and a reply
// whose first stage is not the block's own ends the chain as failed, so a score never lands on another
// stage. When the service knows a lower score than the player's, the higher one stays, in memory and in
// the database alike (the database never lowers a score).
class PlayerScoresHolder : public std::enable_shared_from_this<PlayerScoresHolder> {
  public:
    // Loads the stored scores through the platform.
    explicit PlayerScoresHolder(std::weak_ptr<const Player> player);

    // -1 when the stage has no score; stage 0 is a placeholder 0.
    int getScoreAtStage(int stage) const;
    // The highest stage with a score, 0 for none: the reached level.
    int getHighestStageId() const;
    // Index = stage; entry 0 is the placeholder.
    const std::vector<int>& scores() const { return _scores; }

    // Records a result: the first score of the next stage, or a better score of a reached one, is
    // stored and synchronised; anything else changes nothing.
    void saveScoreForStage(int score, int stage);
    // Stores the list and, for a player with a server id, starts the sync again from stage 1.
    void resyncAllStages();

    // True until a sync completes or fails: also for a player who never had a server id.
    bool isSyncing() const;
    ScoreSyncState syncState() const { return _syncState; }
    int lastSyncStageId() const { return _lastSyncStageId; }

    // Forgets every score (the stored ones were deleted by the platform); a chain still out is dropped.
    void resetPlayerScores();

  private:
    void sendBlock(int firstStageId);
    void onBlockReply(std::uint64_t generation, int firstStageId, const WebResult<ScoreSyncReply>& result);
    void failSync(int firstStageId, const char* reason);
    void store();

    std::weak_ptr<const Player> _player;
    std::vector<int> _scores{0};
    int _lastSyncStageId = 0;
    ScoreSyncState _syncState = ScoreSyncState::NotSynced;
    std::uint64_t _generation = 0;
};

}  // namespace bm
