#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "DatabaseTest.h"
#include "player/SQLiteHelper.h"

namespace bm::test {
namespace {

using namespace std::chrono_literals;

constexpr int kStages = 180;
constexpr int kRoundStride = 1000000;

// Every field of one save carries the same number, so a row written in part shows.
PlayerStates statesFor(int v) {
    return {v, v, v, v, v, v, "uid-" + std::to_string(v), ""};
}

// Runs in the forked child: saves the player and all stages over and over, with ever higher numbers,
// until it is killed. Tells the parent once the first round of saves is on disk.
[[noreturn]] void saveUntilKilled(const std::filesystem::path& storage, int round, int readyFd) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    SQLiteHelper db(storage);
    auto end = std::chrono::steady_clock::now() + 20s;
    for (int i = 1; std::chrono::steady_clock::now() < end && i < kRoundStride; ++i) {
        int v = round * kRoundStride + i;
        db.savePlayerStates(statesFor(v));
        db.saveScores(std::vector<int>(kStages + 1, v));
        if (i == 1) {
            char ready = 1;
            if (write(readyFd, &ready, 1) != 1) _exit(2);
        }
    }
    _exit(0);
}

bool readableWithin(int fd, std::chrono::milliseconds timeout) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, static_cast<int>(timeout.count())) == 1;
}

class SQLiteHelperCrashTest : public DatabaseTest {
  protected:
    void expectWholeRows(int round) {
        SQLite::Database db = raw();  // read-write, so a hot journal is rolled back as the game would
        EXPECT_EQ(query("PRAGMA integrity_check"), "ok");

        SQLite::Statement player(
            db,
            "SELECT player_id, gold, energy, max_energy, last_time_energy_increased, hammer, "
            "fb_uid FROM players WHERE id = 0");
        ASSERT_TRUE(player.executeStep());
        std::int64_t v = player.getColumn(0).getInt64();
        EXPECT_EQ(v / kRoundStride, round);
        for (int column = 1; column < 6; ++column)
            EXPECT_EQ(player.getColumn(column).getInt64(), v) << column;
        EXPECT_EQ(player.getColumn(6).getString(), "uid-" + std::to_string(v));

        SQLite::Statement scores(db, "SELECT COUNT(*), MIN(score), MAX(score) FROM players_stages");
        ASSERT_TRUE(scores.executeStep());
        EXPECT_EQ(scores.getColumn(0).getInt(), kStages);
        EXPECT_EQ(scores.getColumn(1).getInt64(), scores.getColumn(2).getInt64()) << "stages saved in part";
    }
};

TEST_F(SQLiteHelperCrashTest, AKilledSaveNeverLeavesARowOrASaveHalfWritten) {
    { SQLiteHelper created(storage()); }
    std::mt19937 random(20240611);
    for (int round = 1; round <= 25; ++round) {
        SCOPED_TRACE(round);
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            saveUntilKilled(storage(), round, ready[1]);
        }
        close(ready[1]);
        bool started = readableWithin(ready[0], 10s);
        if (started) std::this_thread::sleep_for(std::chrono::microseconds(random() % 15000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(ready[0]);
        ASSERT_TRUE(started) << "the saving process never finished its first save";
        EXPECT_TRUE(WIFSIGNALED(status));
        expectWholeRows(round);
    }
}

}  // namespace
}  // namespace bm::test
