// Saving all stages at once, as the score holder does after every improved score and at each login.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "player/SQLiteHelper.h"

namespace {

// mkdtemp writes the real name over the X's inside the pattern itself, so the pattern holds the
// new folder afterwards. When it fails, the path comes back empty.
std::filesystem::path makeStorage() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bm-bench-XXXXXX").string();
    return mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
}

void BM_SaveAllStageScores(benchmark::State& state) {
    std::filesystem::path storage = makeStorage();
    bm::SQLiteHelper db(storage);
    std::vector<int> scores(181, 0);
    int round = 0;
    for (auto _ : state) {
        // A new value every round means each save carries scores that differ from those already
        // stored.
        ++round;
        // Stage numbers start at 1, so the 181 entries hold stages 1 to 180 and entry 0 stays 0.
        for (std::size_t stage = 1; stage < scores.size(); ++stage)
            scores[stage] = round;
        db.saveScores(scores);
    }
    std::error_code ignored;
    // With the error code passed in, a failed clean-up is dropped instead of thrown.
    std::filesystem::remove_all(storage, ignored);
}
BENCHMARK(BM_SaveAllStageScores)->Unit(benchmark::kMillisecond);

void BM_SaveFriendScores(benchmark::State& state) {
    std::filesystem::path storage = makeStorage();
    bm::SQLiteHelper db(storage);
    std::vector<bm::FriendInfo> friends;
    for (int i = 0; i < 50; ++i)
        friends.push_back({"friend-" + std::to_string(i), "Friend", 180});
    bm::FriendScores scores;
    int round = 0;
    for (auto _ : state) {
        ++round;
        // 180 stages times 50 friends changes 9000 scores per round, and this filling is timed
        // together with the save.
        for (int stage = 1; stage <= 180; ++stage) {
            for (const auto& f : friends)
                scores[std::to_string(stage)][f.id] = round;
        }
        db.saveFriendScores(friends, scores, 180);
    }
    std::error_code ignored;
    std::filesystem::remove_all(storage, ignored);
}
BENCHMARK(BM_SaveFriendScores)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
