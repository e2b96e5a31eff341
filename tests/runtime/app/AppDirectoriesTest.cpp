/*
 * Runs the real directory lookups against a throwaway tree and checks the path, the permission
 * bits and the refusals. The fixture points HOME at a folder that does not exist yet and unsets
 * XDG_DATA_HOME, so a test starts from a bare system and adds the obstacle it needs: a loose mode,
 * a plain file, a link or a foreign owner. A refusal shows as an empty result, and the obstacle
 * must survive it. The environment, the umask and the application directory override belong to the
 * whole process, so they are put back before other tests run.
 */
#include "runtime/app/AppDirectories.h"
#include "support/runtime/LogCapture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

// Keeps just the nine permission bits, so the result compares directly with 0700. The struct
// starts zeroed, so a path that cannot be read gives 0 and fails such a comparison. stat follows
// links: for a link this is the target's mode.
mode_t modeOf(const fs::path& p) {
    struct stat st {};
    stat(p.c_str(), &st);
    return st.st_mode & 0777;
}

// A fresh temporary HOME and XDG_DATA_HOME per test; the old values come back afterwards.
class StorageDirectory : public ::testing::Test {
  protected:
    fs::path root;

    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "bm-storage-XXXXXX").string();
        // mkdtemp overwrites the X's in place, so it needs a writable buffer, and pattern holds
        // the real path afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        save("HOME");
        save("XDG_DATA_HOME");
        // The "home" folder is not created here, which makes the first lookup build the whole
        // chain of parents.
        setenv("HOME", (root / "home").c_str(), 1);
        unsetenv("XDG_DATA_HOME");
    }
    void TearDown() override {
        restore("HOME", _home);
        restore("XDG_DATA_HOME", _xdg);
        fs::remove_all(root);
    }

  private:
    void save(const char* name) {
        // The value is copied because a later setenv may invalidate the pointer from getenv. An
        // empty optional records "was not set", which restore must tell apart from "was set to
        // nothing".
        const char* v = std::getenv(name);
        (std::string(name) == "HOME" ? _home : _xdg) = v ? std::optional<std::string>(v) : std::nullopt;
    }
    static void restore(const char* name, const std::optional<std::string>& v) {
        if (v) {
            setenv(name, v->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    std::optional<std::string> _home;
    std::optional<std::string> _xdg;
};

TEST_F(StorageDirectory, FollowsXdgDataHomeOrDefaultsUnderHome) {
    struct Case {
        std::optional<std::string> xdg;
        fs::path expected;
    };
    const Case cases[] = {
        {std::nullopt, root / "home/.local/share/brightmoss"},
        {(root / "xdg").string(), root / "xdg/brightmoss"},
        {"relative/data", root / "home/.local/share/brightmoss"},  // not absolute: ignored
        {"", root / "home/.local/share/brightmoss"},
    };
    // The rows share one root, so the two fallback rows at the end meet the folder that the first
    // row created.
    for (const auto& c : cases) {
        if (c.xdg) {
            setenv("XDG_DATA_HOME", c.xdg->c_str(), 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
        auto dir = rt::storageDirectory();
        ASSERT_TRUE(dir) << c.expected;
        EXPECT_EQ(*dir, c.expected);
        EXPECT_TRUE(fs::is_directory(*dir));
        EXPECT_EQ(modeOf(*dir), 0700u) << c.expected;
    }
}

TEST_F(StorageDirectory, IsPrivateWhateverTheUmaskOrAnOlderFolderAllowed) {
    // With a umask of 0 nothing is masked off, so 0700 can come only from the code under test. The
    // old mask returns before the first assertion, since a failed ASSERT leaves the function at
    // once.
    mode_t old = umask(0);
    auto dir = rt::storageDirectory();
    umask(old);
    ASSERT_TRUE(dir);
    EXPECT_EQ(modeOf(*dir), 0700u);
    // The missing parents made on the way are private too; the one that was there is left as it was.
    for (const char* parent : {"home", "home/.local", "home/.local/share"})
        EXPECT_EQ(modeOf(root / parent), 0700u) << parent;
    EXPECT_EQ(modeOf(root), 0700u);  // mkdtemp's own

    // Stands for a folder left open by an earlier run: the second call has to tighten 0755 to 0700
    // and keep the file inside.
    chmod(dir->c_str(), 0755);
    std::ofstream(*dir / "local.db") << "kept";
    auto again = rt::storageDirectory();
    ASSERT_TRUE(again);
    EXPECT_EQ(modeOf(*again), 0700u);
    EXPECT_TRUE(fs::exists(*again / "local.db")) << "making it private must not touch what is inside";
}

TEST_F(StorageDirectory, AFileInTheWayIsReportedNotOverwritten) {
    fs::create_directories(root / "home/.local/share");
    std::ofstream(root / "home/.local/share/brightmoss") << "not a folder";
    EXPECT_FALSE(rt::storageDirectory());
    EXPECT_TRUE(fs::is_regular_file(root / "home/.local/share/brightmoss"));
}

TEST_F(StorageDirectory, ALinkInItsPlaceIsRefusedAndLeftAlone) {
    fs::create_directories(root / "elsewhere");
    // The target gets a mode other than 0700 so that a chmod going through the link would show up
    // in the last check.
    chmod((root / "elsewhere").c_str(), 0755);
    fs::create_directories(root / "home/.local/share");
    fs::create_directory_symlink(root / "elsewhere", root / "home/.local/share/brightmoss");
    bm::test::LogCapture log;
    EXPECT_FALSE(rt::storageDirectory());
    EXPECT_TRUE(log.contains("symbolic link")) << log.text();
    EXPECT_TRUE(fs::is_symlink(root / "home/.local/share/brightmoss"));
    EXPECT_EQ(modeOf(root / "elsewhere"), 0755u);
}

// Private already, but not ours: only root can hand a folder to someone else.
TEST_F(StorageDirectory, AnotherUsersFolderIsRefusedEvenWhenPrivate) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to give the folder away";
    auto dir = rt::storageDirectory();
    ASSERT_TRUE(dir);
    ASSERT_EQ(chown(dir->c_str(), 65534, 65534), 0);
    bm::test::LogCapture log;
    EXPECT_FALSE(rt::storageDirectory());
    EXPECT_TRUE(log.contains("another user")) << log.text();
}

TEST(ApplicationDirectory, IsTheExecutablesFolderUnlessATestMovesIt) {
    auto exe = fs::read_symlink("/proc/self/exe");
    // equivalent compares the files themselves, so two spellings of the same folder still match.
    EXPECT_TRUE(fs::equivalent(rt::applicationDirectory(), exe.parent_path()));

    rt::setApplicationDirectoryForTests("/tmp/elsewhere");
    EXPECT_EQ(rt::applicationDirectory(), fs::path("/tmp/elsewhere"));
    // An empty path drops the override; without this, later tests in the process would still see
    // /tmp/elsewhere.
    rt::setApplicationDirectoryForTests({});
    EXPECT_TRUE(fs::equivalent(rt::applicationDirectory(), exe.parent_path()));
}

}  // namespace
