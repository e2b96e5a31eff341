#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "player/FriendScores.h"
#include "player/WebServiceMessages.h"

namespace bm {

class Player;

// Per stage, the best scores of the friends and rivals shown in its leaderboard: cached locally and
// refreshed from the game web service once per stage while the holder lives. Always owned by
// std::shared_ptr (replies hold it weakly; a holder replaced at logout takes no more replies).
//
// Without a service address (the offline build) the holder behaves as for a player who is not connected.
class FriendScoresHolder : public std::enable_shared_from_this<FriendScoresHolder> {
  public:
    using StageScores = std::map<std::string, int>;  // uid -> best score

    // Loads the stored friends' scores through the platform.
    explicit FriendScoresHolder(std::weak_ptr<const Player> player);

    // The scores of the stage, or none while its first request is out. The map handed out never
    // changes: a later reply caches a new one.
    std::shared_ptr<const StageScores> getFriendScoresFromStageId(int stage);
    void requestFriendScoresFromStageId(int stage);
    // After an accepted server login: stages cached empty while not connected are asked for again.
    void resetFromOfflineMode();

    bool offlineMode() const { return _offlineMode; }
    int highestLevel() const { return _highestLevel; }

  private:
    void cacheEmpty(const std::string& key);
    void onReply(int stage, const WebResult<StageFriendsScoresReply>& result);
    void store(const Player& player) const;

    std::weak_ptr<const Player> _player;
    std::map<std::string, std::shared_ptr<const StageScores>> _scoreOfLevels;
    std::set<std::string> _requesting;  // stages with a request out
    std::set<std::string> _refreshed;   // stages this holder has asked for
    bool _offlineMode = false;
    int _highestLevel = 0;
};

}  // namespace bm
