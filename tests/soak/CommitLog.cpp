/*
 * Records, from inside SQLite's hooks, what each transaction changes in the tracked rows, and
 * reads that record back to work out which states the database may hold after a kill. Row changes
 * gather in the shared `hooks.pending`; the commit hook turns them into one log line, and a
 * rollback drops them. readSince() parses the lines that formatLine() writes, and
 * allowedAfterKill() replays them for comparison with readSavedState(). logCommitsOfThisProcess()
 * has to run before the connections to be logged are opened. The macro must come before sqlite3.h,
 * which declares the preupdate functions only when it is defined.
 */
#define SQLITE_ENABLE_PREUPDATE_HOOK
#include "CommitLog.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string_view>

namespace bm::test {

namespace {

// readSavedState() pairs these by position with the columns of its SELECT, so both lists must keep
// the same order.
constexpr const char* playerColumns[] = {"gold", "energy", "max_energy", "hammer"};

std::string scoreKey(long long player, long long stage) {
    return "score." + std::to_string(player) + "." + std::to_string(stage);
}

// One statement's rows, each column read as a whole number; false when it does not run.
bool eachRow(sqlite3* db, const char* sql, const std::function<void(sqlite3_stmt*)>& row) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return false;
    int code;
    // An error midway ends the loop too: the rows before it have been handed over by then, and
    // only the false result tells.
    while ((code = sqlite3_step(statement)) == SQLITE_ROW)
        row(statement);
    sqlite3_finalize(statement);
    return code == SQLITE_DONE;
}

// What the hooks know: where to log, the columns they read, and the changes of the open transaction.
struct Hooks {
    int logFd = -1;
    std::map<std::string, int> playerColumn;  // tracked column -> index in "players"
    int stageColumns[3] = {-1, -1, -1};       // player_id, stage_id, score in "players_stages"
    // Keyed by log key, so the last change in a transaction wins: energy going 5, 4, 3 is logged
    // once as energy=3. An empty optional marks a deleted row.
    std::map<std::string, std::optional<long long>> pending;
};
Hooks hooks;

long long newValue(sqlite3* db, int column) {
    sqlite3_value* value = nullptr;
    // An unknown column (-1), a failed read and an SQL NULL all come out as 0.
    if (column < 0 || sqlite3_preupdate_new(db, column, &value) != SQLITE_OK || !value) return 0;
    return sqlite3_value_int64(value);
}

long long oldValue(sqlite3* db, int column) {
    sqlite3_value* value = nullptr;
    if (column < 0 || sqlite3_preupdate_old(db, column, &value) != SQLITE_OK || !value) return 0;
    return sqlite3_value_int64(value);
}

void onPreupdate(void*, sqlite3* db, int op, const char* schema, const char* table, sqlite3_int64 oldKey,
                 sqlite3_int64 newKey) {
    if (std::string_view(schema) != "main") return;
    const std::string_view name(table);
    if (name == "players") {
        if (op == SQLITE_DELETE) {
            // Row 0 is the one readSavedState() selects; the keys compared here are rowids.
            if (oldKey != 0) return;
            for (const char* column : playerColumns)
                hooks.pending[column] = std::nullopt;
            return;
        }
        if (newKey != 0) return;
        for (const auto& [column, index] : hooks.playerColumn)
            hooks.pending[column] = newValue(db, index);
    } else if (name == "players_stages") {
        const int* c = hooks.stageColumns;
        if (op == SQLITE_DELETE) {
            hooks.pending[scoreKey(oldValue(db, c[0]), oldValue(db, c[1]))] = std::nullopt;
            return;
        }
        // SQLite offers new values for inserts and updates, old ones for deletes and updates,
        // hence a branch per operation. An update that moves a row from stage 1 to 2 must log
        // score.0.1 as deleted beside the new score.0.2, or the replay would keep both.
        if (op == SQLITE_UPDATE) {
            const std::string before = scoreKey(oldValue(db, c[0]), oldValue(db, c[1]));
            const std::string after = scoreKey(newValue(db, c[0]), newValue(db, c[1]));
            if (before != after) hooks.pending[before] = std::nullopt;
        }
        hooks.pending[scoreKey(newValue(db, c[0]), newValue(db, c[1]))] = newValue(db, c[2]);
    }
}

// Before the commit is durable: a kill after this line may still leave the file without it.
int onCommit(void*) {
    // Transactions that touched no tracked row leave no line. Zero lets the commit go on; any
    // other result would turn it into a rollback.
    if (hooks.pending.empty()) return 0;
    SavedState set;
    std::vector<std::string> deleted;
    for (const auto& [key, value] : hooks.pending) {
        if (value)
            set[key] = *value;
        else
            deleted.push_back(key);
    }
    hooks.pending.clear();
    const std::string line = formatLine("commit", set, deleted);
    // One write: a kill leaves the line whole or absent.
    if (write(hooks.logFd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(3);
    return 0;
}

void onRollback(void*) {
    hooks.pending.clear();
}

// SQLite calls this for each new connection once it is registered as an auto extension. Hooks
// belong to a connection, so every one needs its own set.
int installOnConnection(sqlite3* db, const char**, const struct sqlite3_api_routines*) {
    sqlite3_preupdate_hook(db, onPreupdate, nullptr);
    sqlite3_commit_hook(db, onCommit, nullptr);
    sqlite3_rollback_hook(db, onRollback, nullptr);
    return SQLITE_OK;
}

}  // namespace

std::string formatLine(const std::string& kind, const SavedState& values,
                       const std::vector<std::string>& deleted) {
    // With gold 4 set and score.0.1 deleted, kind "commit" gives "commit gold=4 score.0.1=". Keys
    // must hold no space or '=', because readSince() splits on both.
    std::string line = kind;
    for (const auto& [key, value] : values)
        line += " " + key + "=" + std::to_string(value);
    for (const auto& key : deleted)
        line += " " + key + "=";
    return line + "\n";
}

std::optional<SavedState> readSavedState(const std::filesystem::path& database) {
    sqlite3* db = nullptr;
    // Read-write, so a journal a kill left behind is rolled back as the game's own open would.
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return std::nullopt;
    }
    bool intact = false;
    SavedState state;
    eachRow(db, "PRAGMA integrity_check", [&](sqlite3_stmt* row) {
        intact = std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(row, 0))) == "ok";
    });
    const bool read =
        eachRow(db, "SELECT gold, energy, max_energy, hammer FROM players WHERE id = 0",
                [&](sqlite3_stmt* row) {
                    for (int i = 0; i < 4; ++i)
                        state[playerColumns[i]] = sqlite3_column_int64(row, i);
                }) &&
        eachRow(db, "SELECT player_id, stage_id, score FROM players_stages", [&](sqlite3_stmt* row) {
            state[scoreKey(sqlite3_column_int64(row, 0), sqlite3_column_int64(row, 1))] =
                sqlite3_column_int64(row, 2);
        });
    sqlite3_close(db);
    if (!intact || !read) return std::nullopt;
    return state;
}

CommitLog::Since CommitLog::readSince(const std::filesystem::path& log) {
    Since since;
    std::ifstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind, word;
        words >> kind;
        if (kind == "fault") {
            // Skips "fault " (6 characters); the min keeps a bare "fault" line, 5 long, from
            // making substr throw.
            since.faults.push_back(line.substr(std::min<std::size_t>(6, line.size())));
            continue;
        }
        Commit entry;
        while (words >> word) {
            const auto equals = word.find('=');
            if (equals == std::string::npos) continue;
            const std::string key = word.substr(0, equals), value = word.substr(equals + 1);
            if (value.empty())
                entry.deleted.push_back(key);
            else
                entry.set[key] = std::stoll(value);
        }
        if (kind == "verified") {
            // Replaces all gathered so far, faults and started state included, so only what
            // follows the last verified line remains.
            since = Since{entry.set, {}, std::nullopt, {}};
        } else if (kind == "started") {
            since.started = entry.set;
        } else if (kind == "commit") {
            since.commits.push_back(std::move(entry));
        }
    }
    return since;
}

SavedState CommitLog::applied(SavedState state, const Commit& commit) {
    for (const auto& [key, value] : commit.set)
        state[key] = value;
    for (const auto& key : commit.deleted)
        state.erase(key);
    return state;
}

std::vector<SavedState> CommitLog::allowedAfterKill(const Since& since) {
    SavedState state = since.verified;
    std::vector<SavedState> allowed{state};
    for (const Commit& commit : since.commits) {
        // Keeps the last two states: verified gold=5 with commits gold=4 and gold=3 goes from {5}
        // to {5, 4} to {4, 3}. No commits leave just the verified state.
        state = applied(std::move(state), commit);
        if (allowed.size() == 2) allowed.erase(allowed.begin());
        allowed.push_back(state);
    }
    return allowed;
}

void CommitLog::logCommitsOfThisProcess(const std::filesystem::path& log,
                                        const std::filesystem::path& database) {
    hooks.logFd = open(log.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        // table_info lists the columns in table order, so counting its rows gives the index the
        // preupdate calls take.
        int index = 0;
        eachRow(db, "PRAGMA table_info(players)", [&](sqlite3_stmt* row) {
            const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
            for (const char* column : playerColumns)
                if (name == column) hooks.playerColumn[column] = index;
            ++index;
        });
        index = 0;
        eachRow(db, "PRAGMA table_info(players_stages)", [&](sqlite3_stmt* row) {
            const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
            if (name == "player_id") hooks.stageColumns[0] = index;
            if (name == "stage_id") hooks.stageColumns[1] = index;
            if (name == "score") hooks.stageColumns[2] = index;
            ++index;
        });
    }
    sqlite3_close(db);
    // Registered last, so the read-only connection above carries no hooks itself.
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&installOnConnection));
}

}  // namespace bm::test
