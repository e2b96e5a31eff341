#include "SoundTestSupport.h"

#include "tools/sound/Generator.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>

namespace {

// A second, independent run (another process, other thread count) writes the very same bytes.
TEST(SoundGeneration, SecondRunIsByteIdenticalToTheBuild) {
    const auto folder = std::filesystem::temp_directory_path() / ("bm-sound-" + std::to_string(::getpid()));
    const auto failed = sound::Generator::writeAll(folder, 3);
    EXPECT_TRUE(failed.empty());
    for (const auto& e : sound::Catalogue::entries()) {
        const auto again = soundtest::readFile(folder / e.fileName());
        const auto built = soundtest::readFile(soundtest::builtSounds() / e.fileName());
        EXPECT_FALSE(again.empty()) << e.name;
        EXPECT_TRUE(again == built) << e.name << " differs between runs";
    }
    std::filesystem::remove_all(folder);
}

TEST(SoundGeneration, WritesNoTagThatCouldVary) {
    const auto bytes = soundtest::readFile(soundtest::builtSounds() / "select-v0005.mp3");
    ASSERT_GT(bytes.size(), 200u);
    // No ID3 tag at either end; the stream opens on an MPEG frame holding the encoder's Info tag.
    EXPECT_NE(std::string(bytes.begin(), bytes.begin() + 3), "ID3");
    EXPECT_NE(std::string(bytes.end() - 128, bytes.end() - 125), "TAG");
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1] & 0xE0, 0xE0);
    EXPECT_NE(std::string(bytes.begin(), bytes.begin() + 200).find("Info"), std::string::npos);
}

}  // namespace
