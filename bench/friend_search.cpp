// One change of the friend picker's search text over 1,000 friends with names in Latin, Greek and
// Cyrillic script, on the build's generated tree: the hidden slots rejoin, every name is matched, the list
// is laid out again and the pictures in view are asked for. Target: under 2 ms a change.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "meta/SelectableDialog.h"
#include "player/FriendInfo.h"
#include "support/game/ScriptedPlatform.h"
#include "support/game/StartupFixture.h"
#include "support/runtime/TempDir.h"

namespace {

std::vector<bm::FriendInfo> mixedScriptFriends(int count) {
    const char* given[] = {"Émile", "Zoë",   "Łukasz", "Анна", "Борис",
                           "Ζωή",   "Νίκος", "Grace",  "Ivan", "Søren"};
    const char* family[] = {"Dubois", "Müller", "Иванова", "Παπαδόπουλος", "Nowak", "Smith", "Петров"};
    std::vector<bm::FriendInfo> friends;
    for (int i = 0; i < count; ++i)
        friends.push_back({std::to_string(100000 + i),
                           std::string(given[i % 10]) + " " + family[(i / 10) % 7] + " " + std::to_string(i),
                           1});
    return friends;
}

void searchChange(benchmark::State& state) {
    bm::test::TempDir storage;
    bm::test::Startup startup(1920, 1080, bm::test::generatedTreeParent());
    startup.storage = storage.path();
    startup.platformFactory = [&]() -> std::unique_ptr<bm::PlatformInterface> {
        auto platform = std::make_unique<bm::test::ScriptedPlatform>(storage.path());
        platform->db.saveFriendInfos(mixedScriptFriends(1000));
        return platform;
    };
    startup.entry.launch();
    if (!startup.runUntilLoaded()) {
        state.SkipWithError("the generated tree did not load");
        return;
    }
    auto picker = std::make_shared<bm::SelectableDialog>();
    picker->buildAppFriends();
    if (picker->listedSlots().size() != 1000 || !picker->searchField()) {
        state.SkipWithError("the picker was not filled");
        return;
    }
    // Alternating queries, so every change moves slots both ways.
    const std::string queries[] = {"ан", "é", "ζω", ""};
    std::size_t next = 0;
    for (auto _ : state) {
        picker->searchField()->setText(queries[next++ % 4]);
        picker->searchTextChanged();
        benchmark::DoNotOptimize(picker->listedSlots().size());
    }
}

BENCHMARK(searchChange)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    bm::bench::runOverGeneratedTree(argc, argv);
    return 0;
}
