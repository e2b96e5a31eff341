// Draws sounds for checking by eye: a waveform envelope over a log-frequency spectrogram, one PNG each.
//   bm_sound_preview OUTPUT_DIR [NAME...]   (no names: every entry of the catalogue)
#include "tools/sound/Generator.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <vector>

namespace {

constexpr int kWidth = 900, kWave = 160, kSpectrum = 300, kFft = 2048;

void fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2.0 * std::numbers::pi / static_cast<double>(len));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> wn = 1.0;
            for (std::size_t k = 0; k < len / 2; ++k, wn *= w) {
                const auto u = a[i + k], v = a[i + k + len / 2] * wn;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

void draw(const sound::Audio& audio, const std::filesystem::path& file) {
    const std::size_t frames = audio.frames();
    std::vector<float> mono(frames);
    for (std::size_t i = 0; i < frames; ++i)
        for (int c = 0; c < audio.channels; ++c)
            mono[i] += audio.samples[i * audio.channels + c] / audio.channels;
    const int height = kWave + kSpectrum;
    std::vector<unsigned char> rgb(static_cast<std::size_t>(kWidth * height * 3), 0);
    const auto put = [&](int x, int y, unsigned char r, unsigned char g, unsigned char b) {
        const std::size_t o = static_cast<std::size_t>((y * kWidth + x) * 3);
        rgb[o] = r, rgb[o + 1] = g, rgb[o + 2] = b;
    };
    for (int x = 0; x < kWidth; ++x) {
        const std::size_t a = frames * x / kWidth, b = std::max(a + 1, frames * (x + 1) / kWidth);
        float lo = 0, hi = 0;
        for (std::size_t i = a; i < b && i < frames; ++i)
            lo = std::min(lo, mono[i]), hi = std::max(hi, mono[i]);
        const int mid = kWave / 2;
        for (int y = mid - static_cast<int>(hi * mid); y <= mid - static_cast<int>(lo * mid); ++y)
            if (y >= 0 && y < kWave) put(x, y, 120, 220, 120);
        put(x, mid - static_cast<int>(0.84 * mid), 90, 40, 40);
        // Spectrogram column: log frequency from 40 Hz to 20 kHz.
        std::vector<std::complex<double>> bins(kFft);
        const std::size_t centre = (a + b) / 2;
        for (int k = 0; k < kFft; ++k) {
            const long idx = static_cast<long>(centre) - kFft / 2 + k;
            const double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * k / kFft);
            bins[static_cast<std::size_t>(k)] =
                idx >= 0 && idx < static_cast<long>(frames) ? w * mono[static_cast<std::size_t>(idx)] : 0.0;
        }
        fft(bins);
        for (int y = 0; y < kSpectrum; ++y) {
            const double f = 40.0 * std::pow(500.0, 1.0 - y / double(kSpectrum));
            const auto bin = static_cast<std::size_t>(f / sound::kSampleRate * kFft);
            const double db = 20.0 * std::log10(std::abs(bins[std::min<std::size_t>(bin, kFft / 2)]) + 1e-9);
            const double v = std::clamp((db + 60.0) / 70.0, 0.0, 1.0);
            put(x, kWave + y, static_cast<unsigned char>(255 * v), static_cast<unsigned char>(180 * v * v),
                static_cast<unsigned char>(255 * (1 - v) * v * 2));
        }
    }
    stbi_write_png(file.string().c_str(), kWidth, height, 3, rgb.data(), kWidth * 3);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR [NAME...]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    std::vector<const sound::CatalogueEntry*> chosen;
    for (int i = 2; i < argc; ++i)
        if (const auto* e = sound::Catalogue::find(argv[i])) chosen.push_back(e);
    if (argc == 2)
        for (const auto& e : sound::Catalogue::entries())
            chosen.push_back(&e);
    for (const auto* e : chosen) {
        const sound::Audio audio = sound::Generator::render(*e);
        draw(audio, out / (std::string(e->name) + ".png"));
        std::printf("%-24s %6.2f s\n", std::string(e->name).c_str(), audio.seconds());
    }
    return 0;
}
