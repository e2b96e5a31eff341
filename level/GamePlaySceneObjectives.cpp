// The objectives of the level types: the board's reports counted, the win test, and the collected pieces'
// flights from the board to the HUD's objective symbol.
#include <array>
#include <cmath>
#include <numbers>

#include "board/BoardArt.h"
#include "board/MagitekTotem.h"
#include "board/Medal.h"
#include "board/Ore.h"
#include "board/Tile.h"
#include "board/TileTreasureBox.h"
#include "board/Totem.h"
#include "level/GamePlayScene.h"
#include "runtime/anim/Juggler.h"
#include "runtime/app/Random.h"
#include "runtime/display/Circle.h"
#include "runtime/display/Sprite.h"
#include "shell/SH.h"
#include "shell/SoundManager.h"

namespace bm {

namespace {

// Turns the board's reports into progress on the level's objective and tests whether it is met. A
// report for a collected piece sends a copy of it flying: launchFlight places the copy over the
// HUD and counts it in _gotObjectiveAnimationCount, flyToSymbol moves it to the objective symbol,
// and landFlight removes it, lowers the count and advances the HUD. Fire and lightning have no
// flight and change the HUD at once. didWin reads the board or the counts of earned pieces, so it
// does not wait for copies in the air.
constexpr double fullTurn = -2 * std::numbers::pi;  // counter-clockwise, never normalised
// Frame of the landing effect at which the sound starts.
constexpr int landingSoundFrame = 2;
constexpr int magitekSoundLimit = 2;
constexpr std::array<std::uint32_t, 4> auraTints = {0x7fd4ff, 0x4aa8ff, 0x2f6fe0, 0xa8e6ff};

void playSound(const char* name) {
    if (SoundManager* sound = SoundManager::singleton()) sound->playSFX(name);
}

double randomDraw() {
    return rt::Random::shared().next();
}

// A picture of the jewels atlas; an empty node when the art is missing, so the flight still counts.
std::shared_ptr<rt::DisplayObject> jewelsPicture(const std::string& name) {
    if (auto image = BoardArt::centredImage("jewels", name)) return image;
    return std::make_shared<rt::Sprite>();
}

rt::Property xOf(const std::shared_ptr<rt::DisplayObject>& o) {
    return rt::Property::of(o, &rt::DisplayObject::x, &rt::DisplayObject::setX);
}
rt::Property yOf(const std::shared_ptr<rt::DisplayObject>& o) {
    return rt::Property::of(o, &rt::DisplayObject::y, &rt::DisplayObject::setY);
}
rt::Property scaleXOf(const std::shared_ptr<rt::DisplayObject>& o) {
    return rt::Property::of(o, &rt::DisplayObject::scaleX, &rt::DisplayObject::setScaleX);
}
rt::Property scaleYOf(const std::shared_ptr<rt::DisplayObject>& o) {
    return rt::Property::of(o, &rt::DisplayObject::scaleY, &rt::DisplayObject::setScaleY);
}
rt::Property rotationOf(const std::shared_ptr<rt::DisplayObject>& o) {
    return rt::Property::of(o, &rt::DisplayObject::rotation, &rt::DisplayObject::setRotation);
}

}  // namespace

// Each callback receives the scene as an argument through guarded instead of capturing it, and
// passes the report on to the method that handles it.
void GamePlayScene::registerObjectiveCallbacks(LevelFile::Callbacks& callbacks) {
    callbacks.gotWaterAtTile = guarded([](GamePlayScene& s, const auto& ore) { s.gotWaterAtTile(ore); });
    callbacks.gotTileTreasureBox =
        guarded([](GamePlayScene& s, const auto& box) { s.gotTileTreasureBox(box); });
    callbacks.gotBubbleTotem = guarded([](GamePlayScene& s, const auto& totem) { s.gotBubbleTotem(totem); });
    callbacks.destroyedFire = guarded([](GamePlayScene& s, const auto& tile) { s.destroyedFire(tile); });
    callbacks.gotMagitekTotem =
        guarded([](GamePlayScene& s, const auto& totem) { s.gotMagitekTotem(totem); });
    callbacks.gotAura = guarded([](GamePlayScene& s, const auto& tile) { s.gotAura(tile); });
    callbacks.destroyedLightning =
        guarded([](GamePlayScene& s, const auto& tile) { s.destroyedLightning(tile); });
    callbacks.gotJewelColour =
        guarded([](GamePlayScene& s, int colour, double x, double y) { s.gotJewelColour(colour, x, y); });
    callbacks.gotMedal = guarded([](GamePlayScene& s, const auto& medal) { s.gotMedal(medal); });
}

// _levelType picks the one condition that counts. Without a board, or for a type not listed here,
// the level is not won.
bool GamePlayScene::didWin() const {
    if (!_table) return false;
    const Table& table = *_table;
    switch (_levelType) {
        case 1:
            // The water must have risen through all rows of the board, not only those in the
            // window.
            return table.getWaterLevel() >= table.getNumberOfRows();
        case 2:
            return table.getNumberOfRemainingTBoxes() == 0;
        case 3:
            return table.getNumberOfTotems() == 0;
        case 4:
            return !table.anyFireLeft();
        case 5:
            return table.getNumberOfMagitekTotems() == 0;
        case 6:
            // Counts only the aura within the focus, so the result can change when the window
            // moves.
            return table.getNumberOfAuraInFocus() >= _numOfNeededAura;
        case 7:
            return !table.anyLightningLeft();
        case 8:
            // Compared with at least, because one cascade can bring in more than was needed.
            return _earnedJewelsAmount >= _neededJewelsAmount;
        case 9:
            return _numOfEarnedMedal >= _numOfNeededMedal;
        default:
            return false;
    }
}

// ---- The board's reports ----

void GamePlayScene::gotWaterAtTile(const std::shared_ptr<Ore>& ore) {
    // Ore is reported in other level types too if it occurs there; only in type 1 does it count
    // towards the objective.
    if (!_table || !ore || _levelType != 1) return;
    const double scale = boardScale();
    auto copy = jewelsPicture("jewel-" + std::to_string(ore->oreColour()) + "-w");
    copy->setScale(scale);
    launchFlight(copy, ore->x(), ore->y());
    flyToSymbol(copy, flightSeconds, objectiveSymbolOnScreen(), fullTurn, true);
    growThenShrink(copy, 1.5 * scale, 0.75 * scale);
}

void GamePlayScene::gotTileTreasureBox(const std::shared_ptr<TileTreasureBox>& box) {
    if (!_table || !box) return;
    const double scale = boardScale();
    auto copy = std::make_shared<TileTreasureBox>(box->getBoxSize());
    // Taken while the copy is still unturned and unscaled. The flight later aims this far to the
    // right of the symbol and above it.
    const double aimX = copy->width() / 8, aimY = copy->height() / 8;
    copy->setRotation(box->rotation());
    copy->setScale(scale);
    launchFlight(copy, box->x(), box->y());
    std::shared_ptr<rt::DisplayObject> node = copy;
    // First stage, half a second on the spot: the box turns to 90 degrees and swells a little. The
    // flight starts only when this is done.
    tweenTo(node, 0.5, rt::Transitions::easeIn)
        ->animate(rotationOf(node), std::numbers::pi / 2)
        .animate(scaleXOf(node), 1.1 * scale)
        .animate(scaleYOf(node), 1.1 * scale)
        .setOnComplete(guarded([weak = std::weak_ptr(node), scale, aimX, aimY](GamePlayScene& s) {
            auto copy = weak.lock();
            if (!copy || !s._table) return;
            playSound("found-tbox");
            // Read at the start of the flight rather than at the report, so a resize during the
            // first stage is taken into account.
            rt::Point target = s.objectiveSymbolOnScreen();
            target.x += aimX;
            target.y -= aimY;
            // From a rotation of 90 degrees to -270 is one full turn counter-clockwise, so the box
            // lands in the same attitude as it took off.
            s.flyToSymbol(copy, flightSeconds, target, -1.5 * std::numbers::pi, true);
            s.growThenShrink(copy, 1.25 * scale, 0.25 * scale);
        }));
}

void GamePlayScene::gotBubbleTotem(const std::shared_ptr<Totem>& totem) {
    if (!_table || !totem) return;
    const double scale = boardScale();
    auto burst = SH::newAnimation(BoardArt::atlas("waters"), "break-bubble-totem-");
    burst->setX(totem->x());
    burst->setY(totem->y());
    // The burst uses the totem's board coordinates, which fit this layer because it follows the
    // board; the flying copy below is placed in screen coordinates instead.
    _nonMaskLayer->addChild(burst);
    SH::startAnimation(burst, true);
    playSound("totem-finish-line");

    auto copy = jewelsPicture("totem-pure");
    copy->setScale(0.5 * scale);
    launchFlight(copy, totem->x(), totem->y());
    // The pure totem bounces up from half size to full size for one second before it flies off.
    scaleStage(copy, 1, scale, rt::Transitions::easeOutBounce)
        ->setOnComplete(guarded([weak = std::weak_ptr(copy), scale](GamePlayScene& s) {
            auto copy = weak.lock();
            if (!copy || !s._table) return;
            s.flyToSymbol(copy, flightSeconds, s.objectiveSymbolOnScreen(), fullTurn, true);
            s.growThenShrink(copy, 1.5 * scale, 0.25 * scale);
        }));
}

void GamePlayScene::destroyedFire(const std::shared_ptr<Tile>& tile) {
    if (!_table || !tile) return;
    _gonnaSpreadFire = false;
    // A hit can leave the tile still burning; progress is counted only once the tile is no longer
    // on fire.
    if (_levelType == 4 && !tile->isOnFire()) _ingameUI->forwardProgress();
}

void GamePlayScene::gotMagitekTotem(const std::shared_ptr<MagitekTotem>& totem) {
    if (!_table || !totem) return;
    if (_totemMagitekSfxCount <= magitekSoundLimit) {
        playSound("totem-magitek-finish");
        ++_totemMagitekSfxCount;
    }
    const double scale = boardScale();
    auto copy = std::make_shared<MagitekTotem>();
    copy->setScale(scale);
    launchFlight(copy, totem->x(), totem->y());
    flyToSymbol(copy, flightSeconds, objectiveSymbolOnScreen(), fullTurn, true);
    // Grows to 1.5 times the board's scale over the first half of the flight and shrinks to a
    // quarter of it over the second.
    growThenShrink(copy, 1.5 * scale, 0.25 * scale,
                   guarded([](GamePlayScene& s) { --s._totemMagitekSfxCount; }));
}

void GamePlayScene::gotAura(const std::shared_ptr<Tile>& tile) {
    if (!_table || !tile) return;
    const double scale = boardScale();
    // Between an eighth and a quarter of a tile's width.
    const double radius = (0.125 + 0.125 * randomDraw()) * Tile::tileWidth;
    const auto tint = static_cast<std::size_t>(std::floor(randomDraw() * auraTints.size()));
    // A draw of 0.6 gives 2.4 and so tint 2. The upper bound keeps the index inside the array even
    // for a draw of 1.
    auto copy = std::make_shared<rt::Circle>(radius, auraTints[std::min(tint, auraTints.size() - 1)]);
    copy->setScale(scale);
    launchFlight(copy, tile->x(), tile->y());
    // The same duration drives position and size, so both end together; the random part keeps
    // drops released at once from arriving in step.
    const double seconds = 1.5 + 0.5 * randomDraw();
    const double endScale = (0.2 + 0.2 * randomDraw()) * scale;
    flyToSymbol(copy, seconds, objectiveSymbolOnScreen(), std::nullopt, false);
    scaleStage(copy, seconds, endScale, rt::Transitions::easeOut);
}

void GamePlayScene::destroyedLightning(const std::shared_ptr<Tile>& tile) {
    if (!_table || !tile) return;
    _gonnaSpreadLightning = 0;
    // Set from the number of lightnings left on the board, so the HUD stays right however many
    // reports arrive in one cascade.
    if (_levelType == 7) _ingameUI->updateProgressInstantly(_table->getNumberOfLightnings());
}

void GamePlayScene::gotJewelColour(int colour, double x, double y) {
    // Only the colour named by the level's sub-type counts, and only in level type 8.
    if (!_table || _levelType != 8 || colour != _subLevelType) return;
    // Counted at the report and not at the landing, so didWin sees the jewel straight away while
    // the HUD follows later.
    ++_earnedJewelsAmount;
    const double scale = boardScale();
    auto copy = jewelsPicture("jewel-" + std::to_string(colour));
    copy->setScale(scale);
    launchFlight(copy, x, y);
    const double seconds = 1.5 + 0.5 * randomDraw();
    const double endScale = (0.6 + 0.2 * randomDraw()) * scale;
    flyToSymbol(copy, seconds, objectiveSymbolOnScreen(), std::nullopt, true);
    scaleStage(copy, seconds, endScale, rt::Transitions::easeOut);
}

void GamePlayScene::gotMedal(const std::shared_ptr<Medal>& medal) {
    if (!_table || !medal) return;
    ++_numOfEarnedMedal;
    playSound("medal-finish");
    const double scale = boardScale();
    auto copy = std::make_shared<Medal>();
    copy->setScale(medal->scaleX() * scale);
    launchFlight(copy, medal->x(), medal->y());
    flyToSymbol(copy, flightSeconds, objectiveSymbolOnScreen(), fullTurn, true);
    growThenShrink(copy, 1.5 * scale, 0.25 * scale);
}

// ---- Flights ----

double GamePlayScene::boardScale() const {
    return _table ? _table->scaleX() : 1;
}

// Scales by the board's scale and adds its position. With scale 0.5 and the board at (-20, 490),
// the point (160, -80) lands at (60, 450). Without a board the point comes back unchanged.
rt::Point GamePlayScene::boardPointOnScreen(double x, double y) const {
    if (!_table) return {x, y};
    return {x * _table->scaleX() + _table->x(), y * _table->scaleY() + _table->y()};
}

rt::Point GamePlayScene::objectiveSymbolOnScreen() const {
    const IngameUI& ui = *_ingameUI;
    return {ui.getXOfObjectiveSymbol() * ui.scaleX() + ui.x(),
            ui.getYOfObjectiveSymbol() * ui.scaleY() + ui.y()};
}

// Every launch has to end in landFlight, which takes the count back down; the callers therefore go
// on to flyToSymbol, at once or after a first stage.
void GamePlayScene::launchFlight(const std::shared_ptr<rt::DisplayObject>& copy, double boardX,
                                 double boardY) {
    ++_gotObjectiveAnimationCount;
    const rt::Point start = boardPointOnScreen(boardX, boardY);
    copy->setX(start.x);
    copy->setY(start.y);
    // Above the HUD the copy is neither clipped by the board window nor hidden behind the symbol
    // it flies to.
    _aboveHudLayer->addChild(copy);
}

std::shared_ptr<rt::Tween> GamePlayScene::flyToSymbol(const std::shared_ptr<rt::DisplayObject>& copy,
                                                      double seconds, rt::Point target,
                                                      std::optional<double> rotation, bool sound) {
    auto tween = tweenTo(copy, seconds, rt::Transitions::easeInOut);
    tween->animate(xOf(copy), target.x).animate(yOf(copy), target.y);
    // Without a rotation the copy keeps the angle it has, as aura drops and jewels do.
    if (rotation) tween->animate(rotationOf(copy), *rotation);
    // The weak pointer keeps the callback from holding the copy alive; if the copy is already
    // gone, there is nothing to land.
    tween->setOnComplete(guarded([weak = std::weak_ptr(copy), sound](GamePlayScene& s) {
        if (auto copy = weak.lock()) s.landFlight(copy, sound);
    }));
    return tween;
}

std::shared_ptr<rt::Tween> GamePlayScene::scaleStage(const std::shared_ptr<rt::DisplayObject>& copy,
                                                     double seconds, double scale,
                                                     rt::Transition transition) {
    auto tween = tweenTo(copy, seconds, transition);
    tween->animate(scaleXOf(copy), scale).animate(scaleYOf(copy), scale);
    return tween;
}

// Runs beside flyToSymbol. Its two halves add up to flightSeconds, so the copy reaches its
// smallest size just as a flight of that length lands.
void GamePlayScene::growThenShrink(const std::shared_ptr<rt::DisplayObject>& copy, double grown,
                                   double shrunk, std::function<void()> onGrown) {
    const double half = flightSeconds / 2;
    // Made directly and not through tweenTo, because it has to wait: it is chained to the growing
    // tween and starts when that one ends.
    auto shrinking = keep(std::make_shared<rt::Tween>(copy, half, rt::Transitions::easeOut));
    shrinking->animate(scaleXOf(copy), shrunk).animate(scaleYOf(copy), shrunk);
    auto growing = scaleStage(copy, half, grown, rt::Transitions::easeIn);
    growing->setNextTween(shrinking);
    if (onGrown) growing->setOnComplete(std::move(onGrown));
}

void GamePlayScene::landFlight(const std::shared_ptr<rt::DisplayObject>& copy, bool sound) {
    // Asked for again on landing, so the effect appears on the symbol's present place even if the
    // panel moved during the flight.
    const rt::Point symbol = objectiveSymbolOnScreen();
    auto effect = SH::newAnimation(BoardArt::atlas("ingame-ui-1"), "earn-object-effect-");
    effect->setX(symbol.x);
    effect->setY(symbol.y);
    effect->setScale(_ingameUI->scaleX());
    if (sound) effect->setSoundAtFrame("got-objective", landingSoundFrame);
    _aboveHudLayer->addChild(effect);
    SH::startAnimation(effect, true);
    copy->removeFromParent(true);
    --_gotObjectiveAnimationCount;
    // The HUD advances on arrival, one step for each copy, so its display can lag behind the
    // counts that didWin uses.
    _ingameUI->forwardProgress();
}

}  // namespace bm
