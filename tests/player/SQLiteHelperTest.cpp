/*
 * Drives the local database through its public calls and checks the outcome twice over: by reading
 * back through the same object, and by querying the SQLite file or its folder directly. Plain
 * tests start from an empty storage folder, while the parameterized ones first prepare a file or
 * folder (an old schema, damage, a symbolic link, a path that can't be opened) and then construct
 * the helper on it. That order matters, since upgrade, repair and moving aside are expected to
 * have happened by the time the constructor returns. A fixed clock makes the timestamps in a new
 * player row predictable.
 */
#include "player/SQLiteHelper.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

#include "DatabaseTest.h"
#include "support/runtime/LogCapture.h"

namespace bm::test {
namespace {

namespace fs = std::filesystem;

// An epoch second injected as the creation time; it comes back as the energy time and, as text, in
// the dialog setting.
constexpr std::int64_t kCreated = 1700000000;

// A clock that stands still at the given second, so a test can compare stored times exactly.
SQLiteHelper::EpochClock at(std::int64_t seconds) {
    return [seconds] { return seconds; };
}

// Takes its own copy and orders it by id, so the comparisons don't depend on the order in which
// rows are loaded.
std::vector<FriendInfo> sortedById(std::vector<FriendInfo> friends) {
    std::sort(friends.begin(), friends.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    return friends;
}

// Reads in binary so the comparison is byte for byte. A file that can't be opened gives an empty
// string.
std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The permission bits alone, with the file type masked off; 0 when stat fails. It follows symbolic
// links, so it reports the target's mode.
unsigned modeOf(const fs::path& file) {
    // The `struct` keyword is needed because a function named `stat` hides the type of the same
    // name.
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? (info.st_mode & 0777) : 0;
}

// The folder's direct entries by name. Links are listed under their own name even when their
// target doesn't exist.
std::set<std::string> namesIn(const fs::path& directory) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory))
        names.insert(entry.path().filename().string());
    return names;
}

// All paths below the directory, relative to it, so two snapshots taken before and after some
// calls can be compared as sets.
std::set<std::string> treeOf(const fs::path& directory) {
    std::set<std::string> paths;
    for (const auto& entry : fs::recursive_directory_iterator(directory)) {
        paths.insert(fs::relative(entry.path(), directory).string());
    }
    return paths;
}

using SQLiteHelperTest = DatabaseTest;

// --- first start and later starts ---

TEST_F(SQLiteHelperTest, FirstStartLeavesTheNewPlayerAndVersionTwo) {
    SQLiteHelper db(storage(), at(kCreated));

    // A player id of -1 marks a profile that has no server id yet, and the energy countdown starts
    // at the injected creation second.
    EXPECT_EQ(db.loadPlayerStates(), (PlayerStates{-1, 50, 5, 5, kCreated, 3, "", ""}));
    EXPECT_EQ(db.getCookie("sfxState"), "live");
    EXPECT_EQ(db.getCookie("bgmState"), "live");
    EXPECT_EQ(db.getCookie("lastTimePopSendEnergyDialog"), "1700000000");
    EXPECT_EQ(db.getCachedFacebookUid(), "");
    // The index in the vector is the stage number and stages start at 1, so slot 0 is a
    // placeholder and {0} means no scores.
    EXPECT_EQ(db.loadScores(), std::vector<int>{0});
    EXPECT_TRUE(db.loadFriendInfos().empty());
    EXPECT_TRUE(db.loadFriendScores().empty());

    EXPECT_EQ(query("SELECT db_version FROM gstates WHERE id = 0"), "2");
    EXPECT_EQ(query("SELECT unlocked_ticket_node_time FROM players WHERE id = 0"), "-1");
    EXPECT_EQ(query("SELECT COUNT(*) FROM players"), "1");
    EXPECT_EQ(query("SELECT COUNT(*) FROM gstates"), "1");
    // The inner query sorts the names first, so that the joined text has a fixed order.
    EXPECT_EQ(query("SELECT group_concat(name) FROM (SELECT name FROM sqlite_master WHERE type = 'table' "
                    "ORDER BY name)"),
              "friends,friends_scores,gstates,players,players_stages,tickets");
}

TEST_F(SQLiteHelperTest, FileIsPrivateToItsOwner) {
    { SQLiteHelper db(storage()); }
    EXPECT_EQ(modeOf(databaseFile()), 0600u);

    // Widens the mode to 0644, so the check below passes only if opening an existing file narrows
    // it again, not just creating one.
    fs::permissions(databaseFile(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                        fs::perms::others_read);
    SQLiteHelper again(storage());
    EXPECT_EQ(modeOf(databaseFile()), 0600u);
}

TEST_F(SQLiteHelperTest, LaterStartsChangeNothing) {
    {
        SQLiteHelper first(storage(), at(kCreated));
        first.setCookie("sfxState", "mute");
        first.saveScores({0, 10});
    }
    // Taken after the first helper is closed and before the second opens, so any write made by the
    // second start shows as a difference.
    std::string before = dump();
    // The clock is one day further on: a start that rewrote the time columns would leave
    // 1700086400 in place of 1700000000.
    SQLiteHelper again(storage(), at(kCreated + 86400));
    EXPECT_EQ(dump(), before);
}

// --- schema upgrade ---

struct OldDatabase {
    const char* name;
    // SQL appended after the last column definition, so it is either empty or begins with a comma.
    const char* extraPlayerColumns;
    // The matching values for the INSERT, again empty or beginning with a comma. It has to be
    // empty exactly when the extra columns are.
    const char* extraPlayerValues;
    // The id expected after the upgrade: the default -1 where the column was missing, or the
    // stored value where it already existed.
    int expectedPlayerId;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct, so it has to stay in the struct's namespace.
void PrintTo(const OldDatabase& old, std::ostream* os) {
    *os << old.name;
}

class SQLiteHelperUpgradeTest : public DatabaseTest, public ::testing::WithParamInterface<OldDatabase> {
  protected:
    // Builds the old file with plain SQL, without the helper, and closes it on return. The players
    // table has no `secret` column and there are no friends tables; `player_id` is there only if
    // the parameter adds it.
    void writeOldDatabase(const OldDatabase& old) {
        SQLite::Database db(databaseFile().string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        db.exec(
            std::string(
                "CREATE TABLE players (id INTEGER PRIMARY KEY, fb_uid TEXT NOT NULL DEFAULT '', "
                "gold INTEGER NOT NULL DEFAULT 50, energy INTEGER NOT NULL DEFAULT 5, "
                "max_energy INTEGER NOT NULL DEFAULT 5, last_time_energy_increased INTEGER NOT NULL, "
                "hammer INTEGER NOT NULL DEFAULT 3, unlocked_ticket_node_time INTEGER NOT NULL DEFAULT -1, "
                "sfx_state TEXT NOT NULL DEFAULT 'live', bgm_state TEXT NOT NULL DEFAULT 'live', "
                "lastTimePopSendEnergyDialog TEXT NOT NULL") +
            old.extraPlayerColumns + ")");
        // Columns left out here take their defaults. For HalfUpgraded the statement names
        // `player_id` last and its values end in `'1600000000', 42)`.
        db.exec(std::string(
                    "INSERT INTO players (id, fb_uid, gold, energy, max_energy, last_time_energy_increased, "
                    "hammer, sfx_state, lastTimePopSendEnergyDialog") +
                (*old.extraPlayerValues ? ", player_id" : "") +
                ") VALUES (0, 'fb1', 77, 2, 5, 1600000000, 4, 'mute', '1600000000'" + old.extraPlayerValues +
                ")");
        db.exec(
            "CREATE TABLE gstates (id INTEGER PRIMARY KEY, cached_fb_uid TEXT NOT NULL DEFAULT '', "
            "db_version INTEGER NOT NULL DEFAULT 1)");
        // `db_version` is left to its default of 1, also in the half-upgraded case, so the version
        // number alone doesn't tell which columns exist.
        db.exec("INSERT INTO gstates (id, cached_fb_uid) VALUES (0, 'fb1')");
        db.exec(
            "CREATE TABLE players_stages (player_id INTEGER NOT NULL, stage_id INTEGER NOT NULL, "
            "score INTEGER NOT NULL, PRIMARY KEY (player_id, stage_id))");
        db.exec("INSERT INTO players_stages VALUES (0, 1, 100), (0, 2, 200)");
    }
};

TEST_P(SQLiteHelperUpgradeTest, GainsTheMissingColumnsKeepsProgressAndSavesAgain) {
    writeOldDatabase(GetParam());
    SQLiteHelper db(storage(), at(kCreated));

    EXPECT_EQ(query("SELECT db_version FROM gstates WHERE id = 0"), "2");
    // The old progress is kept, and the missing `secret` column reads as an empty string.
    EXPECT_EQ(db.loadPlayerStates(),
              (PlayerStates{GetParam().expectedPlayerId, 77, 2, 5, 1600000000, 4, "fb1", ""}));
    EXPECT_EQ(db.loadScores(), (std::vector<int>{0, 100, 200}));
    EXPECT_EQ(db.getCachedFacebookUid(), "fb1");
    EXPECT_EQ(db.getCookie("sfxState"), "mute");

    // Saving again with a real id and a secret shows that the upgraded table accepts writes to
    // those fields, not just reads.
    PlayerStates saved{12, 90, 3, 5, 1700000100, 6, "fb1", "s"};
    db.savePlayerStates(saved);
    EXPECT_EQ(db.loadPlayerStates(), saved);
}

// HalfUpgraded already has `player_id` while its version still says 1. SQLite refuses to add a
// column that exists, so an upgrade that went by the version alone would fail on it.
INSTANTIATE_TEST_SUITE_P(
    OldDatabases, SQLiteHelperUpgradeTest,
    ::testing::Values(OldDatabase{"VersionOne", "", "", -1},
                      OldDatabase{"HalfUpgraded", ", player_id INTEGER NOT NULL DEFAULT -1", ", 42", 42}),
    [](const auto& info) { return std::string(info.param.name); });

// --- settings ---

TEST_F(SQLiteHelperTest, SettingsMapTheirThreeColumns) {
    SQLiteHelper db(storage(), at(kCreated));
    struct Case {
        const char* name;
        const char* column;
    };
    const Case cases[] = {{"bgmState", "bgm_state"},
                          {"sfxState", "sfx_state"},
                          {"lastTimePopSendEnergyDialog", "lastTimePopSendEnergyDialog"}};
    // Each value holds its own setting's name, so mixed-up columns show, and both kinds of quote,
    // which would break a statement pasted together from text.
    auto valueOf = [](const Case& c) { return std::string("it's \"") + c.name + "\""; };
    // All three are written before any is read, so a write that spilled into another setting's
    // column would be caught.
    for (const Case& c : cases)
        db.setCookie(c.name, valueOf(c));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(query(std::string("SELECT ") + c.column + " FROM players WHERE id = 0"), valueOf(c));
        EXPECT_EQ(db.getCookie(c.name), valueOf(c));
    }
}

TEST_F(SQLiteHelperTest, OtherSettingNamesChangeNothingAndReadLive) {
    SQLiteHelper db(storage(), at(kCreated));
    std::string before = dump();
    // Near misses of the real names: a column name, another case, a trailing space, and a column
    // that isn't a setting. Matching has to be exact.
    for (const char* name : {"volume", "", "sfx_state", "SFXSTATE", "sfxState ", "fb_uid"}) {
        SCOPED_TRACE(name);
        db.setCookie(name, "mute");
        EXPECT_EQ(db.getCookie(name), "live");
    }
    EXPECT_EQ(dump(), before);
}

// --- own scores ---

TEST_F(SQLiteHelperTest, ScoresAreNeverLoweredAndNewStagesAreAdded) {
    SQLiteHelper db(storage());
    db.saveScores({0, 100, 200, 300});
    // Stage 1 keeps 100 over 50, stage 2 rises from 200 to 250, and stage 3, absent from this
    // shorter list, keeps its 300.
    db.saveScores({0, 50, 250});
    EXPECT_EQ(db.loadScores(), (std::vector<int>{0, 100, 250, 300}));
    db.saveScores({0, 100, 250, 300, 400, 500});
    EXPECT_EQ(db.loadScores(), (std::vector<int>{0, 100, 250, 300, 400, 500}));
    // A list with nothing but the placeholder names no stage, and it must not be taken as a
    // request to delete the stored ones.
    db.saveScores({0});
    EXPECT_EQ(db.loadScores(), (std::vector<int>{0, 100, 250, 300, 400, 500}));
}

TEST_F(SQLiteHelperTest, AllStagesSavedAtOnceKeepTheBestOfEach) {
    SQLiteHelper db(storage());
    std::vector<int> first{0}, second{0}, best{0};
    for (int stage = 1; stage <= 180; ++stage) {
        first.push_back(stage * 1000);
        // Odd stages get one point less than before and even ones one more: stage 1 keeps 1000
        // over 999, stage 2 rises from 2000 to 2001.
        second.push_back(stage % 2 ? stage * 1000 - 1 : stage * 1000 + 1);
        best.push_back(std::max(first.back(), second.back()));
    }
    db.saveScores(first);
    db.saveScores(second);
    EXPECT_EQ(db.loadScores(), best);
}

TEST_F(SQLiteHelperTest, DamagedScoreRowsKeepTheOthersAtTheirStages) {
    SQLiteHelper db(storage());
    // Written past the helper: three good rows with a gap at stages 3 and 4, three with stage
    // numbers out of range, and one that belongs to another player id.
    raw().exec(
        "INSERT INTO players_stages VALUES (0, 1, 10), (0, 2, 20), (0, 5, 50), (0, 0, 7), (0, -3, 7), "
        "(0, 1000000000, 7), (1, 3, 7)");
    LogCapture log;
    // Stage 5 stays at index 5 with zeros filling the gap. Stage 1000000000 must not size the
    // vector, and player 1's score for stage 3 must not show up here.
    EXPECT_EQ(db.loadScores(), (std::vector<int>{0, 10, 20, 0, 0, 50}));
    EXPECT_GT(log.count("local database"), 0);

    // The gap can be filled afterwards: stage 3 takes 30 although a row for the same stage exists
    // under player 1.
    db.saveScores({0, 10, 20, 30, 0, 50});
    EXPECT_EQ(db.loadScores(), (std::vector<int>{0, 10, 20, 30, 0, 50}));
}

TEST_F(SQLiteHelperTest, ResetPlayerScoresDeletesOnlyTheOwnScores) {
    SQLiteHelper db(storage());
    db.saveScores({0, 10, 20});
    db.saveFriendInfos({{"u1", "Ann", 2}});
    db.saveFriendScores({{"u1", "Ann", 2}}, {{"1", {{"u1", 5}}}}, 1);
    db.resetPlayerScores();
    EXPECT_EQ(db.loadScores(), std::vector<int>{0});
    EXPECT_EQ(db.loadFriendInfos().size(), 1u);
    EXPECT_EQ(db.loadFriendScores().size(), 1u);
}

// --- friends ---

TEST_F(SQLiteHelperTest, FriendsAreUpdatedByUidOrAdded) {
    SQLiteHelper db(storage());
    // A friend without a known level is stored all the same and reads back with level 0.
    db.saveFriendInfos({{"u1", "Ann", 3}, {"u2", "Bob", std::nullopt}});
    EXPECT_EQ(sortedById(db.loadFriendInfos()),
              (std::vector<FriendInfo>{{"u1", "Ann", 3}, {"u2", "Bob", 0}}));
    // Bob's name and level are replaced under the same uid, Cy is added, and Ann, who isn't in
    // this list, stays.
    db.saveFriendInfos({{"u2", "Bobby", 7}, {"u3", "Cy", 1}});
    EXPECT_EQ(sortedById(db.loadFriendInfos()),
              (std::vector<FriendInfo>{{"u1", "Ann", 3}, {"u2", "Bobby", 7}, {"u3", "Cy", 1}}));
}

TEST_F(SQLiteHelperTest, FriendScoresKeepCurrentFriendsUpToTheHighestLevelAndNeverLower) {
    SQLiteHelper db(storage());
    std::vector<FriendInfo> friends{{"a", "Ann", 5}, {"b", "Bob", 5}};
    // With a highest level of 2, stage 3 is dropped, as are the two uids that aren't in the
    // friends list. The last three keys aren't plain stage numbers: read as 2, "02" would raise
    // Ann's 30 to 99, and "-1" would pass a bare upper limit.
    db.saveFriendScores(friends,
                        {{"1", {{"a", 10}, {"b", 20}, {"oflp1", 5}, {"stranger", 7}}},
                         {"2", {{"a", 30}}},
                         {"3", {{"b", 40}}},
                         {"02", {{"a", 99}}},
                         {"x", {{"a", 99}}},
                         {"-1", {{"a", 99}}}},
                        2);
    EXPECT_EQ(db.loadFriendScores(), (FriendScores{{"1", {{"a", 10}, {"b", 20}}}, {"2", {{"a", 30}}}}));

    // Ann's 5 doesn't lower her 10, Bob's 20 rises to 25, and stage 3 is now accepted because the
    // limit has moved to 3. Stage 2 isn't mentioned and stays.
    db.saveFriendScores(friends, {{"1", {{"a", 5}, {"b", 25}}}, {"3", {{"b", 40}}}}, 3);
    EXPECT_EQ(db.loadFriendScores(),
              (FriendScores{{"1", {{"a", 10}, {"b", 25}}}, {"2", {{"a", 30}}}, {"3", {{"b", 40}}}}));
}

TEST_F(SQLiteHelperTest, ResetFriendsEmptiesFriendsAndTheirScoresButKeepsTheCachedUid) {
    SQLiteHelper db(storage());
    db.saveCachedFacebookUid("fb-9");
    db.saveFriendInfos({{"u1", "Ann", 2}});
    db.saveFriendScores({{"u1", "Ann", 2}}, {{"1", {{"u1", 5}}}}, 1);
    db.saveScores({0, 10});
    db.resetFriends();
    EXPECT_TRUE(db.loadFriendInfos().empty());
    EXPECT_TRUE(db.loadFriendScores().empty());
    EXPECT_EQ(db.getCachedFacebookUid(), "fb-9");
    EXPECT_EQ(db.loadScores(), (std::vector<int>{0, 10}));
}

TEST_F(SQLiteHelperTest, TextWithQuotesAndStatementsSurvivesUnchanged) {
    SQLiteHelper db(storage());
    // Quotes, SQL fragments, non-ASCII text, a backslash and the LIKE wildcards: each must be
    // stored as data and come back unchanged.
    const std::vector<std::string> texts{"O'Brien", "\"Quoted\" name", "Robert'); DROP TABLE friends;--",
                                         "x' OR '1'='1", "Zoë 🌟 \\ %_"};
    std::vector<FriendInfo> friends;
    FriendScores scores;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // The suffix keeps uid and name different, so swapping the two columns would show.
        friends.push_back({texts[i] + "#uid", texts[i], static_cast<int>(i)});
        scores["1"][texts[i] + "#uid"] = static_cast<int>(i) + 1;
    }
    db.saveFriendInfos(friends);
    db.saveFriendScores(friends, scores, 1);
    db.saveCachedFacebookUid(texts[2]);
    db.setCookie("bgmState", texts[3]);
    PlayerStates player{5, 1, 1, 5, 1, 1, texts[0], ""};
    db.savePlayerStates(player);

    EXPECT_EQ(sortedById(db.loadFriendInfos()), sortedById(friends));
    EXPECT_EQ(db.loadFriendScores(), scores);
    EXPECT_EQ(db.getCachedFacebookUid(), texts[2]);
    EXPECT_EQ(db.getCookie("bgmState"), texts[3]);
    EXPECT_EQ(db.loadPlayerStates(), player);
    // Still the six tables of a first start, so the DROP TABLE text was stored and not executed.
    EXPECT_EQ(query("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'"), "6");
}

// --- the player row ---

TEST_F(SQLiteHelperTest, PlayerRowKeepsEveryFieldAndLeavesTheSettings) {
    SQLiteHelper db(storage(), at(kCreated));
    db.setCookie("sfxState", "mute");
    // The time is larger than 32 bits can hold, so a narrowing anywhere on the way to the column
    // and back would change it.
    PlayerStates player{42, 123, 2, 6, 5000000000, 9, "fb-1", "secret-1"};
    db.savePlayerStates(player);
    EXPECT_EQ(db.loadPlayerStates(), player);
    EXPECT_EQ(db.getCookie("sfxState"), "mute");
    EXPECT_EQ(db.getCookie("bgmState"), "live");
    EXPECT_EQ(db.getCookie("lastTimePopSendEnergyDialog"), "1700000000");
}

TEST_F(SQLiteHelperTest, WithoutSecretServiceTheColumnKeepsTheSecretAndAWarningSaysSoOnce) {
    // Capturing starts before the helper is built, so messages from its constructor are counted
    // too.
    LogCapture log;
    SQLiteHelper db(storage());
    PlayerStates player{42, 123, 2, 5, 1700000000, 9, "fb-1", "tok-8f3a51"};
    db.savePlayerStates(player);
    player.gold = 124;
    // The second save has the same secret to keep in the column, yet the warning count below must
    // still be 1.
    db.savePlayerStates(player);

    EXPECT_EQ(query("SELECT secret FROM players WHERE id = 0"), "tok-8f3a51");
    EXPECT_EQ(db.loadPlayerStates(), player);
    EXPECT_EQ(log.count("session secret is kept in"), 1);
    // The warning may say where the secret is kept but must not contain it.
    EXPECT_EQ(log.text().find("tok-8f3a51"), std::string::npos);
}

// --- damaged and unreadable files ---

struct Damage {
    const char* name;
    // A plain function pointer; the lambdas in the list below convert to it because they capture
    // nothing.
    void (*apply)(const fs::path& file);
};

void PrintTo(const Damage& damage, std::ostream* os) {
    *os << damage.name;
}

class SQLiteHelperDamageTest : public DatabaseTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(SQLiteHelperDamageTest, DamagedFileIsMovedAsideAndTheGameStartsAfresh) {
    {
        SQLiteHelper progress(storage());
        std::vector<int> scores{0};
        std::vector<FriendInfo> friends;
        // 180 scores and 300 friends make the file span several pages, so that cutting it in half
        // or overwriting a block hits real content.
        for (int stage = 1; stage <= 180; ++stage)
            scores.push_back(stage * 1000);
        for (int i = 0; i < 300; ++i)
            friends.push_back({"uid-" + std::to_string(i), "Friend number " + std::to_string(i), i});
        progress.saveScores(scores);
        progress.saveFriendInfos(friends);
    }
    // The helper above has gone out of scope, so the file is closed before it is damaged.
    GetParam().apply(databaseFile());
    // Read after the damage and before the next start, to prove later that the file set aside is
    // the damaged one, byte for byte.
    std::string damaged = bytesOf(databaseFile());

    LogCapture log;
    SQLiteHelper db(storage(), at(kCreated));

    EXPECT_GT(log.count("damaged"), 0);
    std::set<std::string> names = namesIn(storage());
    // Exactly the fresh database and the one set aside, with no stray journal. Being an assertion
    // that stops the test, it also guarantees that the search below finds a name to dereference.
    ASSERT_EQ(names.size(), 2u);
    std::string aside =
        *std::find_if(names.begin(), names.end(), [](const auto& n) { return n != "local.db"; });
    // `rfind` with position 0 can match only at the start, so this is a prefix test; what follows
    // the prefix is left open.
    EXPECT_EQ(aside.rfind("local.db.damaged-", 0), 0u);
    EXPECT_EQ(bytesOf(storage() / aside), damaged);

    EXPECT_EQ(db.loadPlayerStates(), (PlayerStates{-1, 50, 5, 5, kCreated, 3, "", ""}));
    db.saveScores({0, 10});
    EXPECT_EQ(db.loadScores(), (std::vector<int>{0, 10}));
}

INSTANTIATE_TEST_SUITE_P(
    Damages, SQLiteHelperDamageTest,
    ::testing::Values(Damage{"NotADatabase",
                             [](const fs::path& file) {
                                 std::ofstream(file, std::ios::trunc) << "progress, but not SQLite\n";
                             }},
                      Damage{"Truncated",
                             [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 2); }},
                      Damage{"ScrambledPage",
                             [](const fs::path& file) {
                                 // Opening for both reading and writing keeps the existing
                                 // content; writing alone would truncate the file.
                                 std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
                                 // Overwrites bytes 4096 to 8191 and leaves the SQLite header at
                                 // the start intact, so the file still looks like a database at
                                 // first glance.
                                 f.seekp(4096);
                                 f << std::string(4096, 'Z');
                             }},
                      Damage{"MissingColumn",
                             [](const fs::path& file) {
                                 SQLite::Database db(file.string(), SQLite::OPEN_READWRITE);
                                 // The file remains a sound SQLite database, so this damage can be
                                 // noticed only by looking at the columns.
                                 db.exec("ALTER TABLE players DROP COLUMN gold");
                             }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- links at the file ---

struct Link {
    const char* name;
    const char* at;     // the link's name in the storage folder
    bool targetExists;  // a file outside the folder, or a dangling link
};

void PrintTo(const Link& link, std::ostream* os) {
    *os << link.name;
}

class SQLiteHelperLinkTest : public DatabaseTest, public ::testing::WithParamInterface<Link> {};

TEST_P(SQLiteHelperLinkTest, IsMovedAsideAndAFreshFileStartsInTheFolder) {
    const Link& c = GetParam();
    // A sibling of the storage folder, so it doesn't appear in the folder listing checked below.
    const fs::path outside = storage().parent_path() / "elsewhere.db";
    if (c.targetExists) {
        std::ofstream(outside) << "someone else's file\n";
        // Mode 0644 differs from the 0600 that the helper sets on its own file, so a permission
        // change made through the link would show.
        fs::permissions(outside, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                     fs::perms::others_read);
    }
    // The journal cases need a real database beside the link. The temporary helper is destroyed at
    // the end of this statement, so the file is closed before the link appears.
    if (std::string(c.at) != "local.db") SQLiteHelper(storage()).saveScores({0, 10});
    fs::create_symlink(outside, storage() / c.at);

    LogCapture log;
    SQLiteHelper db(storage(), at(kCreated));
    EXPECT_GT(log.count("symbolic link"), 0);

    // The target is untouched, or never created.
    if (c.targetExists) {
        EXPECT_EQ(bytesOf(outside), "someone else's file\n");
        EXPECT_EQ(modeOf(outside), 0644u);
    } else {
        // A link without a target is dangerous in its own way: opening it for creation would make
        // the file outside the folder.
        EXPECT_FALSE(fs::exists(outside));
    }
    // `symlink_status` looks at the entry itself; `status` would follow a link and could report a
    // regular file.
    EXPECT_EQ(fs::symlink_status(databaseFile()).type(), fs::file_type::regular);
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(storage() / c.at)));
    const auto names = namesIn(storage());
    const bool movedAside = std::any_of(names.begin(), names.end(), [&](const std::string& n) {
        // The link keeps its own name as the prefix, for instance `local.db-journal.link-` and
        // some ending, and it is still a link after the move.
        return n.rfind(std::string(c.at) + ".link-", 0) == 0 && fs::is_symlink(storage() / n);
    });
    EXPECT_TRUE(movedAside);

    // A save goes through the whole write path once more, after which the database must still be a
    // regular file in the folder.
    db.saveScores({0, 10, 20});
    EXPECT_EQ(db.loadScores(), (std::vector<int>{0, 10, 20}));
    EXPECT_EQ(fs::symlink_status(databaseFile()).type(), fs::file_type::regular);
}

// SQLite keeps its rollback journal next to the database under the same name plus `-journal`, so a
// link there could redirect writes just as one at the database itself.
INSTANTIATE_TEST_SUITE_P(Links, SQLiteHelperLinkTest,
                         ::testing::Values(Link{"ToAFileOutside", "local.db", true},
                                           Link{"Dangling", "local.db", false},
                                           Link{"JournalToAFileOutside", "local.db-journal", true},
                                           Link{"DanglingJournal", "local.db-journal", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A state of the storage folder in which no database can be opened, and which moving a file aside
// isn't expected to cure.
struct Unopenable {
    const char* name;
    void (*apply)(const fs::path& storage);
};

void PrintTo(const Unopenable& unopenable, std::ostream* os) {
    *os << unopenable.name;
}

class SQLiteHelperUnopenableTest : public DatabaseTest, public ::testing::WithParamInterface<Unopenable> {};

TEST_P(SQLiteHelperUnopenableTest, EveryOperationLogsAndGivesItsFallback) {
    GetParam().apply(storage());
    // Taken from the parent folder and after the obstacle is in place, so a storage folder created
    // anew would show as well.
    std::set<std::string> before = treeOf(storage().parent_path());
    LogCapture log;

    // Neither the constructor nor the calls that follow may throw; an exception here would end the
    // test as a failure.
    SQLiteHelper db(storage());
    db.savePlayerStates({1, 2, 3, 4, 5, 6, "u", "s"});
    db.saveScores({0, 1});
    db.saveFriendInfos({{"u1", "Ann", 1}});
    db.saveFriendScores({{"u1", "Ann", 1}}, {{"1", {{"u1", 1}}}}, 1);
    db.saveCachedFacebookUid("u");
    db.setCookie("sfxState", "mute");
    db.resetFriends();
    db.resetPlayerScores();

    // No value at all, unlike the default row of a new player, so a caller can tell an unreadable
    // database from a first start.
    EXPECT_EQ(db.loadPlayerStates(), std::nullopt);
    EXPECT_EQ(db.loadScores(), std::vector<int>{0});
    EXPECT_TRUE(db.loadFriendInfos().empty());
    EXPECT_TRUE(db.loadFriendScores().empty());
    EXPECT_EQ(db.getCachedFacebookUid(), "");
    EXPECT_EQ(db.getCookie("sfxState"), "live");
    EXPECT_EQ(db.getCookie("bgmState"), "live");
    // The fallback is "0" here, as there is no stored creation time to return; the other settings
    // fall back to "live".
    EXPECT_EQ(db.getCookie("lastTimePopSendEnergyDialog"), "0");
    EXPECT_EQ(db.getCookie("volume"), "live");

    EXPECT_GT(log.count("local database"), 0);
    // Nothing was created, renamed or removed while all those calls failed.
    EXPECT_EQ(treeOf(storage().parent_path()), before);
}

// Either a directory occupies the database's name, or the folder that should hold the file is
// gone.
INSTANTIATE_TEST_SUITE_P(
    Unopenables, SQLiteHelperUnopenableTest,
    ::testing::Values(Unopenable{"FileIsADirectory",
                                 [](const fs::path& storage) { fs::create_directory(storage / "local.db"); }},
                      Unopenable{"StorageDirectoryMissing",
                                 [](const fs::path& storage) { fs::remove_all(storage); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bm::test
