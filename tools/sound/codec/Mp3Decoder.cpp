/*
 * Decodes a whole MP3 stream in memory to float samples. decode() feeds the bytes to hip in small
 * pieces, collects the samples interleaved, and notes the delay and padding if the stream reports
 * them. After the last frame it uses those two numbers to cut the codec's extra samples from both
 * ends.
 */
#include "tools/sound/codec/Mp3Decoder.h"

#include <lame/lame.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace sound {

namespace {

struct HipCloser {
    void operator()(hip_global_flags* hip) const { hip_decode_exit(hip); }
};

void quiet(const char*, va_list) {}

// The decoder's own output lags by this many samples, on top of the encoder delay.
constexpr int kDecoderDelay = 528 + 1;

}  // namespace

DecodedMp3 Mp3Decoder::decode(const std::vector<std::uint8_t>& bytes) {
    // Beyond the clear message, this keeps input.size() - 1 below from wrapping round.
    if (bytes.empty()) throw std::runtime_error("empty mp3 stream");
    std::unique_ptr<hip_global_flags, HipCloser> hip(hip_decode_init());
    if (!hip) throw std::runtime_error("hip_decode_init failed");
    hip_set_errorf(hip.get(), quiet);
    hip_set_debugf(hip.get(), quiet);
    hip_set_msgf(hip.get(), quiet);

    DecodedMp3 result;
    std::vector<short> left(1152 * 4), right(1152 * 4);
    std::vector<float> interleaved;
    // -1 means not reported, which differs from a reported 0.
    int delay = -1, padding = -1;
    mp3data_struct info{};
    bool headerSeen = false;
    std::vector<std::uint8_t> input(bytes);
    std::size_t offset = 0;
    // Small pieces: the decoder gives nothing back for the Info frame, and only resumes on new input.
    constexpr std::size_t kChunk = 256;
    while (true) {
        const std::size_t size = offset < input.size() ? std::min(kChunk, input.size() - offset) : 0;
        int encDelay = -1, encPadding = -1;
        // Once the input is used up, size is 0 and the pointer rests on the last byte; such calls
        // draw out frames that hip still holds.
        const int n = hip_decode1_headersB(hip.get(), input.data() + std::min(offset, input.size() - 1), size,
                                           left.data(), right.data(), &info, &encDelay, &encPadding);
        offset += size;
        if (n < 0) throw std::runtime_error("mp3 decoding failed");
        if (info.header_parsed && !headerSeen) {
            headerSeen = true;
            result.sampleRate = info.samplerate;
            result.audio.channels = info.stereo;
        }
        if (encDelay >= 0) delay = encDelay;
        if (encPadding >= 0) padding = encPadding;
        if (n > 0) {
            ++result.frames;
            for (int i = 0; i < n; ++i) {
                // Scales 16-bit values to floats: -32768 becomes -1.0 and 32767 ends just below
                // 1.0.
                interleaved.push_back(static_cast<float>(left[static_cast<std::size_t>(i)]) / 32768.0f);
                if (result.audio.channels == 2)
                    interleaved.push_back(static_cast<float>(right[static_cast<std::size_t>(i)]) / 32768.0f);
            }
            // More output may be waiting, so only an empty feed that also returns no samples ends
            // the loop.
            continue;
        }
        if (size == 0) break;
    }
    if (!headerSeen) throw std::runtime_error("no mp3 frame found");

    const auto channels = static_cast<std::size_t>(result.audio.channels);
    const std::size_t total = interleaved.size() / channels;
    if (delay >= 0 && padding >= 0) {
        // With delay 576 and padding 1000, skip is 576 + 529 = 1105 frames and tail is 1000 - 529
        // = 471. The decoder's lag pushes the sound later, so it adds to the front and shortens
        // the tail.
        const std::size_t skip = static_cast<std::size_t>(delay + kDecoderDelay);
        const std::size_t tail = static_cast<std::size_t>(std::max(0, padding - kDecoderDelay));
        // If the cuts exceed what was decoded, the samples stay whole and gapless stays false.
        if (skip + tail <= total) {
            result.gapless = true;
            interleaved.erase(interleaved.end() - static_cast<std::ptrdiff_t>(tail * channels),
                              interleaved.end());
            interleaved.erase(interleaved.begin(),
                              interleaved.begin() + static_cast<std::ptrdiff_t>(skip * channels));
        }
    }
    result.audio.samples = std::move(interleaved);
    return result;
}

}  // namespace sound
