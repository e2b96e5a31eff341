#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "player/FriendInfo.h"
#include "player/FriendScores.h"
#include "player/PlayerStates.h"
#include "player/SecretStore.h"

namespace bm {

// Everything the game remembers between runs: the SQLite file "local.db" in the application's private
// storage directory. Every operation opens its own connection and closes it before it returns. No error
// reaches the caller: each is logged and the operation goes on or returns its fallback.
//
// The session secret goes to the desktop session's Secret Service when there is one, and the column
// `secret` then stays empty; without one the column holds it (the file is readable by its owner only).
class SQLiteHelper {
  public:
    using EpochClock = std::function<std::int64_t()>;  // whole seconds since 1970

    // `storageDirectory` is the private storage directory (0700), made by the caller. Creates the file
    // (0600), the tables and the two rows when missing, and upgrades the schema. A damaged file is moved
    // aside, never overwritten, and a new database is started.
    explicit SQLiteHelper(const std::filesystem::path& storageDirectory, EpochClock epochSeconds = {});

    const std::filesystem::path& databasePath() const { return _databasePath; }

    void saveCachedFacebookUid(const std::string& uid);
    // "" when it can't be read.
    std::string getCachedFacebookUid();

    void resetPlayerScores();
    // Deletes the friends' scores, then the friends.
    void resetFriends();

    // Empty when nothing can be read.
    FriendScores loadFriendScores();
    // Inserts or raises the scores of the stages 1 to `highestLevel` for the uids of `friends`; other
    // uids are not stored and no score is lowered.
    void saveFriendScores(const std::vector<FriendInfo>& friends, const FriendScores& scores,
                          int highestLevel);

    // Empty when nothing can be read.
    std::vector<FriendInfo> loadFriendInfos();
    // Updates or inserts each friend; an unknown last level is stored as 0.
    void saveFriendInfos(const std::vector<FriendInfo>& friends);

    // The three settings "bgmState", "sfxState" and "lastTimePopSendEnergyDialog"; other names are
    // ignored (set) or give "live" (get).
    void setCookie(const std::string& name, const std::string& value);
    std::string getCookie(const std::string& name);

    // Own best scores indexed by stage, entry 0 a placeholder 0. Stores new stages and raised scores,
    // never lowers one.
    void saveScores(const std::vector<int>& scores);
    // [0] followed by the stored scores in stage order; [0] when nothing can be read.
    std::vector<int> loadScores();

    // Writes player row 0; the settings columns are left alone.
    void savePlayerStates(const PlayerStates& player);
    // None when player row 0 can't be read.
    std::optional<PlayerStates> loadPlayerStates();

  private:
    bool prepareFile();
    bool refuseLinks();
    std::optional<std::string> findDamage();
    std::optional<std::string> findMissingColumns();
    // `problem` completes "local.db ..." in the log; `tag` names the moved file (local.db.TAG-time).
    bool moveAside(const std::string& problem, std::string_view tag = "damaged");
    void createSchema();
    void warnSecretInDatabase();

    std::filesystem::path _databasePath;
    std::string _secretKey;
    EpochClock _epochSeconds;
    SecretStore _secrets;
    bool _warnedSecretInDatabase = false;
};

}  // namespace bm
