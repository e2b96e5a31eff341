/*
 * Encodes float samples to a constant-bit-rate MP3 in memory. openEncoder() sets up a fresh lame
 * handle for each call, so encode() shares no encoder state between threads. The order inside
 * encode() matters: samples, then flush, then the tag frame, which is copied over the start of the
 * output.
 */
#include "tools/sound/codec/Mp3Encoder.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace sound {

namespace {

struct LameCloser {
    void operator()(lame_global_flags* flags) const { lame_close(flags); }
};
using Lame = std::unique_ptr<lame_global_flags, LameCloser>;

void quiet(const char*, va_list) {}

Lame openEncoder(int channels, int kbps) {
    Lame lame(lame_init());
    if (!lame) throw std::runtime_error("lame_init failed");
    lame_global_flags* f = lame.get();
    lame_set_errorf(f, quiet);
    lame_set_debugf(f, quiet);
    lame_set_msgf(f, quiet);
    // Equal input and output rates keep lame from choosing a lower rate and resampling.
    lame_set_in_samplerate(f, kSampleRate);
    lame_set_out_samplerate(f, kSampleRate);
    lame_set_num_channels(f, channels);
    lame_set_mode(f, channels == 1 ? MONO : JOINT_STEREO);
    lame_set_VBR(f, vbr_off);
    lame_set_brate(f, kbps);
    lame_set_quality(f, 2);
    lame_set_write_id3tag_automatic(f, 0);
    // Reserves the first frame for the Info tag; without it encode() would find no tag and throw.
    lame_set_bWriteVbrTag(f, 1);
    // Settles the parameters, so it has to follow all the setters.
    if (lame_init_params(f) < 0) throw std::runtime_error("lame_init_params failed");
    return lame;
}

}  // namespace

void Mp3Encoder::warmUp() {
    // The handle is closed at once, and its mono 64 kbps settings do not carry over to encode().
    openEncoder(1, 64);
}

std::vector<std::uint8_t> Mp3Encoder::encode(const Audio& audio) const {
    if (audio.channels != 1 && audio.channels != 2) throw std::invalid_argument("mono or stereo only");
    Lame lame = openEncoder(audio.channels, kbps);
    const int frames = static_cast<int>(audio.frames());
    std::vector<float> clamped(audio.samples.size());
    // Clamps a copy, so the caller's samples keep any peaks beyond full scale.
    std::transform(audio.samples.begin(), audio.samples.end(), clamped.begin(),
                   [](float s) { return std::clamp(s, -1.0f, 1.0f); });

    // 1.25 * frames + 7200 is lame's stated worst case, and the rest leaves room for the flush.
    // For 44100 frames that is 55125 + 7200 + 16384 = 78709 bytes.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(1.25 * frames + 7200) + 16384);
    int written = 0;
    if (frames > 0) {
        written = audio.channels == 1
                      ? lame_encode_buffer_ieee_float(lame.get(), clamped.data(), nullptr, frames, out.data(),
                                                      static_cast<int>(out.size()))
                      : lame_encode_buffer_interleaved_ieee_float(lame.get(), clamped.data(), frames,
                                                                  out.data(), static_cast<int>(out.size()));
        if (written < 0) throw std::runtime_error("lame encode failed");
    }
    const int flushed =
        lame_encode_flush(lame.get(), out.data() + written, static_cast<int>(out.size()) - written);
    if (flushed < 0) throw std::runtime_error("lame flush failed");
    out.resize(static_cast<std::size_t>(written + flushed));

    // The stream began with a blank frame reserved for the tag; fill it in now that lengths are known.
    std::vector<std::uint8_t> tag(4096);
    const std::size_t tagSize = lame_get_lametag_frame(lame.get(), tag.data(), tag.size());
    if (tagSize == 0 || tagSize > out.size()) throw std::runtime_error("lame tag missing");
    // Overwrites instead of inserting, so the frames after the tag keep their positions.
    std::copy_n(tag.begin(), tagSize, out.begin());
    return out;
}

}  // namespace sound
