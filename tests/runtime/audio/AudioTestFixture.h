#pragma once

#include "runtime/audio/AudioEngine.h"
#include "runtime/audio/AudioEvent.h"

#include <gtest/gtest.h>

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

}  // namespace bm::test
