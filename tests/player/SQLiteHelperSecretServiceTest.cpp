// The session secret against a real Secret Service. Each test runs itself again in child processes
// inside a private session bus (dbus-run-session), so the user's own keyring is never touched; the
// environment variable below tells a child which phase to run.
#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "player/SQLiteHelper.h"
#include "support/runtime/LogCapture.h"
#include "support/runtime/TempDir.h"

namespace bm::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPhaseVariable = "BM_SECRET_TEST_PHASE";
constexpr const char* kStorageVariable = "BM_SECRET_TEST_STORAGE";
constexpr const char* kSecret = "session-7f41c2";
constexpr const char* kNewerSecret = "session-9d03aa";

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream directories(path ? path : "");
    for (std::string directory; std::getline(directories, directory, ':');) {
        if (access((fs::path(directory) / program).c_str(), X_OK) == 0) return true;
    }
    return false;
}

std::string shellQuoted(const std::string& text) {
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string column(const fs::path& database, const std::string& sql) {
    SQLite::Database db(database.string(), SQLite::OPEN_READWRITE);
    SQLite::Statement statement(db, sql);
    return statement.executeStep() ? statement.getColumn(0).getString() : "<none>";
}

void setSecretColumn(const fs::path& database, const std::string& secret) {
    SQLite::Database db(database.string(), SQLite::OPEN_READWRITE);
    SQLite::Statement update(db, "UPDATE players SET secret = ? WHERE id = 0");
    update.bind(1, secret);
    update.exec();
}

PlayerStates playerWith(const std::string& secret) {
    return {42, 80, 4, 5, 1700000000, 3, "fb-1", secret};
}

fs::path storageOfChild() {
    return std::getenv(kStorageVariable);
}

void markDone(const std::string& phase) {
    std::ofstream(storageOfChild().parent_path() / ("done-" + phase)) << "ok";
}

// Runs the current test again in a private session: `busOptions` go to dbus-run-session, `setup` runs in
// the session first, then one child process per phase, each only if the one before passed.
class SecretServiceSession {
  public:
    SecretServiceSession() {
        for (const char* sub : {"storage", "data", "config", "run"}) {
            fs::create_directory(_temp.path() / sub);
            fs::permissions(_temp.path() / sub, fs::perms::owner_all);
        }
    }

    const fs::path& path() const { return _temp.path(); }

    int run(const std::string& busOptions, const std::string& setup, const std::vector<std::string>& phases) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string filter = std::string(info->test_suite_name()) + "." + info->name();
        std::string script = setup;
        for (std::size_t i = 0; i < phases.size(); ++i) {
            script += (i ? " && " : "") + std::string(kPhaseVariable) + "=" + phases[i] +
                      " \"$0\" --gtest_filter=\"$1\"";
        }
        const fs::path& t = _temp.path();
        std::string command =
            "cd " + shellQuoted(t.string()) + " && env -u DISPLAY -u DBUS_SESSION_BUS_ADDRESS" +
            " HOME=" + shellQuoted(t.string()) + " XDG_DATA_HOME=" + shellQuoted((t / "data").string()) +
            " XDG_CONFIG_HOME=" + shellQuoted((t / "config").string()) +
            " XDG_RUNTIME_DIR=" + shellQuoted((t / "run").string()) + " " + kStorageVariable + "=" +
            shellQuoted((t / "storage").string()) + " timeout 120 dbus-run-session " + busOptions +
            " -- sh -c " + shellQuoted(script) + " " +
            shellQuoted(fs::read_symlink("/proc/self/exe").string()) + " " + shellQuoted(filter);
        return std::system(command.c_str());
    }

    // A child that ran no test at all would still exit 0; each phase leaves a mark when it got through.
    bool phaseDone(const std::string& phase) const { return fs::exists(_temp.path() / ("done-" + phase)); }

  private:
    TempDir _temp;
};

#define SKIP_WITHOUT_SESSION_TOOLS()                                    \
    if (!onPath("dbus-run-session") || !onPath("gnome-keyring-daemon")) \
    GTEST_SKIP() << "dbus-run-session or gnome-keyring-daemon is missing (scripts/setup.sh installs both)"

// --- phases run in the children ---

void saveWithKeyring() {
    LogCapture log;
    SQLiteHelper db(storageOfChild());
    db.savePlayerStates(playerWith(kSecret));
    EXPECT_EQ(column(db.databasePath(), "SELECT secret FROM players WHERE id = 0"), "");
    EXPECT_EQ(db.loadPlayerStates(), playerWith(kSecret));
    EXPECT_EQ(log.text().find(kSecret), std::string::npos);
    EXPECT_EQ(log.count("kept in"), 0);
    if (!::testing::Test::HasFailure()) markDone("save");
}

void loadWithKeyring() {
    LogCapture log;
    fs::path storage = storageOfChild();
    {
        SQLiteHelper db(storage);
        EXPECT_EQ(db.loadPlayerStates(), playerWith(kSecret));
        for (const auto& entry : fs::directory_iterator(storage)) {
            EXPECT_EQ(bytesOf(entry.path()).find(kSecret), std::string::npos) << entry.path();
        }
    }
    // A secret the column took while no keyring answered moves into the keyring at the next save.
    setSecretColumn(storage / "local.db", kNewerSecret);
    {
        SQLiteHelper db(storage);
        EXPECT_EQ(db.loadPlayerStates(), playerWith(kNewerSecret));
        db.savePlayerStates(playerWith(kNewerSecret));
        EXPECT_EQ(column(db.databasePath(), "SELECT secret FROM players WHERE id = 0"), "");
    }
    EXPECT_EQ(SQLiteHelper(storage).loadPlayerStates(), playerWith(kNewerSecret));
    // An empty secret means "not read": it leaves the kept one alone.
    SQLiteHelper(storage).savePlayerStates(playerWith(""));
    EXPECT_EQ(SQLiteHelper(storage).loadPlayerStates(), playerWith(kNewerSecret));

    EXPECT_EQ(log.text().find(kSecret), std::string::npos);
    EXPECT_EQ(log.text().find(kNewerSecret), std::string::npos);
    EXPECT_EQ(log.count("kept in"), 0);
    if (!::testing::Test::HasFailure()) markDone("load");
}

void saveWithSilentKeyring() {
    LogCapture log;
    SQLiteHelper db(storageOfChild());
    PlayerStates player = playerWith(kSecret);
    db.savePlayerStates(player);
    player.gold += 1;
    db.savePlayerStates(player);
    EXPECT_EQ(column(db.databasePath(), "SELECT secret FROM players WHERE id = 0"), kSecret);
    EXPECT_EQ(db.loadPlayerStates(), player);
    EXPECT_EQ(log.count("no answer within"), 1);
    EXPECT_EQ(log.count("session secret is kept in"), 1);
    EXPECT_EQ(log.text().find(kSecret), std::string::npos);
    if (!::testing::Test::HasFailure()) markDone("silent");
}

void saveWithoutBus() {
    SQLiteHelper db(storageOfChild());
    db.savePlayerStates(playerWith(kSecret));
    EXPECT_EQ(db.loadPlayerStates(), playerWith(kSecret));
    EXPECT_EQ(column(db.databasePath(), "SELECT secret FROM players WHERE id = 0"), kSecret);
    if (!::testing::Test::HasFailure()) markDone("nobus");
}

// Processes whose environment holds `entry`: what a child started, and whatever that started.
std::vector<std::pair<pid_t, std::string>> processesWith(const std::string& entry) {
    std::vector<std::pair<pid_t, std::string>> found;
    std::error_code error;
    for (const auto& dir : fs::directory_iterator("/proc", error)) {
        const std::string name = dir.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string environment = bytesOf(dir.path() / "environ");
        if (environment.find(entry + '\0') == std::string::npos) continue;
        std::string command = bytesOf(dir.path() / "comm");
        if (!command.empty() && command.back() == '\n') command.pop_back();
        found.emplace_back(std::stoi(name), command);
    }
    return found;
}

// --- the tests ---

TEST(SQLiteHelperSecretServiceTest, SecretLivesInTheKeyringAndNeverInTheFile) {
    if (const char* phase = std::getenv(kPhaseVariable)) {
        std::string_view(phase) == "save" ? saveWithKeyring() : loadWithKeyring();
        return;
    }
    SKIP_WITHOUT_SESSION_TOOLS();
    SecretServiceSession session;
    int status =
        session.run("", "eval \"$(printf pw | gnome-keyring-daemon --unlock --components=secrets)\" && ",
                    {"save", "load"});
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_TRUE(session.phaseDone("save"));
    EXPECT_TRUE(session.phaseDone("load"));
}

TEST(SQLiteHelperSecretServiceTest, AKeyringThatNeverAnswersCostsOneBoundedWait) {
    if (std::getenv(kPhaseVariable)) {
        saveWithSilentKeyring();
        return;
    }
    SKIP_WITHOUT_SESSION_TOOLS();
    SecretServiceSession session;
    const fs::path& t = session.path();
    // The bus starts a "keyring" for org.freedesktop.secrets that never takes its name.
    fs::create_directory(t / "services");
    std::ofstream(t / "never-answers") << "#!/bin/sh\nexec sleep 5 </dev/null >/dev/null 2>&1\n";
    fs::permissions(t / "never-answers", fs::perms::owner_all);
    std::ofstream(t / "services" / "org.freedesktop.secrets.service")
        << "[D-BUS Service]\nName=org.freedesktop.secrets\nExec=" << (t / "never-answers").string() << "\n";
    std::ofstream(t / "bus.conf")
        << "<busconfig><type>session</type><listen>unix:tmpdir=" << t.string()
        << "</listen><auth>EXTERNAL</auth><servicedir>" << (t / "services").string()
        << "</servicedir><policy context=\"default\"><allow send_destination=\"*\" "
           "eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/></policy>"
           "</busconfig>\n";
    int status = session.run("--config-file=" + shellQuoted((t / "bus.conf").string()), "", {"silent"});
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_TRUE(session.phaseDone("silent"));
}

// On a display without a session bus the game must not autolaunch one (nor, through it, a keyring): they
// would outlive it. The child runs under its own X server with no bus address.
TEST(SQLiteHelperSecretServiceTest, AStartWithoutABusLeavesNoDaemonRunning) {
    if (std::getenv(kPhaseVariable)) {
        saveWithoutBus();
        return;
    }
    if (!onPath("xvfb-run") || !onPath("Xvfb") || !onPath("xauth") || !onPath("dbus-launch"))
        GTEST_SKIP() << "xvfb-run, Xvfb, xauth or dbus-launch is missing (scripts/setup.sh installs them)";
    SecretServiceSession session;
    const fs::path& t = session.path();
    const std::string marker = "BM_SECRET_TEST_MARK=" + t.string();
    const std::string command =
        "cd " + shellQuoted(t.string()) +
        " && env -u DBUS_SESSION_BUS_ADDRESS HOME=" + shellQuoted(t.string()) +
        " XDG_DATA_HOME=" + shellQuoted((t / "data").string()) +
        " XDG_CONFIG_HOME=" + shellQuoted((t / "config").string()) +
        " XDG_RUNTIME_DIR=" + shellQuoted((t / "run").string()) + " " + kStorageVariable + "=" +
        shellQuoted((t / "storage").string()) + " " + kPhaseVariable + "=nobus " + shellQuoted(marker) +
        " timeout 120 xvfb-run -a " + shellQuoted(fs::read_symlink("/proc/self/exe").string()) +
        " --gtest_filter=SQLiteHelperSecretServiceTest.AStartWithoutABusLeavesNoDaemonRunning";
    int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_TRUE(session.phaseDone("nobus"));

    const auto left = processesWith(marker);
    std::string names;
    for (const auto& [pid, name] : left) {
        ::kill(pid, SIGTERM);  // started by this test's child; don't leave them to the machine
        // The X server is xvfb-run's own: it signals it on the way out without waiting for it to go.
        if (name != "Xvfb") names += name + " (" + std::to_string(pid) + ") ";
    }
    EXPECT_TRUE(names.empty()) << "still running: " << names;
}

}  // namespace
}  // namespace bm::test
