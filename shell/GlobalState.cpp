/*
 * Defines the storage for the shared run-time state and gives each field its start-up value. The
 * real screen size, locale and tile side come from named constants that the definitions and
 * resetForTests both read. The remaining starting values, such as level -1 and ratio 1, are
 * written out in both places, so a change to one needs the same change in the other.
 */
#include "shell/GlobalState.h"

#include "shell/GameConfig.h"

namespace bm {

namespace {

// The start-up values, kept in one place for the fields and the tests' reset.
constexpr double startRealScreenWidth = 1920;
constexpr double startRealScreenHeight = 1080;
constexpr const char* startLocale = "en_US";
constexpr double startTileSide = 115;

}  // namespace

double GlobalState::screenWidth = 0;
double GlobalState::screenHeight = 0;
double GlobalState::realScreenWidth = startRealScreenWidth;
double GlobalState::realScreenHeight = startRealScreenHeight;
bool GlobalState::isVertical = false;
double GlobalState::resolutionRatio = 1;
int GlobalState::level = -1;
bool GlobalState::gotNewLevel = false;
std::string GlobalState::locale = startLocale;
double GlobalState::tileWidth = startTileSide;
double GlobalState::tileHeight = startTileSide;
double GlobalState::borderWidth = GameConfig::borderWidth;

void GlobalState::resetForTests() {
    screenWidth = 0;
    screenHeight = 0;
    realScreenWidth = startRealScreenWidth;
    realScreenHeight = startRealScreenHeight;
    isVertical = false;
    resolutionRatio = 1;
    level = -1;
    gotNewLevel = false;
    locale = startLocale;
    tileWidth = startTileSide;
    tileHeight = startTileSide;
    borderWidth = GameConfig::borderWidth;
}

}  // namespace bm
