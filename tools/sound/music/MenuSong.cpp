/*
 * Builds the menu song from three sections of eight bars, chords and bass first, then the tunes
 * over the second and third. The chord lists and tunes must stay eight bars long to fit the
 * sections.
 */
#include "tools/sound/music/Composer.h"
#include "tools/sound/music/Songs.h"

namespace sound {

namespace {

const std::vector<std::string_view> kVerse{"D", "A/C#", "Bm", "G", "D", "A", "G", "A"};
const std::vector<std::string_view> kBridge{"G", "A", "F#m", "Bm", "Em", "A", "G", "Asus"};

constexpr std::string_view kVerseTune =
    "F#5:1.5 E5:0.5 D5:1 A5:1 | E5:2 C#5:1 A4:1 | D5:1.5 C#5:0.5 B4:1 F#5:1 | G5:2 B4:1 D5:1 | "
    "A5:1.5 G5:0.5 F#5:1 D5:1 | E5:1 C#5:1 E5:1 A5:1 | B5:1.5 A5:0.5 G5:1 D5:1 | E5:3 r:1";
constexpr std::string_view kBridgeTune =
    "D6:1 B5:1 G5:1 B5:1 | C#6:1.5 B5:0.5 A5:2 | A5:1 F#5:1 C#5:1 F#5:1 | B5:2 F#5:1 D5:1 | "
    "G5:1 E5:1 B4:1 E5:1 | A5:1.5 G5:0.5 E5:1 C#5:1 | D5:1 G5:1 B5:1 D6:1 | C#6:2 A5:1 E5:1";

}  // namespace

// 24 bars at 84 beats a minute: an open verse, the verse sung on celesta, a bridge on flute that
// leads back to the start.
Score menuScore() {
    Score score;
    score.bpm = 84.0;
    score.bars = 24;
    Composer c(score);
    // Chord tone indices, where 3 and 4 repeat the root and third an octave up. Over "D" at octave
    // 4 they give 62, 66, 69, 78, 74, 78, 69, 66.
    const std::vector<int> rolling{0, 1, 2, 4, 3, 4, 2, 1};
    for (int section = 0; section < 3; ++section) {
        const auto& chords = section == 2 ? kBridge : kVerse;
        const int bar = section * 8;
        c.sustained(chords, bar, Instrument::Pad, 0.22, 4);
        c.arpeggio(chords, bar, Instrument::Harp, 0.5, rolling, 0.5, 4);
        // Root on beat 0 and fifth on beat 2, each half a beat long.
        c.bass(chords, bar, Instrument::Bass, section == 0 ? 0.3 : 0.4, {0, -1, -1, -1, 7, -1, -1, -1}, 0.5);
        // Soft hits between the beats, at half the given velocity.
        if (section > 0) c.rhythm("..o...o...o...o.", bar, bar + 8, Instrument::Shaker, 0.18);
    }
    c.melody(kVerseTune, 8, Instrument::Celesta, 0.55);
    c.melody(kBridgeTune, 16, Instrument::Flute, 0.25);
    c.melody(kBridgeTune, 16, Instrument::Celesta, 0.18, 12);
    return score;
}

}  // namespace sound
