#pragma once

#include "runtime/audio/AudioEngine.h"
#include "runtime/audio/AudioEvent.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>

namespace rt {
void PrintTo(const AudioEvent& event, std::ostream* out);
}

namespace bm::test {

// A private folder for the sound files a test writes, and an engine closed again afterwards with its
// queued completions dropped.
class AudioTestFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    static rt::AudioEngine& engine() { return rt::AudioEngine::shared(); }
    // A tone of the given length written as an MP3 file in the test's folder.
    std::filesystem::path writeTone(const std::string& fileName, std::chrono::milliseconds duration) const;

    std::filesystem::path dir;
};

// What happens to the playing track while its end is on its way to the main thread: the tests of both
// outputs run each case.
enum class Change { Stop, PlayOtherTrack, PlaySameTrackAgain };
inline constexpr std::array<Change, 3> allChanges{Change::Stop, Change::PlayOtherTrack,
                                                  Change::PlaySameTrackAgain};
void PrintTo(Change change, std::ostream* out);
std::string changeName(const ::testing::TestParamInfo<Change>& info);

}  // namespace bm::test
