#pragma once

#include "tools/sound/effects/Recipe.h"

#include <string_view>
#include <vector>

// The recipe of every effect, by family. The variant picks one of a numbered set (stars, intros,
// praise words, match sizes); single effects ignore it.
namespace sound {

// Buttons, panels and selection.
Recipe selectButton(int);
Recipe selectOre(int);
Recipe selectHammer(int);
Recipe dialogIn(int);
Recipe dialogOut(int);
Recipe ingameDialogIn(int);
Recipe ingameDialogOut(int);
Recipe optionTab(int);
Recipe exitButton(int);
Recipe retryButton(int);
Recipe shuffling(int);

// Jewels, goals and the board's elements.
Recipe matchNone(int);
Recipe matchJewels(int size);
Recipe oreDrop(int);
Recipe gotObjective(int);
Recipe foundTbox(int);
Recipe medalFinish(int);
Recipe totemFinishLine(int);
Recipe totemMagitekFinish(int);
Recipe auraAppear(int);
Recipe wardWorking(int);
Recipe waterIncrease(int);
Recipe fireAppear(int);
Recipe fireDisappear(int);
Recipe lightningStrike(int);
Recipe lightningIncrease(int);
Recipe lightningDecrease(int);

// Blockers breaking and the hammer.
Recipe breakLock(int);
Recipe breakRock(int);
Recipe breakMagitek(int);
Recipe breakCrystal(int);
Recipe breakCoal(int);
Recipe hammerStart(int);
Recipe hammerGoOff(int);

// Bombs.
Recipe bombOneLine(int);
Recipe bombThreeLine(int);
Recipe bombNineTile(int);
Recipe bombTwentyFiveTile(int);
Recipe bombColourSpread(int);
Recipe bombColourBomb(int);
Recipe bombRecolourSpread(int);
Recipe bombRecolourBomb(int);
Recipe bombFullScreenBegin(int);
Recipe bombFullScreenBomb(int);
Recipe bombFlyingStart(int);
Recipe bombFlyingBomb(int);

// Jingles of the level's course and the map.
Recipe levelIntro(int kind);
Recipe victory(int);
Recipe loseObjective(int);
Recipe loseGame(int);
Recipe endOfLevelBonus(int);
Recipe endOfLevelStar(int star);
Recipe newLevel(int);

// Spoken lines.
Recipe greatMove(int word);
Recipe gameName(int);
// The phonemes of every spoken line above.
std::vector<std::string_view> spokenLines();

}  // namespace sound
