/*
 * Stores the local player, own scores, friends and settings in the SQLite file local.db, with the
 * session secret kept in the Secret Service when that accepts it. Construction deals with links,
 * creates a private file, moves a damaged one aside and then builds or upgrades the tables; the
 * load and save methods rely on that work. They open a connection per call through readDatabase or
 * writeDatabase, which log a failure and return a fallback or drop the write. Lists are saved in
 * one transaction, in which a single failed row can be skipped.
 */
#include "player/SQLiteHelper.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <limits>
#include <set>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "runtime/core/Log.h"

namespace bm {

namespace fs = std::filesystem;

namespace {

// How long SQLite waits for a lock held by another connection before a call fails as busy; it
// applies to each connection made by openDatabase.
constexpr int kBusyTimeoutMs = 2000;
// Bounds the list rebuilt from a damaged table; the game has 180 stages.
constexpr std::int64_t kHighestStage = 10000;

// The name is needed apart from the statement: it goes into log messages and into the column check
// of findMissingColumns.
struct TableSchema {
    const char* name;
    const char* create;
};

// These are the tables of version 1. The columns in kUpgradeColumns are left out on purpose, since
// upgradeSchema adds them to new and old files alike. IF NOT EXISTS lets the statements run at
// every start without touching existing tables.
constexpr std::array<TableSchema, 6> kTables{{
    {"players",
     "CREATE TABLE IF NOT EXISTS players (id INTEGER PRIMARY KEY, fb_uid TEXT NOT NULL DEFAULT '', "
     "gold INTEGER NOT NULL DEFAULT 50, energy INTEGER NOT NULL DEFAULT 5, max_energy INTEGER NOT NULL "
     "DEFAULT 5, "
     "last_time_energy_increased INTEGER NOT NULL, hammer INTEGER NOT NULL DEFAULT 3, "
     "unlocked_ticket_node_time INTEGER NOT NULL DEFAULT -1, sfx_state TEXT NOT NULL DEFAULT 'live', "
     "bgm_state TEXT NOT NULL DEFAULT 'live', lastTimePopSendEnergyDialog TEXT NOT NULL)"},
    {"gstates",
     "CREATE TABLE IF NOT EXISTS gstates (id INTEGER PRIMARY KEY, cached_fb_uid TEXT NOT NULL DEFAULT '', "
     "db_version INTEGER NOT NULL DEFAULT 1)"},
    {"players_stages",
     "CREATE TABLE IF NOT EXISTS players_stages (player_id INTEGER NOT NULL, stage_id INTEGER NOT NULL, "
     "score INTEGER NOT NULL, PRIMARY KEY (player_id, stage_id))"},
    {"tickets",
     "CREATE TABLE IF NOT EXISTS tickets (giver_fb_uid TEXT NOT NULL, node_id INTEGER NOT NULL, "
     "PRIMARY KEY (giver_fb_uid, node_id))"},
    {"friends",
     "CREATE TABLE IF NOT EXISTS friends (uid TEXT PRIMARY KEY, name TEXT NOT NULL, last_level INTEGER NOT "
     "NULL)"},
    {"friends_scores",
     "CREATE TABLE IF NOT EXISTS friends_scores (uid TEXT NOT NULL, stage_id INTEGER NOT NULL, score INTEGER "
     "NOT NULL, "
     "PRIMARY KEY (uid, stage_id))"},
}};

// The name is compared with the columns already present, because SQLite has no "add if missing"
// form for a column and adding one twice is an error.
struct UpgradeColumn {
    const char* name;
    const char* add;
};

// The upgrade to version 2.
constexpr std::array<UpgradeColumn, 2> kUpgradeColumns{{
    {"player_id", "ALTER TABLE players ADD COLUMN player_id INTEGER NOT NULL DEFAULT -1"},
    {"secret", "ALTER TABLE players ADD COLUMN secret TEXT NOT NULL DEFAULT ''"},
}};

// A setting held in one column of player row 0. A column name can't be bound as a parameter, so
// each setting brings its complete statements and the caller's name never becomes part of the SQL.
struct Cookie {
    std::string_view name;
    const char* select;
    const char* update;
    const char* fallback;
};

constexpr std::array<Cookie, 3> kCookies{{
    {"bgmState", "SELECT bgm_state FROM players WHERE id = 0",
     "UPDATE players SET bgm_state = ? WHERE id = 0", "live"},
    {"sfxState", "SELECT sfx_state FROM players WHERE id = 0",
     "UPDATE players SET sfx_state = ? WHERE id = 0", "live"},
    {"lastTimePopSendEnergyDialog", "SELECT lastTimePopSendEnergyDialog FROM players WHERE id = 0",
     "UPDATE players SET lastTimePopSendEnergyDialog = ? WHERE id = 0", "0"},
}};

// Returns a pointer into the constant table, valid for the whole run, or null for a name that
// isn't listed.
const Cookie* findCookie(const std::string& name) {
    auto it = std::find_if(kCookies.begin(), kCookies.end(), [&](const Cookie& c) { return c.name == name; });
    return it == kCookies.end() ? nullptr : &*it;
}

// Damaged files are the only ones moved aside; a file that merely can't be opened is left alone.
constexpr std::array<int, 2> kDamageCodes{SQLITE_NOTADB, SQLITE_CORRUPT};

// SQLite keeps its rollback journal, write-ahead log and shared-memory index beside the database
// under these suffixes. They belong to one particular file and have to move with it.
constexpr std::array<const char*, 3> kCompanionSuffixes{"-journal", "-wal", "-shm"};

std::int64_t systemEpochSeconds() {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::system_clock::now().time_since_epoch())
                  .count();
    // Rounds to the nearest second instead of cutting off: 1499 ms gives 1 and 1500 ms gives 2.
    return (ms + 500) / 1000;
}

// SQLite integers have 64 bits. A value outside the range of int is held at the nearest limit
// instead of wrapping, so 3000000000 reads as 2147483647 and not as a negative number.
int toInt(const SQLite::Column& column) {
    return static_cast<int>(std::clamp<std::int64_t>(column.getInt64(), std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// The stage of a key of the friends' scores: only the canonical decimal text counts.
std::optional<int> stageOfKey(const std::string& key) {
    // "7" gives 7. "7x" leaves a rest and "" doesn't parse, so both are refused; "07" parses as 7
    // but differs from the text of 7. Without that last comparison two keys could stand for the
    // same stage.
    int stage = 0;
    auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), stage);
    if (error != std::errc() || end != key.data() + key.size() || std::to_string(stage) != key)
        return std::nullopt;
    return stage;
}

void logFailure(std::string_view what, const std::exception& e) {
    rt::log().error("local database: {} failed: {}", what, e.what());
}

// One attempt: a failure is logged and the caller goes on.
template <class F>
void attempt(std::string_view what, F&& body) {
    try {
        body();
    } catch (const std::exception& e) {
        logFailure(what, e);
    }
}

// One attempt inside a transaction; false when the failure also ended the transaction, so nothing
// after it would be part of it.
template <class F>
bool attemptInTransaction(SQLite::Database& db, std::string_view what, F&& body) {
    try {
        body();
    } catch (const std::exception& e) {
        logFailure(what, e);
        // Autocommit is off (0) while a transaction is open. A failed constraint normally leaves
        // it open, so the next row may go on; errors such as a full disk can make SQLite roll
        // everything back, and later statements would then be committed one by one.
        return sqlite3_get_autocommit(db.getHandle()) == 0;
    }
    return true;
}

// Opened without OPEN_CREATE, so a missing file is an error here. Only prepareFile creates the
// file, which keeps its permissions under control.
SQLite::Database openDatabase(const fs::path& path) {
    return SQLite::Database(path.string(), SQLite::OPEN_READWRITE, kBusyTimeoutMs);
}

// The connection lives for this one call. Any failure, in opening or in the body, gives the
// fallback, so a caller can't tell it from a stored value equal to the fallback.
template <class R, class F>
R readDatabase(const fs::path& path, std::string_view what, R fallback, F&& body) {
    try {
        SQLite::Database db = openDatabase(path);
        return body(db);
    } catch (const std::exception& e) {
        logFailure(what, e);
        return fallback;
    }
}

// The write counterpart: a failure is logged and not reported to the caller. It opens no
// transaction itself, so separate statements in the body are committed separately unless the body
// starts one.
template <class F>
void writeDatabase(const fs::path& path, std::string_view what, F&& body) {
    try {
        SQLite::Database db = openDatabase(path);
        body(db);
    } catch (const std::exception& e) {
        logFailure(what, e);
    }
}

// Runs the attempts of one save in a single transaction: one disk sync, and after a crash either all
// of the save or none of it.
template <class F>
void saveInTransaction(const fs::path& path, std::string_view what, F&& attempts) {
    writeDatabase(path, what, [&](SQLite::Database& db) {
        // IMMEDIATE takes the write lock at the start, so waiting for another writer happens here
        // and not halfway through the rows. Leaving the scope without a commit rolls back.
        SQLite::Transaction transaction(db, SQLite::TransactionBehavior::IMMEDIATE);
        // False means that SQLite has already ended the transaction. The throw skips the commit
        // and lets writeDatabase log the loss of the whole save.
        if (!attempts(db))
            throw std::runtime_error("the transaction was rolled back; nothing of it was written");
        transaction.commit();
    });
}

// A reset reports the error of the previous step again. tryReset hands it back as a code instead
// of throwing, so one failed row doesn't make the next one fail as well.
void rearm(SQLite::Statement& statement) {
    statement.tryReset();
    statement.clearBindings();
}

std::set<std::string> columnsOf(SQLite::Database& db, const char* table) {
    std::set<std::string> columns;
    SQLite::Statement info(db, std::string("PRAGMA table_info(") + table + ")");
    while (info.executeStep())
        columns.insert(info.getColumn(1).getString());
    return columns;
}

// In one transaction, and adding only the columns that are missing: an upgrade that was cut short
// elsewhere is completed instead of failing on its first column for ever.
void upgradeSchema(SQLite::Database& db) {
    SQLite::Transaction transaction(db, SQLite::TransactionBehavior::IMMEDIATE);
    {
        // The inner block finalises this select before the table is altered.
        SQLite::Statement version(db, "SELECT db_version FROM gstates WHERE id = 0");
        if (!version.executeStep()) throw std::runtime_error("state row 0 is missing");
        // Already upgraded: the return drops the transaction, which has changed nothing.
        if (version.getColumn(0).getInt64() >= 2) return;
    }
    auto columns = columnsOf(db, "players");
    for (const auto& column : kUpgradeColumns) {
        if (!columns.contains(column.name)) db.exec(column.add);
    }
    // Committed together with the new columns, so a file marked as version 2 has been through the
    // whole loop above.
    db.exec("UPDATE gstates SET db_version = 2 WHERE id = 0");
    transaction.commit();
}

}  // namespace

SQLiteHelper::SQLiteHelper(const fs::path& storageDirectory, EpochClock epochSeconds)
    : _databasePath(storageDirectory / "local.db"),
      _epochSeconds(epochSeconds ? std::move(epochSeconds) : EpochClock(systemEpochSeconds)) {
    // The path is the key under which the secret is kept. Making it absolute and normalised gives
    // the same key for different spellings of the same place, such as "a/../b" and "b"; if the
    // absolute path can't be found, the given one is used.
    std::error_code error;
    fs::path absolute = fs::absolute(_databasePath, error);
    _secretKey = (error ? _databasePath : absolute).lexically_normal().string();

    // Links are dealt with first, because opening the file and changing its mode come next. On a
    // failure the constructor stops and leaves the tables alone; later reads and writes still try
    // the path and log their own errors.
    if (!refuseLinks() || !prepareFile()) return;
    if (auto damage = findDamage()) {
        if (!moveAside("is damaged (" + *damage + ")") || !prepareFile()) return;
    }
    // Has to come before the column check: it adds missing tables and the upgrade columns, so what
    // is still absent afterwards can't be repaired by adding to the file.
    createSchema();
    // A file whose tables lack columns would fail every read and every save for ever.
    if (auto missing = findMissingColumns()) {
        if (!moveAside("is damaged (" + *missing + ")") || !prepareFile()) return;
        createSchema();
    }
}

// The storage folder refuses a link, and so does the file in it: a link would have the game chmod and
// write whatever it points at, or create the database outside the folder.
bool SQLiteHelper::refuseLinks() {
    std::error_code error;
    if (fs::is_symlink(fs::symlink_status(_databasePath, error)))
        return moveAside("is a symbolic link", "link");
    for (const char* suffix : kCompanionSuffixes) {
        const fs::path companion = _databasePath.string() + suffix;
        if (!fs::is_symlink(fs::symlink_status(companion, error))) continue;
        const fs::path aside = companion.string() + ".link-" + std::to_string(_epochSeconds());
        // A rename acts on the link itself and leaves its target untouched; removing the link is
        // the second choice when the rename fails.
        fs::rename(companion, aside, error);
        if (error) fs::remove(companion, error);
        if (error) {
            rt::log().error("local database: {} is a symbolic link and can't be moved aside ({})",
                            companion.string(), error.message());
            return false;
        }
        rt::log().error("local database: {} is a symbolic link; it was moved to {}", companion.string(),
                        aside.string());
    }
    return true;
}

// Creates the file 0600 before SQLite does (SQLite would follow the umask), and tightens an existing
// file that others may read: it can hold the session secret.
bool SQLiteHelper::prepareFile() {
    // O_NOFOLLOW makes the open fail if a link has appeared at the path since refuseLinks looked.
    // The mode counts only for a new file. A new file has zero length, which SQLite accepts as an
    // empty database.
    int fd = ::open(_databasePath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        rt::log().error("local database: {} can't be opened: {}", _databasePath.string(),
                        std::strerror(errno));
        return false;
    }
    struct stat info {};
    // The mask 077 covers all rights of group and others. A mode of 0644 leaves 044 and is
    // tightened to 0600, while 0600 leaves 0 and is not touched. Failing to tighten it is only
    // logged, and the file is used all the same.
    if (::fstat(fd, &info) == 0 && (info.st_mode & 077) != 0 && ::fchmod(fd, 0600) != 0) {
        rt::log().warn("local database: {} can't be made private: {}", _databasePath.string(),
                       std::strerror(errno));
    }
    ::close(fd);
    return true;
}

// Returns a description only when the file itself is damaged. Nothing is returned both for an
// intact file and for one that couldn't be checked, so a passing problem such as a lock doesn't
// get the player's data moved away.
std::optional<std::string> SQLiteHelper::findDamage() {
    try {
        SQLite::Database db = openDatabase(_databasePath);
        // quick_check answers with the single row "ok" or with rows that describe problems; the
        // first row is enough to decide.
        SQLite::Statement check(db, "PRAGMA quick_check");
        std::string verdict = check.executeStep() ? check.getColumn(0).getString() : "no verdict";
        if (verdict == "ok") return std::nullopt;
        std::replace(verdict.begin(), verdict.end(), '\n', ' ');
        return verdict;
    } catch (const SQLite::Exception& e) {
        // The low byte is the primary result code, and extended codes add detail above it: 267
        // (SQLITE_CORRUPT_VTAB) becomes 11, which is SQLITE_CORRUPT.
        int code = e.getErrorCode() & 0xff;
        if (std::find(kDamageCodes.begin(), kDamageCodes.end(), code) != kDamageCodes.end())
            return std::string(e.what());
        logFailure("checking the file", e);
        return std::nullopt;
    }
}

// Names the first column that the file lacks, or returns nothing when all are there or the check
// failed. Additional columns in the file don't count against it.
std::optional<std::string> SQLiteHelper::findMissingColumns() {
    try {
        // The columns a new file gets, read back from SQLite itself so the list can't drift from kTables.
        SQLite::Database expected(":memory:", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        for (const auto& table : kTables)
            expected.exec(table.create);
        for (const auto& column : kUpgradeColumns)
            expected.exec(column.add);
        SQLite::Database db = openDatabase(_databasePath);
        for (const auto& table : kTables) {
            // A table that is absent altogether gives an empty set, so it is reported through its
            // first expected column.
            const auto present = columnsOf(db, table.name);
            for (const auto& column : columnsOf(expected, table.name)) {
                if (!present.contains(column))
                    return std::string("table ") + table.name + " has no column " + column;
            }
        }
    } catch (const std::exception& e) {
        logFailure("checking the columns", e);
    }
    return std::nullopt;
}

// Gives the database file a new name in the same folder, so its content stays available and the
// usual path becomes free. False means that the file is still in place and must not be replaced.
bool SQLiteHelper::moveAside(const std::string& problem, std::string_view tag) {
    // With the tag "link" and a clock of 1000 the name is local.db.link-1000; if that is taken,
    // local.db.link-1000-2 is tried next. Otherwise the rename could overwrite a file put aside
    // within the same second.
    std::string stem =
        _databasePath.string() + "." + std::string(tag) + "-" + std::to_string(_epochSeconds());
    std::error_code error;
    fs::path aside = stem;
    for (int n = 2; fs::symlink_status(aside, error).type() != fs::file_type::not_found; ++n) {
        aside = stem + "-" + std::to_string(n);
    }

    // The main file goes first. If this fails, its companions haven't been touched and still
    // belong to it.
    fs::rename(_databasePath, aside, error);
    if (error) {
        rt::log().error("local database: {} {} and can't be moved aside ({}); it is left as it is",
                        _databasePath.string(), problem, error.message());
        return false;
    }
    // A journal left beside the new file would be replayed into it.
    for (const char* suffix : kCompanionSuffixes) {
        fs::path companion = _databasePath.string() + suffix;
        if (!fs::exists(companion, error)) continue;
        // The companion gets the new name plus its own suffix, so SQLite still finds it when the
        // file put aside is opened.
        fs::rename(companion, aside.string() + suffix, error);
        if (error) fs::remove(companion, error);
    }
    rt::log().error("local database: {} {}; it was moved to {} and a new database was started",
                    _databasePath.string(), problem, aside.string());
    return true;
}

// Runs at every start and changes only what is missing. Each step is an attempt of its own, so one
// table that can't be created doesn't keep the others from being made.
void SQLiteHelper::createSchema() {
    writeDatabase(_databasePath, "creating the tables", [&](SQLite::Database& db) {
        for (const auto& table : kTables) {
            attempt(std::string("creating table ") + table.name, [&] { db.exec(table.create); });
        }
        // There is one local player, always in row 0. The two columns without a default have to be
        // given here; the rest, such as 50 gold and 5 energy, come from the table. An existing row
        // is left as it is.
        attempt("creating player row 0", [&] {
            std::int64_t now = _epochSeconds();
            SQLite::Statement insert(
                db,
                "INSERT INTO players (id, last_time_energy_increased, lastTimePopSendEnergyDialog) "
                "SELECT 0, ?, ? WHERE NOT EXISTS (SELECT 1 FROM players WHERE id = 0)");
            insert.bind(1, now);
            // This column is TEXT, unlike the energy time, so the seconds are bound as a string.
            insert.bind(2, std::to_string(now));
            insert.exec();
        });
        attempt("creating state row 0", [&] {
            db.exec(
                "INSERT INTO gstates (id) SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM gstates WHERE id = 0)");
        });
        // Comes last because it reads the version from state row 0 and alters the players table,
        // both made by the steps above.
        attempt("upgrading the schema", [&] { upgradeSchema(db); });
    });
}

void SQLiteHelper::saveCachedFacebookUid(const std::string& uid) {
    writeDatabase(_databasePath, "saving the cached Facebook uid", [&](SQLite::Database& db) {
        SQLite::Statement update(db, "UPDATE gstates SET cached_fb_uid = ? WHERE id = 0");
        update.bind(1, uid);
        update.exec();
    });
}

std::string SQLiteHelper::getCachedFacebookUid() {
    return readDatabase(_databasePath, "reading the cached Facebook uid", std::string(),
                        [](SQLite::Database& db) {
                            SQLite::Statement select(db, "SELECT cached_fb_uid FROM gstates WHERE id = 0");
                            // "" is also the column's default, so an absent uid, a missing row and
                            // a failed read all look the same to the caller.
                            return select.executeStep() ? select.getColumn(0).getString() : std::string();
                        });
}

// Deleting the rows is the only way to lower the own scores, because saveScores keeps the higher
// value of each stage.
void SQLiteHelper::resetPlayerScores() {
    writeDatabase(_databasePath, "deleting the own scores",
                  [](SQLite::Database& db) { db.exec("DELETE FROM players_stages"); });
}

void SQLiteHelper::resetFriends() {
    writeDatabase(_databasePath, "deleting the friends", [](SQLite::Database& db) {
        // Two separate attempts without a common transaction: if one delete fails, the other is
        // still tried and keeps its effect.
        attempt("deleting the friends' scores", [&] { db.exec("DELETE FROM friends_scores"); });
        attempt("deleting the friends", [&] { db.exec("DELETE FROM friends"); });
    });
}

FriendScores SQLiteHelper::loadFriendScores() {
    return readDatabase(
        _databasePath, "reading the friends' scores", FriendScores(), [](SQLite::Database& db) {
            FriendScores scores;
            SQLite::Statement select(db, "SELECT uid, stage_id, score FROM friends_scores");
            while (select.executeStep()) {
                // The outer key is the stage as decimal text and the inner key the friend's uid: a
                // row of uid "a", stage 12 and score 500 becomes scores["12"]["a"] = 500.
                // saveFriendScores expects the same form.
                scores[std::to_string(select.getColumn(1).getInt64())][select.getColumn(0).getString()] =
                    toInt(select.getColumn(2));
            }
            return scores;
        });
}

// Writes only scores that belong to a listed friend and to a stage from 1 to highestLevel; the
// rest of the map is passed over silently. Stored rows that aren't in the map stay, and a lower
// score doesn't replace a higher one.
void SQLiteHelper::saveFriendScores(const std::vector<FriendInfo>& friends, const FriendScores& scores,
                                    int highestLevel) {
    saveInTransaction(_databasePath, "saving the friends' scores", [&](SQLite::Database& db) {
        SQLite::Statement upsert(db,
                                 "INSERT INTO friends_scores (uid, stage_id, score) VALUES (?, ?, ?) "
                                 "ON CONFLICT (uid, stage_id) DO UPDATE SET score = excluded.score "
                                 "WHERE excluded.score > friends_scores.score");
        // Walks the map rather than 1 to highestLevel, so a huge level can't stall the game.
        for (const auto& [key, byUid] : scores) {
            auto stage = stageOfKey(key);
            if (!stage || *stage < 1 || *stage > highestLevel) continue;
            for (const auto& friendInfo : friends) {
                auto found = byUid.find(friendInfo.id);
                if (found == byUid.end()) continue;
                bool goOn = attemptInTransaction(db, "saving a friend's score", [&] {
                    // One prepared statement serves all rows, so it has to be reset before new
                    // values can be bound.
                    rearm(upsert);
                    upsert.bind(1, friendInfo.id);
                    upsert.bind(2, *stage);
                    upsert.bind(3, found->second);
                    upsert.exec();
                });
                // The transaction is gone, so the remaining rows are not tried and
                // saveInTransaction reports the save as lost.
                if (!goOn) return false;
            }
        }
        return true;
    });
}

std::vector<FriendInfo> SQLiteHelper::loadFriendInfos() {
    return readDatabase(
        _databasePath, "reading the friends", std::vector<FriendInfo>(), [](SQLite::Database& db) {
            std::vector<FriendInfo> friends;
            SQLite::Statement select(db, "SELECT uid, name, last_level FROM friends");
            while (select.executeStep()) {
                friends.push_back({select.getColumn(0).getString(), select.getColumn(1).getString(),
                                   toInt(select.getColumn(2))});
            }
            return friends;
        });
}

// Adds or updates the listed friends; those no longer in the list keep their rows until
// resetFriends. Unlike a score, the level is overwritten even by a lower one.
void SQLiteHelper::saveFriendInfos(const std::vector<FriendInfo>& friends) {
    saveInTransaction(_databasePath, "saving the friends", [&](SQLite::Database& db) {
        SQLite::Statement upsert(
            db,
            "INSERT INTO friends (uid, name, last_level) VALUES (?, ?, ?) "
            "ON CONFLICT (uid) DO UPDATE SET name = excluded.name, last_level = excluded.last_level");
        for (const auto& friendInfo : friends) {
            bool goOn = attemptInTransaction(db, "saving a friend", [&] {
                rearm(upsert);
                upsert.bind(1, friendInfo.id);
                upsert.bind(2, friendInfo.name);
                // The column is NOT NULL, so a friend without a known level is stored with 0, and
                // loadFriendInfos returns 0 for it.
                upsert.bind(3, friendInfo.lastLevel.value_or(0));
                upsert.exec();
            });
            if (!goOn) return false;
        }
        return true;
    });
}

void SQLiteHelper::setCookie(const std::string& name, const std::string& value) {
    const Cookie* cookie = findCookie(name);
    // A name outside kCookies is ignored without a log entry.
    if (!cookie) return;
    writeDatabase(_databasePath, "saving a setting", [&](SQLite::Database& db) {
        SQLite::Statement update(db, cookie->update);
        update.bind(1, value);
        update.exec();
    });
}

std::string SQLiteHelper::getCookie(const std::string& name) {
    const Cookie* cookie = findCookie(name);
    // An unknown name reads as "live", while a known one falls back to its own default when the
    // row is missing or the read fails.
    if (!cookie) return "live";
    return readDatabase(
        _databasePath, "reading a setting", std::string(cookie->fallback), [&](SQLite::Database& db) {
            SQLite::Statement select(db, cookie->select);
            return select.executeStep() ? select.getColumn(0).getString() : std::string(cookie->fallback);
        });
}

void SQLiteHelper::saveScores(const std::vector<int>& scores) {
    // A list of one entry holds only the placeholder of stage 0, so there is nothing to write.
    if (scores.size() < 2) return;
    saveInTransaction(_databasePath, "saving the own scores", [&](SQLite::Database& db) {
        // A missing row is inserted, a lower stored score raised; nothing is ever lowered.
        SQLite::Statement upsert(db,
                                 "INSERT INTO players_stages (player_id, stage_id, score) VALUES (0, ?, ?) "
                                 "ON CONFLICT (player_id, stage_id) DO UPDATE SET score = excluded.score "
                                 "WHERE excluded.score > players_stages.score");
        // The index is the stage number. Starting at 1 keeps the placeholder out of the table.
        for (std::size_t stage = 1; stage < scores.size(); ++stage) {
            bool goOn = attemptInTransaction(db, "saving a score", [&] {
                rearm(upsert);
                upsert.bind(1, static_cast<std::int64_t>(stage));
                upsert.bind(2, scores[stage]);
                upsert.exec();
            });
            if (!goOn) return false;
        }
        return true;
    });
}

// Rebuilds the list in which the index is the stage, with the placeholder at 0. A failed read
// gives {0}, the same as a player without scores.
std::vector<int> SQLiteHelper::loadScores() {
    return readDatabase(
        _databasePath, "reading the own scores", std::vector<int>{0}, [](SQLite::Database& db) {
            std::vector<int> scores{0};
            SQLite::Statement select(
                db, "SELECT stage_id, score FROM players_stages WHERE player_id = 0 ORDER BY stage_id");
            bool gap = false;
            while (select.executeStep()) {
                std::int64_t stage = select.getColumn(0).getInt64();
                // The upper bound matters because the list is resized to the stage number: one row
                // with a huge stage would otherwise demand a huge amount of memory.
                if (stage < 1 || stage > kHighestStage) {
                    rt::log().warn("local database: ignored a score of stage {}, which doesn't exist", stage);
                    continue;
                }
                // A stage missing below a stored one keeps the later scores at their own stages.
                gap = gap || static_cast<std::size_t>(stage) > scores.size();
                // With {0, 100} and a row for stage 4, the list grows to {0, 100, 0, 0} and the
                // score is appended at index 4. Without a gap the size already equals the stage
                // and the resize does nothing. This relies on the rows coming in ascending order
                // with each stage once, which ORDER BY and the primary key provide.
                scores.resize(static_cast<std::size_t>(stage), 0);
                scores.push_back(toInt(select.getColumn(1)));
            }
            if (gap)
                rt::log().warn(
                    "local database: some stages below the highest have no score; they count as 0");
            return scores;
        });
}

void SQLiteHelper::savePlayerStates(const PlayerStates& player) {
    // An empty secret leaves the Secret Service alone: it means "not read", and the kept one stays.
    std::string column = player.secret;
    if (!player.secret.empty()) {
        if (_secrets.store(_secretKey, player.secret)) {
            // The secret has been accepted elsewhere, so the column is written empty, which also
            // removes a copy left by an earlier save. Clearing it only after a successful store
            // means the secret is held in at least one place.
            column.clear();
        } else {
            warnSecretInDatabase();
        }
    }
    writeDatabase(_databasePath, "saving the player", [&](SQLite::Database& db) {
        SQLite::Statement update(
            db,
            "UPDATE players SET fb_uid = ?, player_id = ?, secret = ?, gold = ?, energy = ?, "
            "max_energy = ?, last_time_energy_increased = ?, hammer = ? WHERE id = 0");
        update.bind(1, player.fbUid);
        update.bind(2, player.playerId);
        update.bind(3, column);
        update.bind(4, player.gold);
        update.bind(5, player.energy);
        update.bind(6, player.maxEnergy);
        update.bind(7, player.lastTimeEnergyIncreased);
        update.bind(8, player.hammer);
        // exec returns the number of rows matched by the update. An update that finds no row is no
        // error to SQLite, so the loss of the save has to be raised here to reach the log.
        if (update.exec() == 0) throw std::runtime_error("player row 0 is missing");
    });
}

// Nothing is returned when the read fails or row 0 is missing, so the caller can tell this from a
// player with default values.
std::optional<PlayerStates> SQLiteHelper::loadPlayerStates() {
    auto player = readDatabase(
        _databasePath, "reading the player", std::optional<PlayerStates>(),
        [](SQLite::Database& db) -> std::optional<PlayerStates> {
            SQLite::Statement select(
                db,
                "SELECT player_id, gold, energy, max_energy, last_time_energy_increased, hammer, "
                "fb_uid, secret FROM players WHERE id = 0");
            if (!select.executeStep()) {
                rt::log().error("local database: player row 0 is missing");
                return std::nullopt;
            }
            // The values fill the fields of PlayerStates by position. The struct's order, the
            // column list of the select and these indexes have to be changed together.
            return PlayerStates{toInt(select.getColumn(0)),      toInt(select.getColumn(1)),
                                toInt(select.getColumn(2)),      toInt(select.getColumn(3)),
                                select.getColumn(4).getInt64(),  toInt(select.getColumn(5)),
                                select.getColumn(6).getString(), select.getColumn(7).getString()};
        });
    // A secret in the column is newer than one in the Secret Service: it was saved while none answered.
    if (player && player->secret.empty()) {
        // Without a kept secret the field stays empty, which savePlayerStates takes as "not read".
        if (auto kept = _secrets.lookup(_secretKey)) player->secret = *kept;
    }
    return player;
}

void SQLiteHelper::warnSecretInDatabase() {
    // The player can be saved many times in a session; the flag limits this warning to one for
    // each helper object.
    if (_warnedSecretInDatabase) return;
    _warnedSecretInDatabase = true;
    rt::log().warn(
        "local database: no Secret Service in this session; the session secret is kept in {} "
        "(readable by this user only)",
        _databasePath.string());
}

}  // namespace bm
