/*
 * Parses notes, chords and rhythms written as text and appends the resulting notes to the score
 * the Composer refers to. The parsing functions return nothing for malformed text, and the methods
 * turn that into exceptions. Bars count from 0 and last four beats, so bar 8 starts at beat 32.
 * Chord tones come as the bass note at index 0 and the triad at 1 to 3: bass reads the first,
 * sustained and arpeggio the rest. Notes are stored in the order of the calls, not sorted by time,
 * and the score's tempo and length are left alone.
 */
#include "tools/sound/music/Composer.h"

#include "tools/sound/Words.h"

#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

namespace sound {

namespace {

// Pitch class of a leading note letter with its accidental; returns the characters used.
std::optional<std::pair<int, std::size_t>> pitchClass(std::string_view name) {
    constexpr std::array<int, 7> kLetters{9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.empty() || name[0] < 'A' || name[0] > 'G') return std::nullopt;
    int pc = kLetters[static_cast<std::size_t>(name[0] - 'A')];
    std::size_t used = 1;
    if (name.size() > 1 && name[1] == '#')
        pc += 1, used = 2;
    else if (name.size() > 1 && name[1] == 'b')
        pc -= 1, used = 2;
    // Adding 12 first keeps the remainder from going negative: Cb is -1 and becomes 11, B# is 12
    // and becomes 0.
    return std::pair{(pc + 12) % 12, used};
}

// "E5:1.5" or "r:1": pitch (none for a rest) and beats.
struct Token {
    std::optional<double> pitch;
    double beats = 0.0;
    bool valid = false;
};

Token parseToken(std::string_view token) {
    Token out;
    const std::size_t colon = token.find(':');
    if (colon == std::string_view::npos) return out;
    const std::string_view head = token.substr(0, colon), tail = token.substr(colon + 1);
    double beats = 0.0;
    const auto [ptr, ec] = std::from_chars(tail.data(), tail.data() + tail.size(), beats);
    // The number must fill the whole tail, so "1x" is rejected, as are zero and negative lengths.
    if (ec != std::errc() || ptr != tail.data() + tail.size() || beats <= 0.0) return out;
    out.beats = beats;
    // A rest is valid without a pitch; that is what sets it apart from a malformed note, which has
    // no pitch either.
    if (head == "r") {
        out.valid = true;
        return out;
    }
    out.pitch = notePitch(head);
    out.valid = out.pitch.has_value();
    return out;
}

}  // namespace

namespace {

// Never returns an empty optional, so the callers dereference the result unchecked.
std::optional<std::vector<double>> requireChord(std::string_view name) {
    auto tones = chordTones(name);
    if (!tones) throw std::invalid_argument("unknown chord: " + std::string(name));
    return tones;
}

}  // namespace

std::optional<double> notePitch(std::string_view name) {
    const auto pc = pitchClass(name);
    if (!pc) return std::nullopt;
    const std::string_view rest = name.substr(pc->second);
    int octave = 0;
    const auto [ptr, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), octave);
    if (rest.empty() || ec != std::errc() || ptr != rest.data() + rest.size()) return std::nullopt;
    // B#, Cb and friends cross the octave boundary.
    int base = pc->first;
    // pitchClass has wrapped these into 0 to 11, but the octave number belongs to the letter. Cb5
    // must lie just under C5 (72), at 12 * 6 - 1 = 71, and B#4 gives 12 * 5 + 12 = 72.
    if (name[0] == 'C' && pc->first == 11) base = -1;
    if (name[0] == 'B' && pc->first == 0) base = 12;
    return 12.0 * (octave + 1) + base;
}

std::optional<std::vector<double>> chordTones(std::string_view name) {
    // Without a slash this is npos, and the substr below then takes the whole name.
    const std::size_t slash = name.find('/');
    const std::string_view body = name.substr(0, slash);
    const auto root = pitchClass(body);
    if (!root) return std::nullopt;
    const std::string_view quality = body.substr(root->second);
    std::array<int, 3> steps{0, 4, 7};
    if (quality == "m")
        steps = {0, 3, 7};
    else if (quality == "sus")
        steps = {0, 5, 7};
    else if (!quality.empty())
        return std::nullopt;
    int bassClass = root->first;
    if (slash != std::string_view::npos) {
        const auto b = pitchClass(name.substr(slash + 1));
        // The bass note must use up everything after the slash, so "A/C#m" is refused.
        if (!b || b->second != name.size() - slash - 1) return std::nullopt;
        bassClass = b->first;
    }
    // "A/C#" gives 37 for the bass, then 69, 73 and 76. The triad is stacked on its root without
    // folding, so it may run past the octave.
    std::vector<double> tones{36.0 + bassClass};
    for (int s : steps)
        tones.push_back(60.0 + root->first + s);
    return tones;
}

std::vector<double> barLengths(std::string_view melody) {
    // Starts with one open bar; a trailing "|" therefore adds an empty one of 0 beats, which
    // melody refuses.
    std::vector<double> bars{0.0};
    for (std::string_view token : splitWords(melody)) {
        if (token == "|") {
            bars.push_back(0.0);
            continue;
        }
        const Token t = parseToken(token);
        // NaN survives every later addition, so one bad token spoils its whole bar.
        bars.back() += t.valid ? t.beats : std::nan("");
    }
    return bars;
}

void Composer::melody(std::string_view text, int bar, Instrument instrument, double velocity, int transpose) {
    // The whole text is checked before any note is added, so a bad melody leaves the score
    // untouched. The negated comparison also catches NaN, and the tolerance allows for fractions
    // that do not add up exactly.
    for (double length : barLengths(text))
        if (!(std::fabs(length - 4.0) < 1e-9))
            throw std::invalid_argument("melody bar is not four beats: " + std::string(text));
    double beat = bar * 4.0;
    for (std::string_view token : splitWords(text)) {
        if (token == "|") continue;
        // Every token is valid by now; a rest only moves the beat on.
        const Token t = parseToken(token);
        if (t.pitch) score.notes.push_back({beat, t.beats, *t.pitch + transpose, velocity, instrument});
        beat += t.beats;
    }
}

void Composer::sustained(const std::vector<std::string_view>& chords, int bar, Instrument instrument,
                         double velocity, int octave) {
    for (std::size_t i = 0; i < chords.size(); ++i) {
        // Chords are looked up one by one, so an unknown name throws after the notes of the
        // earlier chords have been added.
        const auto tones = requireChord(chords[i]);
        // Starts at 1 to leave out the bass note. Octave 4 keeps the tones as chordTones gives
        // them, 5 raises them by 12.
        for (std::size_t k = 1; k < tones->size(); ++k)
            score.notes.push_back({(bar + static_cast<double>(i)) * 4.0, 4.0,
                                   (*tones)[k] + 12.0 * (octave - 4), velocity, instrument});
    }
}

void Composer::arpeggio(const std::vector<std::string_view>& chords, int bar, Instrument instrument,
                        double velocity, const std::vector<int>& pattern, double step, int octave) {
    const auto perBar = static_cast<int>(std::lround(4.0 / step));
    for (std::size_t i = 0; i < chords.size(); ++i) {
        const auto tones = requireChord(chords[i]);
        if (pattern.empty()) continue;
        for (int k = 0; k < perBar; ++k) {
            // The pattern starts afresh in each bar: a short one repeats within it, a long one is
            // cut off.
            const int index = pattern[static_cast<std::size_t>(k) % pattern.size()];
            if (index < 0) continue;
            // Indices climb the triad, then go on an octave higher. Index 4 over "C" at octave 4
            // is the third, 64, plus 12, so 76.
            const double pitch =
                (*tones)[1 + static_cast<std::size_t>(index % 3)] + 12.0 * (index / 3) + 12.0 * (octave - 4);
            // Each note lasts two steps and so overlaps the next; the first of a bar is accented.
            score.notes.push_back({(bar + static_cast<double>(i)) * 4.0 + k * step, step * 2.0, pitch,
                                   velocity * (k == 0 ? 1.0 : 0.8), instrument});
        }
    }
}

void Composer::bass(const std::vector<std::string_view>& chords, int bar, Instrument instrument,
                    double velocity, const std::vector<int>& pattern, double step) {
    const auto perBar = static_cast<int>(std::lround(4.0 / step));
    for (std::size_t i = 0; i < chords.size(); ++i) {
        const auto tones = requireChord(chords[i]);
        if (pattern.empty()) continue;
        for (int k = 0; k < perBar; ++k) {
            // Here the pattern holds semitones above the bass note, not chord indices: 7 over "C"
            // gives 36 + 7 = 43. Negative entries are silent steps.
            const int offset = pattern[static_cast<std::size_t>(k) % pattern.size()];
            if (offset < 0) continue;
            score.notes.push_back({(bar + static_cast<double>(i)) * 4.0 + k * step, step,
                                   (*tones)[0] + offset, velocity, instrument});
        }
    }
}

void Composer::rhythm(std::string_view steps, int from, int to, Instrument instrument, double velocity) {
    if (steps.empty()) return;
    // The length of the text sets the grid: 16 characters make steps of a quarter beat, so index 8
    // falls on beat 2.
    const double step = 4.0 / static_cast<double>(steps.size());
    for (int bar = from; bar < to; ++bar)
        for (std::size_t k = 0; k < steps.size(); ++k) {
            // Any other character is a silent step, not just the dot.
            if (steps[k] != 'x' && steps[k] != 'o') continue;
            score.notes.push_back({bar * 4.0 + static_cast<double>(k) * step, step, 60.0,
                                   velocity * (steps[k] == 'x' ? 1.0 : 0.5), instrument});
        }
}

}  // namespace sound
