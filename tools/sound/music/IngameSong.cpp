/*
 * Builds the level song by laying down the accompaniment section by section and then adding the
 * tunes at fixed bars. Sections are eight bars long, which is why each chord list has eight names
 * and each tune eight bars; another length would overlap the next section or leave a gap. The
 * first section has no tune.
 */
#include "tools/sound/music/Composer.h"
#include "tools/sound/music/Songs.h"

namespace sound {

namespace {

const std::vector<std::string_view> kVerse{"C", "G", "Am", "F", "C", "G", "F", "G"};
const std::vector<std::string_view> kBridge{"Am", "F", "C", "G", "Am", "F", "Dm", "G"};

constexpr std::string_view kVerseTune =
    "E5:0.5 G5:0.5 C6:1 B5:0.5 G5:0.5 E5:1 | D5:0.5 G5:0.5 B5:1 A5:0.5 G5:0.5 D5:1 | "
    "C5:0.5 E5:0.5 A5:1 G5:0.5 E5:0.5 C5:1 | F5:1.5 E5:0.5 D5:1 C5:1 | "
    "E5:0.5 G5:0.5 C6:1 D6:0.5 C6:0.5 G5:1 | B5:0.5 D6:0.5 G6:1 F6:0.5 D6:0.5 B5:1 | "
    "A5:1 C6:1 A5:0.5 G5:0.5 F5:1 | G5:2 r:1 D5:0.5 F5:0.5";
constexpr std::string_view kBridgeTune =
    "A5:1.5 G5:0.5 E5:1 A5:1 | F5:1 A5:1 C6:2 | G5:1.5 F5:0.5 E5:1 G5:1 | D5:1 G5:1 B5:2 | "
    "C6:1 B5:0.5 A5:0.5 E5:1 A5:1 | A5:1 G5:0.5 F5:0.5 C5:1 F5:1 | D5:0.5 F5:0.5 A5:1 D6:1 C6:1 | "
    "B5:1 G5:1 D6:1 r:1";

}  // namespace

// 32 bars at 116 beats a minute: a groove, the verse on flute, a bridge, the verse on bells.
Score ingameScore() {
    Score score;
    score.bpm = 116.0;
    score.bars = 32;
    Composer c(score);
    // Chord tone indices, 3 being the root an octave up. Over "C" at octave 5 they give 72, 79,
    // 76, 79, 84, 79, 76, 79.
    const std::vector<int> ostinato{0, 2, 1, 2, 3, 2, 1, 2};
    for (int section = 0; section < 4; ++section) {
        const auto& chords = section == 2 ? kBridge : kVerse;
        const int bar = section * 8;
        c.sustained(chords, bar, Instrument::Pad, 0.16, 4);
        c.arpeggio(chords, bar, Instrument::Marimba, 0.4, ostinato, 0.5, 5);
        // Semitones on half-beat steps: root on beats 0, 1 and 3, octave on 1.5, fifth on 2.5.
        c.bass(chords, bar, Instrument::PluckBass, 0.55, {0, -1, 0, 12, -1, 7, 0, -1}, 0.5);
        c.rhythm("x.......x.x.....", bar, bar + 8, Instrument::Kick, 0.8);
        c.rhythm("....x.......x...", bar, bar + 8, Instrument::Snare, section == 0 ? 0.3 : 0.4);
        c.rhythm("o.x.o.x.o.x.o.x.", bar, bar + 8, Instrument::Hat, 0.22);
        if (section >= 2) c.rhythm("oxoxoxoxoxoxoxox", bar, bar + 8, Instrument::Shaker, 0.12);
    }
    c.melody(kVerseTune, 8, Instrument::Flute, 0.3);
    c.melody(kBridgeTune, 16, Instrument::Flute, 0.3);
    // Doubles the flute an octave lower.
    c.melody(kBridgeTune, 16, Instrument::Harp, 0.25, -12);
    c.melody(kVerseTune, 24, Instrument::Bell, 0.4);
    c.melody(kVerseTune, 24, Instrument::Celesta, 0.2, -12);
    return score;
}

}  // namespace sound
