#include "runtime/app/OpenAddress.h"
#include "support/runtime/LogCapture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

TEST(OpenAddress, OnlyHttpHttpsAndMarketAddressesPass) {
    struct Case {
        const char* address;
        bool openable;
    };
    const Case cases[] = {
        {"https://www.example.com/page?ref=bm_leveldialog", true},
        {"http://example.com", true},
        {"HTTPS://example.com/", true},
        {"market://details?id=com.example.game", true},
        {"https://www.facebook.com/dialog/share?app_id=1&href=https%3A%2F%2Fexample.com%2F", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com", false},
        {"https:example.com", false},  // no host
        {"https://", false},
        {"https:///path", false},
        {"market:", false},
        {"//example.com", false},
        {"example.com", false},
        {"", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--help", false},
        {"https://example.com/\x7f", false},
        {"-https://example.com", false},
        {"ht!tp://example.com", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rt::isOpenableAddress(c.address), c.openable) << c.address;
}

// A launcher that writes each argument it gets on its own line, so the test sees exactly what the
// program was handed.
class OpenAddressLaunch : public ::testing::Test {
  protected:
    fs::path root;
    fs::path record;

    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "bm-open-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        record = root / "args";
        fs::path launcher = root / "launcher";
        std::ofstream(launcher) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                                << record.string() << ".tmp'\nmv '" << record.string() << ".tmp' '"
                                << record.string() << "'\n";
        fs::permissions(launcher, fs::perms::owner_all);
        rt::setAddressLauncherForTests(launcher);
    }
    void TearDown() override {
        rt::setAddressLauncherForTests({});
        fs::remove_all(root);
    }

    // The launcher runs detached; wait (boundedly) for what it wrote.
    std::optional<std::string> recorded() {
        for (int i = 0; i < 500 && !fs::exists(record); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!fs::exists(record)) return std::nullopt;
        std::stringstream s;
        s << std::ifstream(record).rdbuf();
        return s.str();
    }
};

TEST_F(OpenAddressLaunch, AddressReachesTheLauncherAsOneArgumentWithNoShellInBetween) {
    // Through a shell, ';' and $(...) would run commands and create the marker file.
    std::string marker = (root / "pwned").string();
    std::string address =
        "https://example.com/a;touch${IFS}" + marker + "?q=$(touch${IFS}" + marker + ")&x='\"";
    ASSERT_TRUE(rt::openAddress(address));
    auto args = recorded();
    ASSERT_TRUE(args);
    EXPECT_EQ(*args, address + "\n");
    EXPECT_FALSE(fs::exists(marker));
}

TEST_F(OpenAddressLaunch, RefusedAddressesNeverStartTheLauncher) {
    EXPECT_FALSE(rt::openAddress("file:///etc/passwd"));
    EXPECT_FALSE(rt::openAddress("https://example.com/ --new-window"));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(fs::exists(record));
}

TEST_F(OpenAddressLaunch, AMissingOrBrokenLauncherIsReportedAsFailure) {
    rt::setAddressLauncherForTests(root / "no-such-program");
    EXPECT_FALSE(rt::openAddress("https://example.com/"));

    fs::path notExecutable = root / "plain-file";
    std::ofstream(notExecutable) << "not a program";
    rt::setAddressLauncherForTests(notExecutable);
    EXPECT_FALSE(rt::openAddress("https://example.com/"));
}

TEST_F(OpenAddressLaunch, AFailureIsLoggedWithoutUserInfoOrQuery) {
    bm::test::LogCapture log;
    rt::setAddressLauncherForTests(root / "no-such-program");
    EXPECT_FALSE(rt::openAddress("https://player:pw-SECRET-1@example.com/path?token=t-SECRET-2"));
    EXPECT_TRUE(log.contains("https://example.com/path")) << log.text();
    EXPECT_FALSE(log.contains("SECRET")) << log.text();
}

}  // namespace
