/*
 * Checks the path from text to sound: names become pitches, a Composer turns strings and patterns
 * of them into timed notes, and the Sequencer renders a Score as stereo audio that can loop. A
 * Composer adds its notes to the Score it was built on, so the tests read results from that Score
 * and clear its notes before trying the next pattern. The two songs are checked as scores, without
 * rendering. Beats count from the start of the piece, four to a bar.
 */
#include "tools/sound/music/Composer.h"
#include "tools/sound/music/Sequencer.h"
#include "tools/sound/music/Songs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace {

using namespace sound;

TEST(SoundComposer, ReadsNoteNames) {
    // Octaves change at C and the accidental is applied afterwards, so it may cross the boundary:
    // Cb5 is 72 - 1 = 71 and B#4 is 71 + 1 = 72.
    const struct {
        const char* name;
        double pitch;
    } cases[] = {{"A4", 69},  {"C4", 60},  {"C#5", 73}, {"Bb4", 70},
                 {"F#2", 42}, {"Cb5", 71}, {"B#4", 72}, {"G-1", 7}};
    for (const auto& c : cases) {
        ASSERT_TRUE(notePitch(c.name).has_value()) << c.name;
        EXPECT_EQ(*notePitch(c.name), c.pitch) << c.name;
    }
    for (const char* bad : {"", "H4", "C", "C#", "4", "Cx4", "C4x"})
        EXPECT_FALSE(notePitch(bad).has_value()) << bad;
}

TEST(SoundComposer, SpellsChords) {
    // The bass comes first, then the triad built up from the root. A slash changes the bass alone:
    // A/C# puts 37 under the same 69, 73, 76 that a plain A would have.
    const struct {
        const char* name;
        std::vector<double> tones;
    } cases[] = {{"C", {36, 60, 64, 67}},    {"Am", {45, 69, 72, 76}},   {"F#m", {42, 66, 69, 73}},
                 {"A/C#", {37, 69, 73, 76}}, {"Asus", {45, 69, 74, 76}}, {"Bb", {46, 70, 74, 77}}};
    for (const auto& c : cases) {
        const auto tones = chordTones(c.name);
        ASSERT_TRUE(tones.has_value()) << c.name;
        EXPECT_EQ(*tones, c.tones) << c.name;
    }
    for (const char* bad : {"", "Hm", "Cmaj9", "A/", "A/H", "A/C#m"})
        EXPECT_FALSE(chordTones(bad).has_value()) << bad;
}

TEST(SoundComposer, PlacesMelodyNotesAndRefusesBrokenBars) {
    Score score;
    Composer c(score);
    // Bar 2 starts at beat 8 and the shift of 12 lifts C5 from 72 to 84. The rest adds no note but
    // still takes its beat, so E5 lands on 10.
    c.melody("C5:1 r:1 E5:2 | G5:4", 2, Instrument::Flute, 0.5, 12);
    ASSERT_EQ(score.notes.size(), 3u);
    EXPECT_EQ(score.notes[0].beat, 8.0);
    EXPECT_EQ(score.notes[0].pitch, 84.0);
    EXPECT_EQ(score.notes[1].beat, 10.0);
    EXPECT_EQ(score.notes[2].beat, 12.0);
    EXPECT_EQ(score.notes[2].beats, 4.0);
    // The first bar adds up to 3 beats instead of 4. The next two calls fail on an unknown note
    // and an unknown chord.
    EXPECT_THROW(c.melody("C5:1 E5:2 | G5:4", 0, Instrument::Flute, 0.5), std::invalid_argument);
    EXPECT_THROW(c.melody("C5:1 X5:3", 0, Instrument::Flute, 0.5), std::invalid_argument);
    EXPECT_THROW(c.sustained({"C", "Q"}, 0, Instrument::Pad, 0.5, 4), std::invalid_argument);
}

TEST(SoundComposer, FillsBarsWithArpeggiosBassAndRhythm) {
    Score score;
    Composer c(score);
    c.arpeggio({"C"}, 0, Instrument::Harp, 0.5, {0, 1, 2, 3}, 0.5, 4);
    ASSERT_EQ(score.notes.size(), 8u);
    EXPECT_EQ(score.notes[3].pitch, 72.0);  // the root an octave up
    EXPECT_EQ(score.notes[4].pitch, 60.0);  // the pattern repeats
    score.notes.clear();
    // Steps are semitones above the chord's root and -1 is silent, so each bar gives two notes. G
    // in bar 1 sounds 43 at beat 4, then 43 + 7.
    c.bass({"G", "Am"}, 1, Instrument::Bass, 0.5, {0, -1, 7, -1}, 1.0);
    ASSERT_EQ(score.notes.size(), 4u);
    EXPECT_EQ(score.notes[0].beat, 4.0);
    EXPECT_EQ(score.notes[1].pitch, 43.0 + 7.0);
    EXPECT_EQ(score.notes[2].pitch, 45.0);
    score.notes.clear();
    // Two hits in each of three bars make six notes; an "o" plays at half the velocity, 0.4 here.
    c.rhythm("x.o.", 0, 3, Instrument::Kick, 0.8);
    ASSERT_EQ(score.notes.size(), 6u);
    EXPECT_EQ(score.notes[1].beat, 2.0);
    EXPECT_NEAR(score.notes[1].velocity, 0.4, 1e-12);
}

TEST(SoundSongs, RunAMinuteOrMoreWithEveryNoteInsideTheLoop) {
    for (const Score& score : {menuScore(), ingameScore()}) {
        EXPECT_GE(score.seconds(), 60.0);
        ASSERT_FALSE(score.notes.empty());
        for (const Note& n : score.notes) {
            EXPECT_GE(n.beat, 0.0);
            // The limit is strict because beat bars * 4 is already the first beat of the next
            // pass.
            EXPECT_LT(n.beat, score.bars * 4.0);
        }
    }
    EXPECT_LT(menuScore().bpm, ingameScore().bpm);  // the level music is the livelier
}

TEST(SoundSequencer, FoldsWhatRingsPastTheEndOverTheStart) {
    Score score;
    score.bpm = 120;
    score.bars = 2;                                                 // 4 s
    score.notes.push_back({7.0, 2.0, 69, 0.8, Instrument::Flute});  // crosses the end by half a second
    const Audio a = Sequencer::render(score, 1);
    ASSERT_EQ(a.channels, 2);
    ASSERT_EQ(a.frames(), toFrames(4.0));
    // Both windows last 0.3 s, so their sums compare directly. The note sounds from 3.5 s, which
    // leaves the middle window clear of it.
    double start = 0.0, middle = 0.0;
    for (std::size_t i = 0; i < toFrames(0.3); ++i)
        start += std::fabs(a.samples[2 * i]);
    for (std::size_t i = toFrames(1.5); i < toFrames(1.8); ++i)
        middle += std::fabs(a.samples[2 * i]);
    EXPECT_GT(start, 20.0 * middle);
    // The wrap is continuous: the last frame leads into the first like any two neighbours.
    const std::size_t n = a.frames();
    EXPECT_LT(std::fabs(a.samples[0] - a.samples[2 * (n - 1)]), 0.05);
}

}  // namespace
