/*
 * Gives the art's drawing functions one shared signature, a cairo context and a Frame, which is
 * how Raster::render calls a painter. That method scales the context from frame units to the
 * wanted pixels, runs the painter and then reads cairo's status, so a painter returns nothing.
 * What to draw comes from the Frame: its size, its variant and, for the maps, its nodes and
 * episodes. The enums name variant numbers for the interface painters, so the order of their
 * entries matters as much as the names.
 */
#pragma once

#include "tools/art/Frame.h"

// Every painter of the catalogue. A painter draws one frame into a context already scaled to
// full-size pixels; its variant picks a colour, a level or a style from the tables of its file.
namespace art::paint {

// Jewels.cpp: pieces. Variant = colour 1..8 where it applies.
void jewel(cairo_t*, const Frame&);
void jewelWater(cairo_t*, const Frame&);
void jewelRow(cairo_t*, const Frame&);
void jewelColumn(cairo_t*, const Frame&);
void jewelFlying(cairo_t*, const Frame&);
void jewelNine(cairo_t*, const Frame&);
void jewelRecolour(cairo_t*, const Frame&);
void jewelFlyingRow(cairo_t*, const Frame&);
void jewelFlyingColumn(cairo_t*, const Frame&);
void jewelFlyingNine(cairo_t*, const Frame&);
void colourBomb(cairo_t*, const Frame&);
void auraFlying(cairo_t*, const Frame&);
void coal(cairo_t*, const Frame&);
void medal(cairo_t*, const Frame&);
void totem(cairo_t*, const Frame&);
void totemPure(cairo_t*, const Frame&);
void magitekTotem(cairo_t*, const Frame&);
void hammer(cairo_t*, const Frame&);

// Board.cpp: cells, blockers and overlays. Variant = level or pattern.
void tileBg(cairo_t*, const Frame&);
void highlight(cairo_t*, const Frame&);
void finishLine(cairo_t*, const Frame&);
void fallingLine(cairo_t*, const Frame&);
void tileLock(cairo_t*, const Frame&);
void tileShell(cairo_t*, const Frame&);
void magitek(cairo_t*, const Frame&);
void tileCrystal(cairo_t*, const Frame&);
void tbox(cairo_t*, const Frame&);
void aura(cairo_t*, const Frame&);
void auraAppear(cairo_t*, const Frame&);
void ward(cairo_t*, const Frame&);
void wardWorking(cairo_t*, const Frame&);
void fire(cairo_t*, const Frame&);
void lightning(cairo_t*, const Frame&);
void waterLoop(cairo_t*, const Frame&);
void waterUp(cairo_t*, const Frame&);
void waterBubble(cairo_t*, const Frame&);
void breakBubbleTotem(cairo_t*, const Frame&);

// Effects.cpp: frame animations.
void rowLine(cairo_t*, const Frame&);
void nineTiles(cairo_t*, const Frame&);
void flyingPuff(cairo_t*, const Frame&);
void threeRowsLine(cairo_t*, const Frame&);
void threeRowsCenter(cairo_t*, const Frame&);
void twentyFiveTiles(cairo_t*, const Frame&);
void colourOrb(cairo_t*, const Frame&);
void colourLine(cairo_t*, const Frame&);
void colourNode(cairo_t*, const Frame&);
void colourBlast(cairo_t*, const Frame&);
void recolourNode(cairo_t*, const Frame&);
void recolourCore(cairo_t*, const Frame&);
void breakLock(cairo_t*, const Frame&);
void breakRock(cairo_t*, const Frame&);
void breakMagitek(cairo_t*, const Frame&);
void breakCrystal(cairo_t*, const Frame&);
void breakCoal(cairo_t*, const Frame&);
void fireAppear(cairo_t*, const Frame&);
void fireDisappear(cairo_t*, const Frame&);
void fullBoard(cairo_t*, const Frame&);
void fullBoardBoom(cairo_t*, const Frame&);
void earnStar(cairo_t*, const Frame&);
void reachNewLevel(cairo_t*, const Frame&);
void greatMoveParticles(cairo_t*, const Frame&);
void earnObject(cairo_t*, const Frame&);
void hammerSwing(cairo_t*, const Frame&);
void jewelBreak(cairo_t*, const Frame&);
void genBomb(cairo_t*, const Frame&);
void unmatch(cairo_t*, const Frame&);
void lightningStrike(cairo_t*, const Frame&);
void lightningAppear(cairo_t*, const Frame&);
void lightningDisappear(cairo_t*, const Frame&);
void bgStar(cairo_t*, const Frame&);

// Hud.cpp: interface pieces. Variants index the style tables there.
enum ButtonStyle { BtnGreen, BtnPurple, BtnFacebook, BtnPlay, BtnGold, BtnPink, BtnTeal, BtnLike, BtnShare };
// Numbered from 0 by position: IcClose is 0, IcFacebook 9 and IcIgnore 11. An entry put in the
// middle moves each later number by one, so the table it indexes has to change with it.
enum IconKind {
    IcClose,
    IcOption,
    IcSfx,
    IcBgm,
    IcExit,
    IcInbox,
    IcInfo,
    IcFreeGold,
    IcPlus,
    IcFacebook,
    IcBird,
    IcIgnore
};
// These enums are unscoped, so their names share the namespace with the painters, and the short
// prefix keeps them apart. PlRank1 to PlRank4 follow one another as 23 to 26, so rank r is PlRank1
// + r - 1 while they stay together.
enum PlateStyle {
    PlEnergyBar,
    PlGoldBar,
    PlOptionTab,
    PlSlotH,
    PlSlotV,
    PlRequestSlot,
    PlFriendSlot,
    PlSearch,
    PlAmount,
    PlCounter,
    PlBarLevel,
    PlBarMove,
    PlBarScore,
    PlObjective,
    PlObjectiveLose,
    PlFramePurple,
    PlFrameYellow,
    PlBannerSmall,
    PlBannerBig,
    PlGreatMove,
    PlItemBg,
    PlItemAmount,
    PlBadgeRed,
    PlRank1,
    PlRank2,
    PlRank3,
    PlRank4,
    PlTagGreen,
    PlTagRed,
    PlDialogFrame,
    PlBarH,
    PlBarV,
    PlProfileFrame
};
enum StarStyle { StarGold, StarPurple, StarBurst, StarBarGold, StarBarPurple };
// SyEnergy (0) and SyEnergySmall (9) are separate variants, as are SyTickBg (5) and SyTick (6).
enum SymbolKind {
    SyEnergy,
    SySuccess,
    SyFail,
    SyMagnifier,
    SyPlane,
    SyTickBg,
    SyTick,
    SySlash,
    SyWon,
    SyEnergySmall
};
void button(cairo_t*, const Frame&);
void iconButton(cairo_t*, const Frame&);
void plate(cairo_t*, const Frame&);
void star(cairo_t*, const Frame&);
void symbol(cairo_t*, const Frame&);
void objectiveSymbol(cairo_t*, const Frame&);  // variant = level type 1..9
void objectiveJewel(cairo_t*, const Frame&);   // variant = colour
void portrait(cairo_t*, const Frame&);         // 0 default, 1 offline, 2..4 rivals
void levelNode(cairo_t*, const Frame&);        // 0 locked, 1 current, 2 unlocked
void nodeStars(cairo_t*, const Frame&);        // 1..3
void mapIconFrame(cairo_t*, const Frame&);     // 0 player, 1 friend
void sliderDots(cairo_t*, const Frame&);       // 0..2
void coins(cairo_t*, const Frame&);            // 0..4
void wheel(cairo_t*, const Frame&);
void pointerWheel(cairo_t*, const Frame&);

// Scenes.cpp: full pictures.
void loadingBg(cairo_t*, const Frame&);    // 0 landscape, 1 portrait
// The variant places the logo and the jewels, but the picture's size comes from the frame, so the
// two must agree on the orientation.
void startBg(cairo_t*, const Frame&);      // 0 landscape, 1 portrait
// The variant only changes the seed of the panel; the layout follows the frame's size.
void dialogBg(cairo_t*, const Frame&);     // 1 small, 2 medium, 3 large
// The variant moves the darker well and also changes the panel's seed.
void dialogBoard(cairo_t*, const Frame&);  // 0 landscape, 1 portrait
// Reads the frame's size alone; the variant has no effect.
void firstDayOffer(cairo_t*, const Frame&);
// Variants 8 and 9 both draw episode 4, because the painter halves the number and drops the
// remainder. The frame's size makes the portrait or landscape shape.
void ingameBg(cairo_t*, const Frame&);  // episode * 2 + (1 for portrait)
void gameNameFloat(cairo_t*, const Frame&);
// 1 draws the jewels with the first title; any other value draws the crown with the second.
void moreGame(cairo_t*, const Frame&);  // 1, 2

// Maps.cpp: the episode maps (variant = episode) and the coming-soon page.
void map(cairo_t*, const Frame&);
// Ignores the variant and the nodes, as its page is fixed at 13. It still needs the frame's
// episodes: the left edge blends into episode 12's landscape, and that blend is left out when
// episode 12 has no nodes.
void mapSoon(cairo_t*, const Frame&);

}  // namespace art::paint
