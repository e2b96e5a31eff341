/*
 * Gives each audio test an empty folder of its own, leaves the shared engine and queue idle
 * afterwards, and prints audio types readably in failure messages. Teardown closes the engine
 * before clearing the queue, so completions posted up to the close are dropped too.
 */
#include "AudioTestFixture.h"

#include "runtime/core/CompletionQueue.h"
#include "support/runtime/ToneMp3.h"

#include <unistd.h>

namespace rt {

void PrintTo(const AudioEvent& event, std::ostream* out) {
    // Indexed by the enum's value, so the names must follow the order of AudioEvent::Kind.
    static const char* const kinds[] = {"EffectStarted", "MusicStarted", "MusicVolumeChanged", "MusicStopped",
                                        "MusicEnded"};
    *out << "{" << kinds[static_cast<int>(event.kind)] << ", \"" << event.sound << "\", " << event.volume
         << "}";
}

}  // namespace rt

namespace bm::test {

void AudioTestFixture::SetUp() {
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // Parameterised test names contain slashes, which would otherwise nest folders.
    for (char& c : name)
        if (c == '/') c = '_';
    dir = std::filesystem::temp_directory_path() / ("bm-audio-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
}

void AudioTestFixture::TearDown() {
    engine().close();
    rt::CompletionQueue::shared().clear();
    // With an error code, a failed removal does not throw.
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

namespace {

const char* nameOf(Change change) {
    // Must follow the order of Change.
    const char* names[] = {"Stop", "PlayOtherTrack", "PlaySameTrackAgain"};
    return names[static_cast<int>(change)];
}

}  // namespace

void PrintTo(Change change, std::ostream* out) {
    *out << nameOf(change);
}

std::string changeName(const ::testing::TestParamInfo<Change>& info) {
    return nameOf(info.param);
}

std::filesystem::path AudioTestFixture::writeTone(const std::string& fileName,
                                                  std::chrono::milliseconds duration) const {
    auto path = dir / fileName;
    writeBytes(path, toneMp3(duration));
    return path;
}

}  // namespace bm::test
