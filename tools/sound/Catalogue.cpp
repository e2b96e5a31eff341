/*
 * Holds one constant table that ties a sound's name and version to its length bounds and to the
 * function that makes it. An effect row carries a recipe function and a variant number, while a
 * music row sets that pointer to null and gives a score function instead. Generator walks the
 * table through entries() and picks the path with isMusic(), so a row needs exactly one of the two
 * pointers set. The table is never changed after it is built, so threads can read it without a
 * lock.
 */
#include "tools/sound/Catalogue.h"

#include "tools/sound/music/Songs.h"
#include "tools/sound/recipes/Recipes.h"

#include <array>

namespace sound {

namespace {

// name, version, shortest and longest length in seconds, recipe (or music), variant.
// Most effects stay under a second; the ones that repeat fast stay far shorter.
const std::array kEntries{
    CatalogueEntry{"aura-appear", "v0005", 0.3, 1.0, auraAppear},
    CatalogueEntry{"bomb-flying-bomb", "v0005", 0.2, 0.9, bombFlyingBomb},
    CatalogueEntry{"bomb-flying-start", "v0005", 0.2, 0.8, bombFlyingStart},
    CatalogueEntry{"bomb-full-screen-begin", "v0005", 1.5, 2.2, bombFullScreenBegin},
    CatalogueEntry{"bomb-full-screen-bomb", "v0005", 0.3, 1.0, bombFullScreenBomb},
    CatalogueEntry{"bomb-nine-tile", "v0005", 0.3, 1.1, bombNineTile},
    CatalogueEntry{"bomb-one-colour-bomb", "v0005", 0.1, 0.4, bombColourBomb},
    CatalogueEntry{"bomb-one-colour-spread", "v0005", 0.4, 1.2, bombColourSpread},
    CatalogueEntry{"bomb-one-line", "v0005", 0.25, 0.9, bombOneLine},
    CatalogueEntry{"bomb-recolour-bomb", "v0005", 0.08, 0.35, bombRecolourBomb},
    CatalogueEntry{"bomb-recolour-spread", "v0005", 0.3, 1.0, bombRecolourSpread},
    CatalogueEntry{"bomb-three-line", "v0005", 0.4, 1.2, bombThreeLine},
    CatalogueEntry{"bomb-twenty-five-tile", "v0005", 0.5, 1.5, bombTwentyFiveTile},
    CatalogueEntry{"break-coal", "v0005", 0.15, 0.7, breakCoal},
    CatalogueEntry{"break-crystal", "v0005", 0.2, 0.9, breakCrystal},
    CatalogueEntry{"break-lock", "v0007", 0.15, 0.8, breakLock},
    CatalogueEntry{"break-magitek", "v0005", 0.2, 0.8, breakMagitek},
    CatalogueEntry{"break-rock", "v0007", 0.15, 0.7, breakRock},
    CatalogueEntry{"dialog-in", "v0005", 0.15, 0.6, dialogIn},
    CatalogueEntry{"dialog-out", "v0005", 0.15, 0.6, dialogOut},
    CatalogueEntry{"end-of-level-bonus", "v0005", 0.03, 0.15, endOfLevelBonus},
    CatalogueEntry{"end-of-level-star-1", "v0005", 0.4, 0.95, endOfLevelStar, nullptr, 1},
    CatalogueEntry{"end-of-level-star-2", "v0005", 0.4, 0.95, endOfLevelStar, nullptr, 2},
    CatalogueEntry{"end-of-level-star-3", "v0005", 0.4, 1.2, endOfLevelStar, nullptr, 3},
    CatalogueEntry{"exit", "v0005", 0.1, 0.6, exitButton},
    CatalogueEntry{"fire-appear", "v0005", 0.2, 0.9, fireAppear},
    CatalogueEntry{"fire-disappear", "v0005", 0.2, 0.9, fireDisappear},
    CatalogueEntry{"found-tbox", "v0005", 0.5, 1.5, foundTbox},
    CatalogueEntry{"game-name", "v0005", 0.6, 2.0, gameName},
    CatalogueEntry{"got-objective", "v0005", 0.15, 0.7, gotObjective},
    CatalogueEntry{"great-move-0", "v0005", 0.6, 1.8, greatMove, nullptr, 0},
    CatalogueEntry{"great-move-1", "v0005", 0.6, 1.8, greatMove, nullptr, 1},
    CatalogueEntry{"great-move-2", "v0005", 0.6, 1.8, greatMove, nullptr, 2},
    CatalogueEntry{"great-move-3", "v0005", 0.6, 1.8, greatMove, nullptr, 3},
    CatalogueEntry{"great-move-4", "v0005", 0.6, 2.0, greatMove, nullptr, 4},
    CatalogueEntry{"great-move-5", "v0005", 0.6, 2.0, greatMove, nullptr, 5},
    CatalogueEntry{"great-move-6", "v0005", 0.6, 2.0, greatMove, nullptr, 6},
    CatalogueEntry{"hammer-go-off", "v0005", 0.3, 1.2, hammerGoOff},
    CatalogueEntry{"hammer-start", "v0005", 0.2, 0.7, hammerStart},
    CatalogueEntry{"ingame-dialog-in", "v0005", 0.15, 0.6, ingameDialogIn},
    CatalogueEntry{"ingame-dialog-out", "v0005", 0.15, 0.6, ingameDialogOut},
    CatalogueEntry{"level-intro-1", "v0005", 0.8, 2.4, levelIntro, nullptr, 1},
    CatalogueEntry{"level-intro-2", "v0005", 0.8, 2.4, levelIntro, nullptr, 2},
    CatalogueEntry{"level-intro-3", "v0005", 0.8, 2.4, levelIntro, nullptr, 3},
    CatalogueEntry{"level-intro-4", "v0005", 0.8, 2.4, levelIntro, nullptr, 4},
    CatalogueEntry{"level-intro-5", "v0005", 0.8, 2.4, levelIntro, nullptr, 5},
    CatalogueEntry{"level-intro-6", "v0005", 0.8, 2.4, levelIntro, nullptr, 6},
    CatalogueEntry{"level-intro-7", "v0005", 0.8, 2.4, levelIntro, nullptr, 7},
    CatalogueEntry{"level-intro-8", "v0005", 0.8, 2.4, levelIntro, nullptr, 8},
    CatalogueEntry{"level-intro-9", "v0005", 0.8, 2.4, levelIntro, nullptr, 9},
    CatalogueEntry{"lightning-decrease", "v0005", 0.15, 0.8, lightningDecrease},
    CatalogueEntry{"lightning-increase", "v0005", 0.15, 0.8, lightningIncrease},
    CatalogueEntry{"lightning-strike", "v0005", 0.4, 1.5, lightningStrike},
    CatalogueEntry{"lose-game", "v0005", 0.8, 2.5, loseGame},
    CatalogueEntry{"lose-objective", "v0005", 0.6, 2.0, loseObjective},
    CatalogueEntry{"match-0", "v0005", 0.1, 0.4, matchNone},
    CatalogueEntry{"match-3", "v0005", 0.15, 0.7, matchJewels, nullptr, 3},
    CatalogueEntry{"match-4", "v0005", 0.2, 0.9, matchJewels, nullptr, 4},
    CatalogueEntry{"medal-finish", "v0005", 0.3, 1.2, medalFinish},
    CatalogueEntry{"new-level", "v0005", 0.4, 1.3, newLevel},
    CatalogueEntry{"option-tab", "v0005", 0.05, 0.4, optionTab},
    CatalogueEntry{"ore-drop", "v0005", 0.03, 0.25, oreDrop},
    CatalogueEntry{"retry", "v0005", 0.15, 0.8, retryButton},
    CatalogueEntry{"select-hammer", "v0005", 0.1, 0.7, selectHammer},
    CatalogueEntry{"select-ore", "v0005", 0.05, 0.35, selectOre},
    CatalogueEntry{"select", "v0005", 0.03, 0.2, selectButton},
    CatalogueEntry{"shuffling", "v0005", 0.5, 1.5, shuffling},
    CatalogueEntry{"totem-finish-line", "v0005", 0.3, 1.2, totemFinishLine},
    CatalogueEntry{"totem-magitek-finish", "v0005", 0.3, 1.2, totemMagitekFinish},
    CatalogueEntry{"victory", "v0005", 1.2, 3.0, victory},
    CatalogueEntry{"ward-working", "v0006", 0.2, 0.9, wardWorking},
    CatalogueEntry{"water-increase", "v0005", 0.3, 1.2, waterIncrease},
    CatalogueEntry{"menu-bgm", "v0005", 60.0, 120.0, nullptr, menuScore},
    CatalogueEntry{"ingame-bgm", "v0005", 60.0, 120.0, nullptr, ingameScore},
};

}  // namespace

// Gives a view of the table itself, not a copy, so the span and pointers to its rows stay usable
// while the program runs; Generator::writeAll() keeps such pointers in its work list. Rows that
// share a function differ by variant: "end-of-level-star-2" leads to endOfLevelStar(2), and a row
// that leaves the variant out passes 0. A row's name goes into both the file name and the random
// seed, so renaming a sound can change how it is rendered, while a new version changes only the
// file name, as in "break-lock-v0007.mp3".
std::span<const CatalogueEntry> Catalogue::entries() {
    return kEntries;
}

// Scans the table from the front and returns the first row whose name matches exactly, including
// case. The name goes in without version or extension: "break-lock" finds its row,
// "break-lock-v0007" does not. Names have to stay unique, because a second row with the same name
// could never be found here, and if its version matched too, both rows would be written to the
// same file. The result points into the table, so the caller must not free it.
const CatalogueEntry* Catalogue::find(std::string_view name) {
    for (const CatalogueEntry& e : kEntries)
        if (e.name == name) return &e;
    // An unknown name is an ordinary result and not an exception, so callers have to test for null
    // before they use the entry.
    return nullptr;
}

}  // namespace sound
