/*
 * Holds the fixed list of what the art has to contain: sprites with their atlas, size, painter and
 * variant, plus single images, fonts, sample captions and glyphs. The build functions assemble the
 * long lists on the first call of their accessor, which keeps them in function statics, so
 * references and pointers handed out stay valid while the program runs. Names tie the lists
 * together: a sprite names its atlas, and a caption names a sprite or an image. The stem functions
 * turn an entry and a resolution into a path without an extension.
 */
#include "tools/art/Catalog.h"

#include "tools/art/Painters.h"

#include <cstdio>

namespace art {
namespace {

using namespace paint;

constexpr SpriteKind S = SpriteKind::Still;
constexpr SpriteKind A = SpriteKind::Anim;

// A still is one frame under its full name. The fade is not given here and keeps the entry's
// default unless fading() replaces it.
SpriteEntry still(const char* atlas, std::string name, int w, int h, PaintFn fn, int variant = 0) {
    return {atlas, std::move(name), S, 1, 1, w, h, fn, variant, false};
}

// The name of an animation is a prefix that frameName() completes with digits. minFrames comes
// before frames and is the smaller one in the entries below; swapping the two plain ints would
// still compile.
SpriteEntry anim(const char* atlas, std::string prefix, int minFrames, int frames, int w, int h, PaintFn fn,
                 int variant = 0) {
    return {atlas, std::move(prefix), A, minFrames, frames, w, h, fn, variant, false};
}

// Takes the entry by value and returns the changed copy, so it can wrap still() or anim() inside a
// push_back.
SpriteEntry fading(SpriteEntry entry, Fade fade) {
    entry.fade = fade;
    return entry;
}

// Piece pictures built from a colour: suffix and painter, for c = 1..8.
struct ColourSet {
    const char* suffix;
    PaintFn paint;
};
// The suffix follows the colour number, so the -f-r set with colour 6 gives jewel-6-f-r. The empty
// suffix of the first row yields the plain jewels.
const ColourSet colourSets[] = {
    {"", jewel},
    {"-w", jewelWater},
    {"-r", jewelRow},
    {"-c", jewelColumn},
    {"-f", jewelFlying},
    {"-n", jewelNine},
    {"-rc", jewelRecolour},
    {"-f-r", jewelFlyingRow},
    {"-f-c", jewelFlyingColumn},
    {"-f-n", jewelFlyingNine},
};

// Ten sets in eight colours give 80 pictures, and seven without a colour number follow. The colour
// number goes to the painter as the variant.
void addJewels(std::vector<SpriteEntry>& out) {
    for (const ColourSet& set : colourSets)
        for (int c = 1; c <= 8; ++c)
            out.push_back(still("jewels", "jewel-" + std::to_string(c) + set.suffix, 116, 116, set.paint, c));
    out.push_back(still("jewels", "jewel-oc", 116, 116, colourBomb));
    out.push_back(still("jewels", "aura-f", 116, 116, auraFlying));
    out.push_back(still("jewels", "coal", 116, 116, coal));
    out.push_back(still("jewels", "medal", 116, 116, medal));
    out.push_back(still("jewels", "totem", 116, 116, totem));
    out.push_back(still("jewels", "totem-pure", 116, 116, totemPure));
    out.push_back(still("jewels", "magitek-totem", 116, 116, magitekTotem));
}

// Tiles are 116 wide, one pixel more than the 115 pixel cell of the preview, so neighbours overlap
// and leave no seam; the chest's 345 by 690 is exactly 3 by 6 cells.
void addTiles(std::vector<SpriteEntry>& out) {
    out.push_back(still("tiles", "tile-bg", 116, 116, tileBg));
    out.push_back(still("tiles", "highlight", 128, 128, highlight));
    // Finish lines count from 0, while shells, magiteks and crystals count from 1, because their
    // painters read the variant as a level or kind.
    for (int i = 0; i < 4; ++i)
        out.push_back(still("tiles", "finish-line-" + std::to_string(i), 116, 24, finishLine, i));
    out.push_back(still("tiles", "falling-line", 116, 24, fallingLine));
    out.push_back(still("tiles", "tile-lock-1", 116, 116, tileLock));
    for (int i = 1; i <= Catalog::maxShellLevel; ++i)
        out.push_back(still("tiles", "tile-shell-" + std::to_string(i), 116, 116, tileShell, i));
    for (int i = 1; i <= Catalog::maxMagitekLevel; ++i)
        out.push_back(still("tiles", "magitek-" + std::to_string(i), 116, 116, magitek, i));
    for (int i = 1; i <= 3; ++i)
        out.push_back(still("tiles", "tile-crystal-" + std::to_string(i), 116, 116, tileCrystal, i));
    out.push_back(still("tiles", "tbox", 345, 690, tbox));
    out.push_back(fading(still("tiles", "aura", 116, 116, aura), Fade::Around));
    out.push_back(fading(anim("tiles", "aura-appear-", 16, 18, 116, 116, auraAppear), Fade::Around));
    out.push_back(still("tiles", "ward", 100, 44, ward));
    out.push_back(anim("tiles", "ward-working-", 3, 12, 100, 44, wardWorking));
}

// The animation prefixes but one end in a hyphen, so frame 3 of bomb-nine-tiles- becomes
// bomb-nine-tiles-0003. The fade follows the shape: Beam for the two wide row blasts, Strip for
// the colour line and Around for bursts. Entries without fading() keep the default.
void addEffects(std::vector<SpriteEntry>& out) {
    out.push_back(fading(anim("bombs-1", "bomb-one-row-line-", 9, 12, 492, 96, rowLine), Fade::Beam));
    out.push_back(fading(anim("bombs-1", "bomb-nine-tiles-", 10, 14, 192, 192, nineTiles), Fade::Around));
    out.push_back(fading(anim("bombs-1", "flying-bomb-bomb-", 2, 12, 160, 160, flyingPuff), Fade::Around));

    out.push_back(
        fading(anim("bombs-2", "bomb-three-rows-line-", 9, 12, 492, 184, threeRowsLine), Fade::Beam));
    out.push_back(
        fading(anim("bombs-2", "bomb-three-rows-center-", 1, 12, 200, 200, threeRowsCenter), Fade::Around));
    out.push_back(
        fading(anim("bombs-2", "bomb-twenty-five-tiles-", 13, 16, 240, 240, twentyFiveTiles), Fade::Around));

    out.push_back(fading(anim("bombs-3", "bomb-one-colour-orb-", 2, 12, 160, 160, colourOrb), Fade::Around));
    out.push_back(fading(anim("bombs-3", "bomb-one-colour-line-", 1, 8, 128, 48, colourLine), Fade::Strip));
    out.push_back(
        fading(anim("bombs-3", "bomb-one-colour-node-", 1, 10, 128, 128, colourNode), Fade::Around));
    out.push_back(
        fading(anim("bombs-3", "bomb-one-colour-bomb-", 15, 18, 160, 160, colourBlast), Fade::Around));

    out.push_back(anim("bombs-4", "bomb-recolour-node-", 19, 20, 96, 96, recolourNode));
    out.push_back(
        fading(anim("bombs-4", "bomb-recolour-core-", 3, 14, 160, 160, recolourCore), Fade::Around));

    out.push_back(fading(anim("breaks-1", "break-tile-lock-", 3, 12, 96, 96, breakLock), Fade::Around));
    out.push_back(fading(anim("breaks-1", "break-rock-", 3, 12, 96, 96, breakRock), Fade::Around));
    out.push_back(fading(anim("breaks-1", "break-magitek-", 3, 12, 96, 96, breakMagitek), Fade::Around));
    out.push_back(fading(anim("breaks-1", "break-crystal-", 3, 12, 96, 96, breakCrystal), Fade::Around));
    out.push_back(fading(anim("breaks-1", "break-coal-", 3, 12, 160, 160, breakCoal), Fade::Around));

    // The variant picks the colours: fire() burns blue for 2 and red and yellow for other values.
    out.push_back(still("fires", "fire-1", 116, 116, fire, 1));
    out.push_back(still("fires", "fire-2", 116, 116, fire, 2));
    out.push_back(fading(anim("fires", "fire-appear-1-", 3, 12, 140, 140, fireAppear, 1), Fade::Around));
    out.push_back(fading(anim("fires", "fire-appear-2-", 3, 12, 140, 140, fireAppear, 2), Fade::Around));
    out.push_back(
        fading(anim("fires", "fire-disappear-1-", 3, 12, 140, 140, fireDisappear, 1), Fade::Around));
    out.push_back(
        fading(anim("fires", "fire-disappear-2-", 3, 12, 140, 140, fireDisappear, 2), Fade::Around));

    // The main blast's frames carry no hyphen before the digits, so its prefix takes only its own.
    out.push_back(fading(anim("fsb", "full-screen-bomb", 23, 24, 508, 508, fullBoard), Fade::Around));
    // Completed with digits this gives full-screen-bomb-0000, while the entry before gives
    // full-screen-bomb0000, so the two sequences cannot collide.
    out.push_back(fading(anim("fsb", "full-screen-bomb-", 5, 12, 128, 128, fullBoardBoom), Fade::Around));

    out.push_back(
        fading(anim("huds-effects-1", "earn-star-effect-", 29, 32, 160, 160, earnStar), Fade::Around));
    out.push_back(
        fading(anim("huds-effects-1", "reach-new-level-", 3, 18, 160, 160, reachNewLevel), Fade::Around));

    out.push_back(
        fading(anim("ingame-ui-1", "ingame-great-move-particles-", 1, 18, 240, 120, greatMoveParticles),
               Fade::Around));
    out.push_back(
        fading(anim("ingame-ui-1", "earn-object-effect-", 3, 12, 128, 128, earnObject), Fade::Around));
    out.push_back(anim("ingame-ui-2", "use-item-1-", 21, 26, 240, 240, hammerSwing));

    out.push_back(still("ingame", "bg-star", 48, 48, bgStar));
    out.push_back(fading(anim("ingame", "jewel-break-", 1, 12, 160, 160, jewelBreak), Fade::Around));
    out.push_back(fading(anim("ingame", "gen-bomb-", 1, 10, 96, 96, genBomb), Fade::Around));
    out.push_back(anim("ingame", "unmatch-effect-", 3, 10, 72, 72, unmatch));

    // The variant is the level that lightning() reads: 4 arcs for 1, and 7 arcs with an inner ring
    // for 2.
    out.push_back(still("lightnings", "lightning-1", 116, 116, lightning, 1));
    out.push_back(still("lightnings", "lightning-2", 116, 116, lightning, 2));
    out.push_back(
        fading(anim("lightnings", "lightning-strike-", 6, 10, 72, 180, lightningStrike), Fade::Around));
    out.push_back(
        fading(anim("lightnings", "lightning-appear-1-", 1, 8, 116, 116, lightningAppear, 1), Fade::Around));
    out.push_back(
        fading(anim("lightnings", "lightning-appear-2-", 3, 8, 116, 116, lightningAppear, 2), Fade::Around));
    out.push_back(fading(anim("lightnings", "lightning-disappear-1-", 3, 10, 116, 116, lightningDisappear, 1),
                         Fade::Around));
    out.push_back(fading(anim("lightnings", "lightning-disappear-2-", 3, 10, 116, 116, lightningDisappear, 2),
                         Fade::Around));

    // Water frames are exactly one cell + 1 wide: mirrored cells show them at their own width.
    out.push_back(anim("waters", "water-loop-", 1, 24, 116, 116, waterLoop));
    // Rises to the surface where water-loop- carries on. Both need the same frame size, since
    // waterFill takes its wave from the width and its surface in fixed pixels from the top.
    out.push_back(anim("waters", "water-up-", 1, 16, 116, 116, waterUp));
    // The index goes into both the name and the variant: water-bubble-2-0000 is the first frame of
    // the largest bubble, of radius 13.
    for (int i = 0; i < 3; ++i)
        out.push_back(
            anim("waters", "water-bubble-" + std::to_string(i) + "-", 1, 18, 40, 72, waterBubble, i));
    out.push_back(
        fading(anim("waters", "break-bubble-totem-", 1, 12, 140, 140, breakBubbleTotem), Fade::Around));
}

// Many entries share a painter and differ by size and variant: plate draws bars, banners and the
// item slot, and the Pl constant picks the look.
void addInGameUi(std::vector<SpriteEntry>& out) {
    const char* a = "ingame-ui-1";
    out.push_back(still(a, "ingame-bar-bg-h", 614, 614, plate, PlBarH));
    out.push_back(still(a, "ingame-bar-bg-v", 1080, 288, plate, PlBarV));
    out.push_back(still(a, "ingame-bar-level-bg", 300, 80, plate, PlBarLevel));
    out.push_back(still(a, "ingame-bar-move-bg", 220, 160, plate, PlBarMove));
    out.push_back(still(a, "ingame-bar-score-bg", 360, 88, plate, PlBarScore));
    out.push_back(still(a, "ingame-bar-star-purple", 56, 56, star, StarBarPurple));
    out.push_back(still(a, "ingame-bar-star-yellow", 56, 56, star, StarBarGold));
    out.push_back(still(a, "ingame-symbol-won", 80, 80, symbol, SyWon));
    out.push_back(still(a, "ingame-dialog-bg-small", 900, 300, plate, PlBannerSmall));
    out.push_back(still(a, "ingame-dialog-bg-big", 900, 600, plate, PlBannerBig));
    out.push_back(still(a, "button-buy-move", 380, 110, button, BtnGreen));
    out.push_back(still(a, "button-buy-item", 260, 96, button, BtnGreen));
    out.push_back(still(a, "ingame-button-item-bg", 180, 180, plate, PlItemBg));
    out.push_back(still(a, "ingame-button-item-item-1", 120, 120, hammer));
    out.push_back(still(a, "ingame-button-item-amount-bg", 90, 50, plate, PlItemAmount));
    out.push_back(still(a, "ingame-great-move-bg", 640, 160, plate, PlGreatMove));
}

void addHuds(std::vector<SpriteEntry>& out) {
    const char* a = "huds";
    // Carries the constant as a plain int, whichever family it comes from, so it has meaning only
    // together with fn. A Btn constant beside iconButton would compile and pick an unrelated look.
    struct Row {
        const char* name;
        int w, h;
        PaintFn fn;
        int variant;
    };
    static const Row rows[] = {
        {"button-close-dialog", 96, 96, iconButton, IcClose},
        {"player-icon-default", 128, 128, portrait, 0},
        {"player-icon-offline", 128, 128, portrait, 1},
        {"oflp1", 128, 128, portrait, 2},
        {"oflp2", 128, 128, portrait, 3},
        {"oflp3", 128, 128, portrait, 4},
        {"button-dialog-medium-green", 320, 112, button, BtnGreen},
        {"button-dialog-medium-purple", 320, 112, button, BtnPurple},
        {"objective-bg-purple", 180, 180, plate, PlObjective},
        {"objective-bg-lose", 180, 180, plate, PlObjectiveLose},
        {"button-start-menu-facebook", 400, 124, button, BtnFacebook},
        {"button-start-menu", 440, 150, button, BtnPlay},
        {"button-soon-facebook", 120, 120, iconButton, IcFacebook},
        {"button-soon-twitter", 120, 120, iconButton, IcBird},
        {"level-node-locked", 104, 104, levelNode, 0},
        {"level-node-current", 104, 104, levelNode, 1},
        {"level-node-unlocked", 104, 104, levelNode, 2},
        {"level-node-stars-1", 120, 48, nodeStars, 1},
        {"level-node-stars-2", 120, 48, nodeStars, 2},
        {"level-node-stars-3", 120, 48, nodeStars, 3},
        {"map-player-icon-bg", 140, 140, mapIconFrame, 0},
        {"map-friend-icon-bg", 140, 140, mapIconFrame, 1},
        // The HUD fits its controls to the energy tab: 371 x 216 draws at scale 1 on 1920 x 1080.
        {"bar-energy-bg", 371, 216, plate, PlEnergyBar},
        {"bar-gold-bg", 371, 120, plate, PlGoldBar},
        {"bar-plus-button", 64, 64, iconButton, IcPlus},
        {"button-option", 120, 120, iconButton, IcOption},
        {"option-tab-bg-short", 460, 128, plate, PlOptionTab},
        {"button-sfx", 100, 100, iconButton, IcSfx},
        {"button-bgm", 100, 100, iconButton, IcBgm},
        {"button-exit", 100, 100, iconButton, IcExit},
        {"button-option-slash", 100, 100, symbol, SySlash},
        {"button-inbox", 120, 120, iconButton, IcInbox},
        {"button-inbox-notification-bg", 52, 52, plate, PlBadgeRed},
        {"button-info", 120, 120, iconButton, IcInfo},
        {"button-free-gold", 140, 140, iconButton, IcFreeGold},
        {"button-dialog-board-purple", 300, 96, button, BtnPurple},
        {"button-connect", 300, 96, button, BtnFacebook},
        {"leaderboard-slot-bg-h", 352, 96, plate, PlSlotH},
        {"leaderboard-slot-bg-v", 300, 100, plate, PlSlotV},
        {"leaderboard-rank-bg-1", 56, 56, plate, PlRank1},
        {"leaderboard-rank-bg-2", 56, 56, plate, PlRank2},
        {"leaderboard-rank-bg-3", 56, 56, plate, PlRank3},
        {"leaderboard-rank-bg-4", 56, 56, plate, PlRank4},
        {"leaderboard-vertical-slider-dots-0", 96, 24, sliderDots, 0},
        {"leaderboard-vertical-slider-dots-1", 96, 24, sliderDots, 1},
        {"leaderboard-vertical-slider-dots-2", 96, 24, sliderDots, 2},
        {"leaderboard-dialog-star-yellow", 120, 120, star, StarGold},
        {"leaderboard-dialog-star-purple", 120, 120, star, StarPurple},
        {"dialog-bg-star", 64, 64, star, StarBurst},
        {"button-like", 180, 80, button, BtnLike},
        {"button-share", 180, 80, button, BtnShare},
        {"symbol-energy", 96, 96, symbol, SyEnergy},
        {"request-slot-bg", 700, 110, plate, PlRequestSlot},
        {"request-slot-button-ignore", 64, 64, iconButton, IcIgnore},
        {"request-slot-button-accept", 160, 72, button, BtnGreen},
        {"request-slot-button-send", 160, 72, button, BtnGold},
        {"request-slot-symbol-energy", 64, 64, symbol, SyEnergySmall},
        {"request-slot-profile-frame", 72, 72, plate, PlProfileFrame},
        {"friend-search-tab-bg", 560, 72, plate, PlSearch},
        {"friend-search-tab-symbol", 48, 48, symbol, SyMagnifier},
        {"button-dialog-send", 260, 96, button, BtnGreen},
        {"button-send-symbol", 48, 48, symbol, SyPlane},
        {"selectable-slot-selectall-button-bg", 56, 56, symbol, SyTickBg},
        {"selectable-slot-selectall-button-tick", 56, 56, symbol, SyTick},
        {"friend-slot-bg", 360, 100, plate, PlFriendSlot},
        {"selectable-slot-select-button-bg", 56, 56, symbol, SyTickBg},
        {"selectable-slot-select-button-tick", 56, 56, symbol, SyTick},
        {"coin-record-coin-0", 120, 120, coins, 0},
        {"coin-record-coin-1", 120, 120, coins, 1},
        {"coin-record-coin-2", 120, 120, coins, 2},
        {"coin-record-coin-3", 120, 120, coins, 3},
        {"coin-record-coin-4", 120, 120, coins, 4},
        {"best-sale-tag-green", 110, 110, plate, PlTagGreen},
        {"best-sale-tag-red", 110, 110, plate, PlTagRed},
        {"buy-gold-button", 240, 84, button, BtnGreen},
        {"item-frame-bg-purple", 200, 200, plate, PlFramePurple},
        {"item-frame-bg-yellow", 200, 200, plate, PlFrameYellow},
        {"item-amount-bg", 160, 56, plate, PlAmount},
        {"symbol-item-1", 120, 120, hammer, 0},
        {"symbol-success", 96, 96, symbol, SySuccess},
        {"symbol-fail", 96, 96, symbol, SyFail},
        {"dialog-energy-counter-bg", 480, 120, plate, PlCounter},
        {"button-dialog-ask", 300, 104, button, BtnPink},
        {"wheel", 560, 560, wheel, 0},
        {"pointer-wheel", 80, 112, pointerWheel, 0},
        {"button-support", 320, 104, button, BtnTeal},
        {"button-about", 320, 104, button, BtnGold},
    };
    // Row leaves out the atlas and the kind, which are the same for the whole table: stills in
    // huds.
    for (const Row& r : rows)
        out.push_back(still(a, r.name, r.w, r.h, r.fn, r.variant));
    // Symbols 1 to 9 come first, then the jewel forms under number 8, named objective-symbol-8-1
    // to objective-symbol-8-8 after the colour.
    for (int t = 1; t <= 9; ++t)
        out.push_back(still(a, "objective-symbol-" + std::to_string(t), 128, 128, objectiveSymbol, t));
    for (int c = 1; c <= 8; ++c)
        out.push_back(still(a, "objective-symbol-8-" + std::to_string(c), 128, 128, objectiveJewel, c));
    // Built outside the table because Row has no field for optional. It is the one entry here on
    // which the flag is set.
    SpriteEntry frame = still(a, "dialog-frame-1", 400, 300, plate, PlDialogFrame);
    frame.optional = true;
    out.push_back(frame);
}

// This order is the one in which findSprite() searches and spritesOf() returns the sprites of an
// atlas. Each atlas name used by these functions needs a row in atlases(), which holds the version
// for its file name.
std::vector<SpriteEntry> buildSprites() {
    std::vector<SpriteEntry> out;
    addEffects(out);
    addHuds(out);
    addInGameUi(out);
    addJewels(out);
    addTiles(out);
    return out;
}

std::vector<ImageEntry> buildImages() {
    using G = ImageGroup;
    // The last number is the painter's variant. For pictures in two orientations 0 goes with -h
    // and 1 with -v; for the three dialog sizes it runs from 1 to 3. map-soon has 13, the number
    // after the twelve maps.
    std::vector<ImageEntry> out = {
        {"bg-loading-h", "v0001", G::Loading, 1920, 1080, loadingBg, 0},
        {"bg-loading-v", "v0001", G::Loading, 1080, 1920, loadingBg, 1},
        {"bg-dialog-board-h", "v0001", G::Dialog, 520, 780, dialogBoard, 0},
        {"bg-dialog-board-v", "v0002", G::Dialog, 800, 500, dialogBoard, 1},
        {"bg-dialog-small", "v0001", G::Dialog, 800, 880, dialogBg, 1},
        {"bg-dialog-medium", "v0001", G::Dialog, 1000, 880, dialogBg, 2},
        {"bg-dialog-large", "v0002", G::Dialog, 1200, 920, dialogBg, 3},
        {"bg-start-h", "v0001", G::Start, 1920, 1080, startBg, 0},
        {"bg-start-v", "v0001", G::Start, 1080, 1920, startBg, 1},
        {"first-day-offer", "v0003", G::Offer, 800, 400, firstDayOffer, 0},
        {"game-name-float", "v0003", G::Title, 900, 300, gameNameFloat, 0},
        {"more-game-1", "v0001", G::MoreGame, 600, 240, moreGame, 1},
        {"more-game-2", "v0001", G::MoreGame, 600, 240, moreGame, 2},
        {"map-soon", "v0004", G::MapSoon, 1920, 1080, mapSoon, 13},
    };
    // Indexed by map number, so the empty string fills slot 0 and mapVersions[4] is v0006. A
    // thirteenth map needs a fourteenth string here before the loop below is extended, or it would
    // read past the end.
    static const char* mapVersions[] = {"",      "v0005", "v0005", "v0005", "v0006", "v0005", "v0005",
                                        "v0005", "v0006", "v0002", "v0002", "v0002", "v0001"};
    for (int e = 1; e <= 12; ++e)
        out.push_back({"map-" + std::to_string(e), mapVersions[e], G::Map, 1920, 1080, map, e});
    for (int e = 1; e <= 12; ++e) {
        // Background 10 is the one at v0002, and both its orientations share that version.
        const char* v = e == 10 ? "v0002" : "v0001";
        std::string base = "bg-ingame-" + std::to_string(e);
        // One int carries the number and the orientation: background 5 gives 10 for -h and 11 for
        // -v, so halving it returns 5 and the lowest bit tells the orientation.
        out.push_back({base + "-h", v, G::Ingame, 1920, 1080, ingameBg, e * 2});
        out.push_back({base + "-v", v, G::Ingame, 1080, 1920, ingameBg, e * 2 + 1});
    }
    return out;
}

// Three stretches in rising order without duplicates: 95 printable ASCII characters, 96 from the
// upper part of Latin-1, and ten more, 201 in all. The codes from 0x7F to 0x9F are control
// characters and have no shape, so the first two loops pass them by.
std::vector<char32_t> buildGlyphs() {
    std::vector<char32_t> out;
    for (char32_t c = 0x20; c <= 0x7E; ++c)
        out.push_back(c);
    for (char32_t c = 0xA0; c <= 0xFF; ++c)
        out.push_back(c);
    // Typographic marks and the letters the other languages' texts are likely to need.
    for (char32_t c : {0x152, 0x153, 0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2026, 0x20AC})
        out.push_back(c);
    return out;
}

}  // namespace

// The suffix goes at the end of a stem, and the scale is relative to the full-size art: an empty
// suffix means full size, -sd half and -ssd a quarter.
const std::vector<Resolution>& Catalog::resolutions() {
    // A function static is built on the first call, once even with several threads, and so does
    // not depend on the order in which globals of other files are set up.
    static const std::vector<Resolution> r = {{"", 1.0}, {"-sd", 0.5}, {"-ssd", 0.25}};
    return r;
}

// The version becomes part of the file name, so changing it here makes atlasStem() give a new
// path.
const std::vector<AtlasEntry>& Catalog::atlases() {
    static const std::vector<AtlasEntry> a = {
        {"bombs-1", "v0008"},        {"bombs-2", "v0009"},     {"bombs-3", "v0003"},     {"bombs-4", "v0004"},
        {"breaks-1", "v0007"},       {"fires", "v0002"},       {"fsb", "v0002"},         {"huds", "v0056"},
        {"huds-effects-1", "v0003"}, {"ingame-ui-1", "v0015"}, {"ingame-ui-2", "v0004"}, {"ingame", "v0007"},
        {"jewels", "v0014"},         {"lightnings", "v0003"},  {"tiles", "v0011"},       {"waters", "v0004"},
    };
    return a;
}

// findSprite() and spritesOf() hand out pointers into this vector. It is const and not changed
// after building, so they stay valid.
const std::vector<SpriteEntry>& Catalog::sprites() {
    static const std::vector<SpriteEntry> s = buildSprites();
    return s;
}

const std::vector<ImageEntry>& Catalog::images() {
    static const std::vector<ImageEntry> i = buildImages();
    return i;
}

// 112 gives 56 and 28 at the lower resolutions, and 88 gives 44 and 22. A new size has to be
// divisible by 4 to stay whole. The last number is the widening, which Medium goes without.
const std::vector<BitmapFontEntry>& Catalog::bitmapFonts() {
    // Lato stands in for the rounded display face: Black widened with round joins, and Medium. The
    // sizes cover the largest styles (110 and 86) and stay whole at half and quarter resolution.
    static const std::vector<BitmapFontEntry> f = {
        {"NunitoBlack", "NunitoBlack-v0001", "Lato-Black.ttf", 112, 0.018},
        {"NunitoMedium", "NunitoMedium-v0001", "Lato-Medium.ttf", 88, 0.0},
    };
    return f;
}

const std::vector<OutlineFontEntry>& Catalog::outlineFonts() {
    static const std::vector<OutlineFontEntry> f = {
        {"Ubuntu Light", "Lato-Light.ttf", "Ubuntu-Light.ttf"},
        {"Nunito Medium", "Lato-Medium.ttf", "Nunito-Medium.ttf"},
    };
    return f;
}

// The first string names a still sprite or, for map-soon and the bg-dialog rows, an image. A
// picture may have several rows, as button-start-menu does with two texts. Rows without numbers
// use the entry's defaults, and a row may give two or three of them.
const std::vector<CaptionEntry>& Catalog::captions() {
    static const std::vector<CaptionEntry> table = {
        {"button-start-menu", "button-11", "Connect!"},
        {"button-start-menu", "button-11", "Play!"},
        {"button-start-menu-facebook", "button-7", "Log out!"},
        {"button-dialog-medium-green", "button-4", "Continue"},
        {"button-dialog-medium-purple", "button-4", "Share"},
        {"button-dialog-board-purple", "button-5", "Invite friends"},
        {"button-dialog-send", "button-4", "Send"},
        {"button-dialog-ask", "button-4", "Ask friends"},
        {"request-slot-button-accept", "button-6", "Accept"},
        {"request-slot-button-send", "button-6", "Send"},
        {"button-free-gold", "button-6", "FREE", 0.5, 0.74},
        {"buy-gold-button", "amount-6", "4.99 USD"},
        {"button-support", "button-support", "Support"},
        {"button-about", "button-about", "Rate"},
        {"button-buy-move", "button-8", "Play on"},
        {"button-buy-move", "button-3", "+5"},
        {"button-buy-item", "button-9", "9"},
        {"button-inbox-notification-bg", "amount-5", "9"},
        {"leaderboard-rank-bg-1", "lrank", "1"},
        {"leaderboard-rank-bg-2", "lrank", "2"},
        {"leaderboard-rank-bg-3", "lrank", "3"},
        {"leaderboard-rank-bg-4", "lrank", "12"},
        {"best-sale-tag-green", "best", "Best"},
        {"ingame-bar-level-bg", "level-ingame", "Level 12"},
        {"ingame-bar-move-bg", "remaining-move", "25"},
        {"ingame-bar-score-bg", "score", "12,345"},
        {"ingame-button-item-amount-bg", "amount-5", "3"},
        {"ingame-dialog-bg-small", "description-4", "Collect 20 jewels"},
        {"ingame-great-move-bg", "gmove-1", "Great!"},
        {"level-node-locked", "level-node", "12"},
        {"level-node-current", "level-node", "12"},
        {"level-node-unlocked", "level-node", "12"},
        {"map-soon", "coming-soon", "Next adventure will start soon!", 0.5, 0.6426, 0.8},
        {"bg-dialog-small", "dialog-title-1", "Connect", 0.5, 0.05, 0.6},
        {"bg-dialog-medium", "dialog-title-1", "Not enough energy", 0.5, 0.05, 0.6},
        {"bg-dialog-large", "dialog-title-2", "Lucky wheel", 0.5, 0.05, 0.6},
    };
    return table;
}

// Compares full names and passes over animations, whose name is just a prefix: tile-bg is found,
// while water-loop- and water-loop-0000 both give null. The first match wins.
const SpriteEntry* Catalog::findSprite(const std::string& name) {
    for (const SpriteEntry& s : sprites())
        if (s.name == name && s.kind == SpriteKind::Still) return &s;
    return nullptr;
}

// Names include the orientation where there is one, so bg-start-h is found and bg-start is not; an
// unknown name gives null.
const ImageEntry* Catalog::findImage(const std::string& name) {
    for (const ImageEntry& i : images())
        if (i.name == name) return &i;
    return nullptr;
}

const std::vector<char32_t>& Catalog::glyphs() {
    static const std::vector<char32_t> g = buildGlyphs();
    return g;
}

// Returns pointers into the static list, in catalogue order. An atlas name that no sprite uses
// gives an empty vector, not an error.
std::vector<const SpriteEntry*> Catalog::spritesOf(const std::string& atlas) {
    std::vector<const SpriteEntry*> out;
    for (const SpriteEntry& s : sprites())
        if (s.atlas == atlas) out.push_back(&s);
    return out;
}

// Pads to at least four digits: fire-appear-1- with 7 gives fire-appear-1-0007, and 12345 would
// keep its five. Sixteen characters hold any 32-bit int with its sign and the closing zero.
std::string Catalog::frameName(const std::string& prefix, int index) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04d", index);
    return prefix + digits;
}

// A still returns its own name alone. An animation counts from 0 to frames - 1, so
// bomb-one-colour-line- with 8 frames ends at bomb-one-colour-line-0007; minFrames has no
// influence here.
std::vector<std::string> Catalog::frameNames(const SpriteEntry& entry) {
    if (entry.kind == SpriteKind::Still) return {entry.name};
    std::vector<std::string> out;
    for (int i = 0; i < entry.frames; ++i)
        out.push_back(frameName(entry.name, i));
    return out;
}

// For the tiles atlas at half size this gives textures/tiles-v0011-sd.
std::string Catalog::atlasStem(const AtlasEntry& atlas, const Resolution& res) {
    return "textures/" + atlas.name + "-" + atlas.version + res.suffix;
}

// Same folder and pattern as atlasStem(), so an image and an atlas must not share both name and
// version. Map 4 at quarter size gives textures/map-4-v0006-ssd.
std::string Catalog::imageStem(const ImageEntry& image, const Resolution& res) {
    return "textures/" + image.name + "-" + image.version + res.suffix;
}

// The font's stem already holds its version, so just the suffix is added: NunitoBlack at half size
// gives fonts/NunitoBlack-v0001-sd.
std::string Catalog::fontStem(const BitmapFontEntry& font, const Resolution& res) {
    return "fonts/" + font.stem + res.suffix;
}

// Gives the row with the version that atlasStem() needs, or null for a name not in the table.
const AtlasEntry* Catalog::findAtlas(const std::string& name) {
    for (const AtlasEntry& a : atlases())
        if (a.name == name) return &a;
    return nullptr;
}

}  // namespace art
