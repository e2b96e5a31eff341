// The local database from bytes: the file is laid in an empty private storage folder as "local.db", the
// database opened on it as at start-up (a damaged file is moved aside), then every table loaded once.
#include <sys/stat.h>

#include "FuzzSupport.h"
#include "player/SQLiteHelper.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    bm::fuzz::quietProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto storage = bm::fuzz::scratchFolder() / "storage";
    std::filesystem::remove_all(storage);
    std::filesystem::create_directories(storage);
    ::chmod(storage.c_str(), 0700);
    bm::fuzz::writeFile(storage / "local.db", bm::fuzz::text(data, size));
    ::chmod((storage / "local.db").c_str(), 0600);

    bm::SQLiteHelper db(storage, [] { return std::int64_t{1'800'000'000}; });
    std::size_t touched = db.getCachedFacebookUid().size();
    for (const auto& [stage, scores] : db.loadFriendScores())
        touched += stage.size() + scores.size();
    touched += db.loadFriendInfos().size();
    for (const char* cookie : {"bgmState", "sfxState", "lastTimePopSendEnergyDialog"})
        touched += db.getCookie(cookie).size();
    touched += db.loadScores().size();
    if (auto player = db.loadPlayerStates()) touched += player->secret.size();
    return touched == 0 ? 0 : 0;
}
