/*
 * Produces small MP3 files for tests without storing binary fixtures. toneMp3 computes a 440 Hz
 * sine as 16-bit samples, runs it through LAME and joins the encoded and flushed bytes; writeBytes
 * puts such bytes on disk. Problems are recorded as GoogleTest failures rather than thrown, so a
 * caller continues, with an empty vector if encoding failed.
 */
#include "support/runtime/ToneMp3.h"

#include <gtest/gtest.h>
#include <lame/lame.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <numbers>

namespace bm::test {

namespace {

struct LameDeleter {
    void operator()(lame_global_flags* flags) const { lame_close(flags); }
};

}  // namespace

std::vector<std::byte> toneMp3(std::chrono::milliseconds duration) {
    constexpr int sampleRate = 44100;
    std::unique_ptr<lame_global_flags, LameDeleter> lame(lame_init());
    if (!lame) {
        ADD_FAILURE() << "lame_init failed";
        return {};
    }
    lame_set_in_samplerate(lame.get(), sampleRate);
    lame_set_out_samplerate(lame.get(), sampleRate);
    lame_set_num_channels(lame.get(), 1);
    lame_set_mode(lame.get(), MONO);
    lame_set_brate(lame.get(), 64);
    lame_set_quality(lame.get(), 7);
    // Applies the settings above, so it must follow the setters and precede encoding.
    if (lame_init_params(lame.get()) < 0) {
        ADD_FAILURE() << "lame_init_params failed";
        return {};
    }

    // Multiplying before dividing keeps sub-second lengths: 500 ms gives 44100 * 500 / 1000 =
    // 22050 samples.
    auto frames = static_cast<std::size_t>(sampleRate * duration.count() / 1000);
    std::vector<short> pcm(frames);
    for (std::size_t i = 0; i < frames; ++i)
        pcm[i] = static_cast<short>(6000 * std::sin(2 * std::numbers::pi * 440.0 * double(i) / sampleRate));

    // The buffer size lame documents as always enough: 1.25 * samples + 7200.
    std::vector<unsigned char> out(frames + frames / 4 + 7200);
    // With one channel LAME needs only the left buffer; the same samples are passed for both.
    int written = lame_encode_buffer(lame.get(), pcm.data(), pcm.data(), static_cast<int>(frames), out.data(),
                                     static_cast<int>(out.size()));
    if (written < 0) {
        ADD_FAILURE() << "lame_encode_buffer failed: " << written;
        return {};
    }
    // LAME holds back the last samples until flushed. The output goes right behind the bytes
    // already written, with only the remaining space offered.
    int flushed = lame_encode_flush(lame.get(), out.data() + written, static_cast<int>(out.size()) - written);
    if (flushed < 0) {
        ADD_FAILURE() << "lame_encode_flush failed: " << flushed;
        return {};
    }
    auto begin = reinterpret_cast<const std::byte*>(out.data());
    return {begin, begin + written + flushed};
}

void writeBytes(const std::filesystem::path& path, const std::vector<std::byte>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close();
    // Checked after close() so that errors from the final flush count too; a failed open also
    // leaves the stream in a failed state.
    if (!file) ADD_FAILURE() << "cannot write " << path;
}

}  // namespace bm::test
