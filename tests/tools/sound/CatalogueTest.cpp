/*
 * Checks the catalogue of sounds as data, without rendering anything: file names and their order,
 * how each entry is made, its length bounds, lookup by name, and the phonemes of the spoken lines.
 * Most tests walk the entries themselves, while the others go through find, which gives a pointer
 * that is null for an unknown name. The expected file list is written out by hand, so a change to
 * a name, version or position in the catalogue has to be made there as well.
 */
#include "tools/sound/Catalogue.h"
#include "tools/sound/recipes/Recipes.h"
#include "tools/sound/voice/FormantVoice.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using sound::Catalogue;

// The files the game loads, in its load order, the two music tracks last.
const std::vector<std::string> kExpectedFiles{"aura-appear-v0005.mp3",
                                              "bomb-flying-bomb-v0005.mp3",
                                              "bomb-flying-start-v0005.mp3",
                                              "bomb-full-screen-begin-v0005.mp3",
                                              "bomb-full-screen-bomb-v0005.mp3",
                                              "bomb-nine-tile-v0005.mp3",
                                              "bomb-one-colour-bomb-v0005.mp3",
                                              "bomb-one-colour-spread-v0005.mp3",
                                              "bomb-one-line-v0005.mp3",
                                              "bomb-recolour-bomb-v0005.mp3",
                                              "bomb-recolour-spread-v0005.mp3",
                                              "bomb-three-line-v0005.mp3",
                                              "bomb-twenty-five-tile-v0005.mp3",
                                              "break-coal-v0005.mp3",
                                              "break-crystal-v0005.mp3",
                                              "break-lock-v0007.mp3",
                                              "break-magitek-v0005.mp3",
                                              "break-rock-v0007.mp3",
                                              "dialog-in-v0005.mp3",
                                              "dialog-out-v0005.mp3",
                                              "end-of-level-bonus-v0005.mp3",
                                              "end-of-level-star-1-v0005.mp3",
                                              "end-of-level-star-2-v0005.mp3",
                                              "end-of-level-star-3-v0005.mp3",
                                              "exit-v0005.mp3",
                                              "fire-appear-v0005.mp3",
                                              "fire-disappear-v0005.mp3",
                                              "found-tbox-v0005.mp3",
                                              "game-name-v0005.mp3",
                                              "got-objective-v0005.mp3",
                                              "great-move-0-v0005.mp3",
                                              "great-move-1-v0005.mp3",
                                              "great-move-2-v0005.mp3",
                                              "great-move-3-v0005.mp3",
                                              "great-move-4-v0005.mp3",
                                              "great-move-5-v0005.mp3",
                                              "great-move-6-v0005.mp3",
                                              "hammer-go-off-v0005.mp3",
                                              "hammer-start-v0005.mp3",
                                              "ingame-dialog-in-v0005.mp3",
                                              "ingame-dialog-out-v0005.mp3",
                                              "level-intro-1-v0005.mp3",
                                              "level-intro-2-v0005.mp3",
                                              "level-intro-3-v0005.mp3",
                                              "level-intro-4-v0005.mp3",
                                              "level-intro-5-v0005.mp3",
                                              "level-intro-6-v0005.mp3",
                                              "level-intro-7-v0005.mp3",
                                              "level-intro-8-v0005.mp3",
                                              "level-intro-9-v0005.mp3",
                                              "lightning-decrease-v0005.mp3",
                                              "lightning-increase-v0005.mp3",
                                              "lightning-strike-v0005.mp3",
                                              "lose-game-v0005.mp3",
                                              "lose-objective-v0005.mp3",
                                              "match-0-v0005.mp3",
                                              "match-3-v0005.mp3",
                                              "match-4-v0005.mp3",
                                              "medal-finish-v0005.mp3",
                                              "new-level-v0005.mp3",
                                              "option-tab-v0005.mp3",
                                              "ore-drop-v0005.mp3",
                                              "retry-v0005.mp3",
                                              "select-hammer-v0005.mp3",
                                              "select-ore-v0005.mp3",
                                              "select-v0005.mp3",
                                              "shuffling-v0005.mp3",
                                              "totem-finish-line-v0005.mp3",
                                              "totem-magitek-finish-v0005.mp3",
                                              "victory-v0005.mp3",
                                              "ward-working-v0006.mp3",
                                              "water-increase-v0005.mp3",
                                              "menu-bgm-v0005.mp3",
                                              "ingame-bgm-v0005.mp3"};

// Whole vectors are compared, so a missing, extra, renamed or moved entry fails, and so does a
// changed version. An entry "break-lock" with version "v0007" has to yield "break-lock-v0007.mp3"
// at exactly its place in the list.
TEST(SoundCatalogue, NamesEveryFileOfTheChecklistInLoadOrder) {
    std::vector<std::string> files;
    for (const auto& e : Catalogue::entries())
        files.push_back(e.fileName());
    EXPECT_EQ(files, kExpectedFiles);
}

// The name has to be unique because find takes nothing else to tell entries apart. The remaining
// checks keep each entry's recipe, music and bounds consistent with one another.
TEST(SoundCatalogue, EachEntryHasOneWayToBeMadeAndSaneBounds) {
    std::set<std::string> names;
    for (const auto& e : Catalogue::entries()) {
        // Adds the entry's name to each failure inside the loop, since the messages below don't
        // give it.
        SCOPED_TRACE(std::string(e.name));
        // insert reports false in second when the name is already in the set, so the later of two
        // equal names is the one that fails.
        EXPECT_TRUE(names.insert(std::string(e.name)).second) << "duplicate";
        // Two null tests are compared, not two pointers. With a recipe and no music they are false
        // and true, which differ and pass; with both set or both missing they are equal and fail.
        EXPECT_NE(e.effect == nullptr, e.music == nullptr) << "needs exactly one of recipe and music";
        EXPECT_GT(e.minSeconds, 0.0);
        // The comparison is strict, so the bounds have to leave some room: an entry with equal
        // minimum and maximum fails.
        EXPECT_LT(e.minSeconds, e.maxSeconds);
        // Effects are short; only the two tracks run a minute or more.
        if (e.isMusic()) {
            // Checking the minimum is enough for music, because the maximum was just shown to be
            // larger. For effects the same holds the other way round: a maximum of 3 seconds also
            // limits the minimum.
            EXPECT_GE(e.minSeconds, 60.0);
        } else {
            EXPECT_LE(e.maxSeconds, 3.0);
        }
    }
}

// Lookup takes the bare name, without version or extension, and the version is then read from the
// entry found.
TEST(SoundCatalogue, FindsByNameAndRejectsUnknownNames) {
    // This has to be an ASSERT, since the next line dereferences the result of the same lookup.
    ASSERT_NE(Catalogue::find("break-lock"), nullptr);
    // Versions belong to single entries and don't move together: this one is at v0007 and the next
    // at v0006, while much of the list is at v0005.
    EXPECT_EQ(Catalogue::find("break-lock")->version, "v0007");
    EXPECT_EQ(Catalogue::find("ward-working")->fileName(), "ward-working-v0006.mp3");
    // A known name with something added must not be found, so a lookup that matched by prefix
    // would fail here.
    EXPECT_EQ(Catalogue::find("break-lock-sfx"), nullptr);
    EXPECT_EQ(Catalogue::find(""), nullptr);
}

// These limits are far tighter than the 3 seconds allowed for effects in general. They apply to
// the maximum the catalogue declares, not to the length of a rendered file: "select" passes with a
// maximum of 0.2 and fails with 0.21.
TEST(SoundCatalogue, RepeatingEffectsAreBoundToStayShort) {
    // These fire many times in quick succession (the bonus every 50 ms at its fastest).
    const std::vector<std::pair<std::string, double>> limits{
        {"end-of-level-bonus", 0.15},  {"select", 0.2}, {"ore-drop", 0.25}, {"bomb-recolour-bomb", 0.35},
        {"bomb-one-colour-bomb", 0.4}, {"match-0", 0.4}};
    for (const auto& [name, limit] : limits) {
        const auto* e = Catalogue::find(name);
        // A renamed entry fails here instead of dropping out of the check unnoticed. The ASSERT
        // also ends the test, so limits later in the list stay unchecked until the name is right.
        ASSERT_NE(e, nullptr) << name;
        EXPECT_LE(e->maxSeconds, limit) << name;
    }
}

// The lines are phoneme text for the formant voice, so a symbol the voice doesn't know is reported
// here without rendering the sound.
TEST(SoundCatalogue, EverySpokenLineUsesKnownPhonemes) {
    const auto lines = sound::spokenLines();
    // The count is asserted first because the loop would pass on an empty list without checking
    // anything. Adding or removing a spoken line means changing this number.
    ASSERT_EQ(lines.size(), 8u);  // seven praise words and the title
    for (std::string_view line : lines)
        EXPECT_TRUE(sound::FormantVoice::knows(line)) << line;
}

}  // namespace
