#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "CommitLog.h"
#include "support/runtime/TempDir.h"

namespace bm::test {
namespace {

// The kill run's verdict rests on these: a wrong reading would pass a database that lost a commit.
struct LogCase {
    const char* name;
    std::string log;
    std::vector<SavedState> allowed;
};

class CommitLogReading : public ::testing::TestWithParam<LogCase> {};

TEST_P(CommitLogReading, AllowsTheStateWithEveryCommitOrWithoutTheLastOnly) {
    TempDir dir;
    const auto file = dir.path() / "commits.log";
    std::ofstream(file) << GetParam().log;
    EXPECT_EQ(CommitLog::allowedAfterKill(CommitLog::readSince(file)), GetParam().allowed);
}

INSTANTIATE_TEST_SUITE_P(
    Logs, CommitLogReading,
    ::testing::Values(
        LogCase{"NothingCommitted", "verified gold=5 energy=3\n", {{{"gold", 5}, {"energy", 3}}}},
        LogCase{"OneCommit",
                "verified gold=5 energy=3\nstarted gold=5 energy=3\ncommit energy=2\n",
                {{{"gold", 5}, {"energy", 3}}, {{"gold", 5}, {"energy", 2}}}},
        // Only the last commit can be the one a kill cut short: the ones before it had ended.
        LogCase{"ThreeCommits",
                "verified gold=5\ncommit gold=4\ncommit gold=3 score.0.1=100\ncommit score.0.1=200\n",
                {{{"gold", 3}, {"score.0.1", 100}}, {{"gold", 3}, {"score.0.1", 200}}}},
        LogCase{"ADeletedRow",
                "verified gold=5 score.0.1=100\ncommit score.0.1=\n",
                {{{"gold", 5}, {"score.0.1", 100}}, {{"gold", 5}}}},
        // Each verified state starts the reckoning again.
        LogCase{"SinceTheLastVerified",
                "verified gold=5\ncommit gold=9\nverified gold=7\ncommit gold=6\n",
                {{{"gold", 7}}, {{"gold", 6}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommitLogReading, KeepsWhatTheLifeReadAndFoundWrong) {
    TempDir dir;
    const auto file = dir.path() / "commits.log";
    std::ofstream(file)
        << "verified gold=5\nstarted gold=4\nfault the fresh start lost gold\ncommit gold=3\n";
    const auto since = CommitLog::readSince(file);
    EXPECT_EQ(since.started, (SavedState{{"gold", 4}}));
    EXPECT_EQ(since.faults, std::vector<std::string>{"the fresh start lost gold"});
}

}  // namespace
}  // namespace bm::test
