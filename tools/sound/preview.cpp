// Draws sounds for checking by eye: a waveform envelope over a log-frequency spectrogram. Sixteen
// sounds share a sheet (four by four, in catalogue order), so a whole set is seen at a glance.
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

// kFft must stay a power of two, because fft splits its input in halves.
constexpr int kWidth = 400, kWave = 70, kSpectrum = 130, kFft = 2048, kColumns = 4, kPerSheet = 16;
// The six extra rows are never drawn on and separate the panels.
constexpr int kPanel = kWave + kSpectrum + 6;

struct Sheet {
    int columns, rows;
    // Three bytes a pixel, row after row without padding; main sizes it before draw writes to it.
    std::vector<unsigned char> rgb;
};

// Transforms in place, for power-of-two sizes only. The result is not scaled, so magnitudes grow
// with the size.
void fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    // Puts the input in bit-reversed order, which the merging below relies on; j counts with its
    // bits mirrored. For n = 8, index 1 swaps with 4 and 3 with 6, and the i < j test keeps a pair
    // from being swapped back.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    // Merges neighbouring spectra of half the length into one of len, until a single one covers
    // everything.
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

void draw(const sound::Audio& audio, Sheet& sheet, int slot) {
    // Slots fill row by row: with four columns, slot 5 is column 1 of row 1, at left 406 and top
    // 206.
    const int left = (slot % sheet.columns) * (kWidth + 6), top = (slot / sheet.columns) * kPanel;
    const std::size_t frames = audio.frames();
    std::vector<float> mono(frames);
    for (std::size_t i = 0; i < frames; ++i)
        for (int c = 0; c < audio.channels; ++c)
            mono[i] += audio.samples[i * audio.channels + c] / audio.channels;
    const int stride = sheet.columns * (kWidth + 6);
    // Takes coordinates within the panel and does not clip them, so the callers must keep inside
    // it.
    const auto put = [&](int x, int y, unsigned char r, unsigned char g, unsigned char b) {
        const std::size_t o = static_cast<std::size_t>(((top + y) * stride + left + x) * 3);
        sheet.rgb[o] = r, sheet.rgb[o + 1] = g, sheet.rgb[o + 2] = b;
    };
    for (int x = 0; x < kWidth; ++x) {
        // The frames behind one pixel column: of 4000 frames, column 10 covers 100 to 109. The max
        // gives a sound with fewer frames than columns at least one frame for each.
        const std::size_t a = frames * x / kWidth, b = std::max(a + 1, frames * (x + 1) / kWidth);
        // Starting from 0 keeps the centre line inside every bar, so silence still draws a line.
        float lo = 0, hi = 0;
        for (std::size_t i = a; i < b && i < frames; ++i)
            lo = std::min(lo, mono[i]), hi = std::max(hi, mono[i]);
        const int mid = kWave / 2;
        for (int y = mid - static_cast<int>(hi * mid); y <= mid - static_cast<int>(lo * mid); ++y)
            if (y >= 0 && y < kWave) put(x, y, 120, 220, 120);
        // Marks the mastering ceiling, at row 6. It is drawn after the waveform so that it stays
        // visible.
        put(x, mid - static_cast<int>(0.84 * mid), 90, 40, 40);
        // Spectrogram column: log frequency from 40 Hz to 20 kHz.
        std::vector<std::complex<double>> bins(kFft);
        const std::size_t centre = (a + b) / 2;
        for (int k = 0; k < kFft; ++k) {
            const long idx = static_cast<long>(centre) - kFft / 2 + k;
            // A Hann window fades the excerpt out at both ends, so its cut edges do not smear the
            // spectrum. Positions outside the sound count as silence.
            const double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * k / kFft);
            bins[static_cast<std::size_t>(k)] =
                idx >= 0 && idx < static_cast<long>(frames) ? w * mono[static_cast<std::size_t>(idx)] : 0.0;
        }
        fft(bins);
        for (int y = 0; y < kSpectrum; ++y) {
            // The top row is 20 kHz, and half way down is about 894 Hz, the geometric middle.
            const double f = 40.0 * std::pow(500.0, 1.0 - y / double(kSpectrum));
            // Rounds down to a bin; near the bottom several rows share one, as the bins are wider
            // than the rows there.
            const auto bin = static_cast<std::size_t>(f / sound::kSampleRate * kFft);
            // The small addend keeps the logarithm finite for an empty bin.
            const double db = 20.0 * std::log10(std::abs(bins[std::min<std::size_t>(bin, kFft / 2)]) + 1e-9);
            // Levels from -60 to +10 dB spread over 0 to 1. They are relative to the unscaled
            // transform, not to full scale.
            const double v = std::clamp((db + 60.0) / 70.0, 0.0, 1.0);
            // Runs from black through violet to orange as the level rises; blue is strongest half
            // way and gone at the top.
            put(x, kWave + y, static_cast<unsigned char>(255 * v), static_cast<unsigned char>(180 * v * v),
                static_cast<unsigned char>(255 * (1 - v) * v * 2));
        }
    }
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
    // Names the catalogue does not know are left out, and they do not bring back the full set:
    // that needs an empty name list.
    for (int i = 2; i < argc; ++i)
        if (const auto* e = sound::Catalogue::find(argv[i])) chosen.push_back(e);
    if (argc == 2)
        for (const auto& e : sound::Catalogue::entries())
            chosen.push_back(&e);
    for (std::size_t first = 0; first < chosen.size(); first += kPerSheet) {
        const int count = static_cast<int>(std::min<std::size_t>(kPerSheet, chosen.size() - first));
        // A sheet of fewer than four sounds is only as wide as it needs to be, and rows are
        // rounded up: five sounds take four columns and two rows.
        Sheet sheet{std::min(kColumns, count), (count + kColumns - 1) / kColumns, {}};
        const int stride = sheet.columns * (kWidth + 6);
        // Dark grey everywhere, which remains visible in the gaps and in unused slots.
        sheet.rgb.assign(static_cast<std::size_t>(stride * sheet.rows * kPanel * 3), 40);
        for (int k = 0; k < count; ++k) {
            const auto* e = chosen[first + static_cast<std::size_t>(k)];
            const sound::Audio audio = sound::Generator::render(*e);
            draw(audio, sheet, k);
            std::printf("sheet %zu slot %2d  %-24s %6.2f s\n", first / kPerSheet, k,
                        std::string(e->name).c_str(), audio.seconds());
        }
        const auto file = out / ("sheet-" + std::to_string(first / kPerSheet) + ".png");
        // stride counts pixels, so the last argument, the bytes in a row, is three times that.
        stbi_write_png(file.string().c_str(), stride, sheet.rows * kPanel, 3, sheet.rgb.data(), stride * 3);
    }
    return 0;
}
