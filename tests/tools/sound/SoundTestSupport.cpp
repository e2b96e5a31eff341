/*
 * Gives the sound tests their inputs and measurements. An entry from the catalogue leads to its
 * file in the build folder, whose bytes are read and decoded anew at each call. The level and
 * pitch functions work on frame or sample ranges whose end is excluded, and answer 0 when a range
 * is too short to measure. The entry lists hold pointers into the catalogue, in catalogue order,
 * and serve as test parameters.
 */
#include "SoundTestSupport.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace soundtest {

std::filesystem::path builtSounds() {
    return std::filesystem::path(BM_TEST_G3_DIR) / "sounds";
}

std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
    // Binary mode keeps the bytes unchanged. A file that cannot be opened yields an empty vector,
    // not an error here.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

sound::DecodedMp3 decodeBuilt(const sound::CatalogueEntry& entry) {
    return sound::Mp3Decoder::decode(readFile(builtSounds() / entry.fileName()));
}

double rms(const sound::Audio& audio, int channel, std::size_t from, std::size_t to) {
    const auto channels = static_cast<std::size_t>(audio.channels);
    to = std::min(to, audio.frames());
    if (from >= to) return 0.0;
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) {
        const double s = audio.samples[i * channels + static_cast<std::size_t>(channel)];
        sum += s * s;
    }
    return std::sqrt(sum / static_cast<double>(to - from));
}

double toDb(double amplitude) {
    // Silence has no logarithm; -200 keeps the result finite, so levels can still be subtracted.
    return amplitude > 0.0 ? 20.0 * std::log10(amplitude) : -200.0;
}

double pitchOf(const std::vector<double>& s, std::size_t from, std::size_t to, double lowHz, double highHz) {
    // The highest pitch gives the shortest lag. At 44100 Hz, 50 to 2000 Hz means lags of 882 down
    // to 22 samples.
    const auto minLag = static_cast<std::size_t>(sound::kSampleRate / highHz);
    const auto maxLag = static_cast<std::size_t>(sound::kSampleRate / lowHz);
    if (to > s.size() || to < from + maxLag * 2) return 0.0;
    // Stopping early keeps i + lag inside the range and lets each lag compare the same number of
    // samples.
    const std::size_t end = to - maxLag;
    std::vector<double> r(maxLag + 1, 0.0);
    double best = 0.0;
    for (std::size_t lag = minLag; lag <= maxLag; ++lag) {
        double xy = 0.0, xx = 0.0, yy = 0.0;
        for (std::size_t i = from; i < end; ++i) {
            xy += s[i] * s[i + lag];
            xx += s[i] * s[i];
            yy += s[i + lag] * s[i + lag];
        }
        // Dividing by both energies limits the value to 1 and stops a fading sound from favouring
        // short lags.
        r[lag] = xx > 0.0 && yy > 0.0 ? xy / std::sqrt(xx * yy) : 0.0;
        best = std::max(best, r[lag]);
    }
    if (best <= 0.3) return 0.0;
    for (std::size_t lag = minLag + 1; lag < maxLag; ++lag)
        if (r[lag] >= 0.9 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1]) {
            // Fits a parabola through the peak and its neighbours. For 0.8, 0.95, 0.9 the curve is
            // -0.2 and the shift 0.25, so lag 100 becomes 100.25.
            const double curve = r[lag - 1] - 2.0 * r[lag] + r[lag + 1];
            const double shift = curve < 0.0 ? 0.5 * (r[lag - 1] - r[lag + 1]) / curve : 0.0;
            return double(sound::kSampleRate) / (static_cast<double>(lag) + shift);
        }
    return 0.0;
}

std::string paramName(const sound::CatalogueEntry* entry) {
    std::string name(entry->name);
    for (char& c : name)
        if (c == '-') c = '_';
    return name;
}

std::vector<const sound::CatalogueEntry*> allEntries() {
    std::vector<const sound::CatalogueEntry*> out;
    for (const auto& e : sound::Catalogue::entries())
        out.push_back(&e);
    return out;
}

std::vector<const sound::CatalogueEntry*> effectEntries() {
    std::vector<const sound::CatalogueEntry*> out;
    for (const auto* e : allEntries())
        if (!e->isMusic()) out.push_back(e);
    return out;
}

std::vector<const sound::CatalogueEntry*> musicEntries() {
    std::vector<const sound::CatalogueEntry*> out;
    for (const auto* e : allEntries())
        if (e->isMusic()) out.push_back(e);
    return out;
}

}  // namespace soundtest
