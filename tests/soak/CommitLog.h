#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bm::test {

// What the kill run tracks of local.db: the player row's gold, energy, maximum energy and hammers, and every
// stage's score, as "gold", "energy", "max_energy", "hammer" and "score.<player>.<stage>".
using SavedState = std::map<std::string, long long>;

// The state as local.db holds it now, read straight from the file.
std::optional<SavedState> readSavedState(const std::filesystem::path& database);

// A line of the run's log: "<kind> key=value ..." (a key without a value is a row deleted).
std::string formatLine(const std::string& kind, const SavedState& values,
                       const std::vector<std::string>& deleted = {});

// The log of one kill run, appended to by the lives (each commit, as SQLite is about to make it durable) and
// by the run (each state it verified after a kill).
class CommitLog {
  public:
    struct Commit {
        SavedState set;
        std::vector<std::string> deleted;
    };
    struct Since {
        SavedState verified;                // the last state verified, or empty
        std::vector<Commit> commits;        // the commits logged after it
        std::optional<SavedState> started;  // what the life after it read at its start
        std::vector<std::string> faults;    // what the life after it found wrong itself
    };

    // Everything after the last "verified" line.
    static Since readSince(const std::filesystem::path& log);

    // The states local.db may hold after a kill: with every logged commit, or without the last one (the kill
    // came between the log line and the commit's end).
    static std::vector<SavedState> allowedAfterKill(const Since& since);
    static SavedState applied(SavedState state, const Commit& commit);

    // Installs, for every SQLite connection this process opens from now on, hooks that append each commit's
    // changes to the tracked rows to `log` before the commit completes.
    static void logCommitsOfThisProcess(const std::filesystem::path& log,
                                        const std::filesystem::path& database);
};

}  // namespace bm::test
