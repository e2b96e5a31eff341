// The board window on screen, the mask that clips the board to it, the moves of the board behind it when
// the focus changes, and the layout of the background, the panel and an open lesson on every resize.
#include <algorithm>
#include <cmath>

#include "level/GamePlayScene.h"
#include "level/LevelDirector.h"
#include "runtime/anim/Juggler.h"
#include "runtime/anim/Property.h"
#include "runtime/anim/Transitions.h"
#include "runtime/app/Random.h"
#include "runtime/core/Log.h"
#include "runtime/display/Image.h"
#include "runtime/display/Quad.h"
#include "shell/GameConfig.h"
#include "shell/GlobalState.h"
#include "shell/LevelHud.h"

namespace bm {

namespace {

// Works out where the board window lies on the screen and keeps the board, its mask and the
// surrounding pictures in step with it. adjustTableMaskScale derives the window's scale and
// rectangle, the _constantTableMask values, from the screen; the board's position, the mask and
// the hammer control are computed from these, so it has to run before them. When play changes the
// focus, tryToUpdateTableFocus slides the board behind the fixed window, and the slide's end
// either starts a new cascade or hands over to the search for a move.
constexpr int windowCells = 9;
constexpr int magitekRescueLevelType = 5;
// Stars are scattered this share of the background's size either side of its centre.
constexpr double starSpread = 0.42;
// The landscape panel keeps clear of the board window: 3 % of the width in all, half of it at its right.
constexpr double panelWidthMargin = 0.03;
constexpr double panelRightMargin = 0.015;
// Board positions that differ by less than this are the same place.
constexpr double samePlace = 1e-6;

rt::Property propertyOf(const std::shared_ptr<rt::DisplayObject>& object,
                        double (rt::DisplayObject::*get)() const, void (rt::DisplayObject::*set)(double)) {
    return rt::Property::of(object, get, set);
}

int wholePart(double value) {
    return static_cast<int>(std::trunc(value));
}

// The lowest y the board may use in portrait; without a director or HUD it is the bottom of the
// screen.
double bottomCeilOfHud() {
    LevelDirector* director = LevelDirector::shared();
    LevelHud* hud = director ? director->levelHud() : nullptr;
    return hud ? hud->bottomCeil() : GlobalState::screenHeight;
}

}  // namespace

// ---- Placing the board ----

double GamePlayScene::tableXAtColumn(double column) const {
    // The board moves left as the focused column grows. With the window at x 100, scale 0.5 and
    // tiles 80 wide, column 3 puts the board's origin at 100 - 3 * 40 = -20.
    return _constantTableMaskX - column * Tile::tileWidth * _constantTableMaskScale;
}

// Row 0 rests on the window's bottom edge and higher rows lie above it, so a higher focus pushes
// the board down. With the window from y 50 to 410 and tiles 40 high on screen, row 2 gives 410 +
// 80 = 490.
double GamePlayScene::tableYAtRow(double row) const {
    return _constantTableMaskY + _constantTableMaskHeight + row * Tile::tileHeight * _constantTableMaskScale;
}

// Jumps to the focus without a tween. The unmasked layer gets the same position, so effects placed
// on it in board coordinates stay over their tiles.
void GamePlayScene::placeCamera(Table& table) {
    table.setX(tableXAtColumn(table.getFocusingColumn()));
    table.setY(tableYAtRow(table.getFocusingRow()));
    _nonMaskLayer->setX(table.x());
    _nonMaskLayer->setY(table.y());
}

bool GamePlayScene::standsAtFocus() const {
    return std::abs(_table->x() - tableXAtColumn(_table->getFocusingColumn())) < samePlace &&
           std::abs(_table->y() - tableYAtRow(_table->getFocusingRow())) < samePlace;
}

// ---- Focus ----

void GamePlayScene::tryToUpdateTableFocus() {
    if (!_table || _ending) return;
    // Kept from before updateFocus, which may change the focus; comparing whole cells then tells
    // whether the window has to move.
    const int row = wholePart(_table->getFocusingRow());
    const int column = wholePart(_table->getFocusingColumn());
    if (_levelType == magitekRescueLevelType) {
        // Covers left without a totem under them would hold the window here for good.
        if (_table->clearEmptyMagitekToMoveOn()) {
            // The focus is left as it is for this round, because the removed covers first have to
            // be followed by matches or falling pieces.
            cascadeWindowMatchesOrRefill();
            return;
        }
    }
    _table->updateFocus();
    if (wholePart(_table->getFocusingRow()) != row || wholePart(_table->getFocusingColumn()) != column)
        moveFocusInGame();
    else
        checkForPossibleMoves();
}

void GamePlayScene::moveFocusInGame() {
    if (!_table || _ending) return;
    _nonMaskLayer->setX(_table->x());
    _nonMaskLayer->setY(_table->y());
    // No slide is needed when the board already stands where the focus wants it, so the steps that
    // normally follow the slide are done here.
    if (standsAtFocus()) {
        checkForPossibleMoves();
        _table->updateTilesVisibility();
        adjustTableMaskSize();
        return;
    }
    ++_focusMoveCount;
    // The slide passes over cells hidden until now, so all are shown first; updateTilesVisibility
    // sorts them out again at its end.
    _table->showEveryTile();
    _swappable = false;
    auto table = std::shared_ptr<rt::DisplayObject>(_table);
    tweenTo(table, focusMoveSeconds, rt::Transitions::easeInOut)
        ->animate(propertyOf(table, &rt::DisplayObject::x, &rt::DisplayObject::setX),
                  tableXAtColumn(_table->getFocusingColumn()))
        .animate(propertyOf(table, &rt::DisplayObject::y, &rt::DisplayObject::setY),
                 tableYAtRow(_table->getFocusingRow()))
        .setOnComplete(guarded([](GamePlayScene& s) { s.moveFocusInGameCallback(); }));
}

void GamePlayScene::moveFocusInGameCallback() {
    if (!_table || _ending) return;
    // A resize during the slide has moved the window; the slide's end is where the old one was.
    placeCamera(*_table);
    _table->updateTilesVisibility();
    adjustTableMaskSize();
    // The new window may hold matches that were outside the old one. They go first, then the time
    // bombs, and only a board with neither is searched for a move.
    if (cascadeWindowMatches()) return;
    if (_table->performAllTimeBombs()) {
        beginCascade();
        return;
    }
    checkForPossibleMoves();
}

// Clears the matches now in the window and returns true if that started a cascade. Matches are
// performed before the emptied cells are resolved, and bombs come last. On false nothing has been
// set falling.
bool GamePlayScene::cascadeWindowMatches() {
    _table->retrieveAndMarkAllMatches();
    _table->clearAllMatchedMark();
    if (!_table->hasAnyPendingMatches()) return false;
    _table->performAllPendingMatches();
    _table->startResolvingNullTileObjects();
    _table->performAllBombs();
    beginCascade();
    return true;
}

// Removed covers may leave holes without making a match, so the board is set falling in either
// case.
void GamePlayScene::cascadeWindowMatchesOrRefill() {
    if (cascadeWindowMatches()) return;
    _table->startResolvingNullTileObjects();
    beginCascade();
}

// Swaps stay off and the search for moves stays blocked until _animatingFalling is cleared.
void GamePlayScene::beginCascade() {
    _swappable = false;
    _animatingFalling = true;
}

// ---- Board window and mask ----

void GamePlayScene::adjustTableMaskScale() {
    const double sw = GlobalState::screenWidth;
    const double sh = GlobalState::screenHeight;
    // Nine cells and a border on both sides. The padding counts only when the scale is chosen, so
    // it remains as free space around the window.
    const double window = windowCells * Tile::tileWidth + 2 * Tile::borderWidth;
    const double padded = window + 2 * _tablePadding;
    double scale = 0, centreX = 0, centreY = 0;
    if (GlobalState::isVertical) {
        const double top = GameConfig::ingameUIVerticalRatioY * sh;
        const double bottomCeil = bottomCeilOfHud();
        // The tighter direction decides. If the padded window is 800 units, the screen 400 wide
        // and the strip between panel and HUD 800 high, the scale is min(0.5, 1) = 0.5.
        scale = std::min(sw / padded, (bottomCeil - top) / padded);
        centreX = sw / 2;
        centreY = (top + bottomCeil) / 2;
    } else {
        const double panel = GameConfig::ingameUIHorizontalRatioX;
        scale = std::min((1 - panel) * sw / padded, sh / padded);
        // The middle of what the panel leaves free: with a panel share of 0.3 on a screen 1000
        // wide, the centre is (0.3 + 0.35) * 1000 = 650.
        centreX = (panel + (1 - panel) / 2) * sw;
        centreY = sh / 2;
    }
    // Written as a negation so that a NaN is caught along with zero and negative scales.
    if (!(scale > 0)) {
        rt::log().warn(
            "GamePlayScene::adjustTableMaskScale: no room for the board on a {} x {} screen; it "
            "is drawn at scale {}",
            sw, sh, minimumTableMaskScale);
        scale = minimumTableMaskScale;
    }
    _constantTableMaskScale = scale;
    _constantTableMaskWidth = window * scale;
    _constantTableMaskHeight = window * scale;
    _constantTableMaskX = centreX - _constantTableMaskWidth / 2;
    _constantTableMaskY = centreY - _constantTableMaskHeight / 2;
}

void GamePlayScene::adjustTableMaskSize() {
    // An earlier mask tween would go on pulling towards its old rectangle, so it is removed before
    // the new one starts.
    if (_tableMaskTween) rt::Juggler::shared().remove(_tableMaskTween);
    _tableMaskTween.reset();
    double left = _constantTableMaskX, top = _constantTableMaskY;
    double right = left + _constantTableMaskWidth, bottom = top + _constantTableMaskHeight;
    if (!_table) {
        _tableMask->setX(left);
        _tableMask->setY(top);
        _tableMask->setWidth(right - left);
        _tableMask->setHeight(bottom - top);
        return;
    }
    // Where the board goes on beyond the window, the border strip would show the next cells.
    const double inset = Tile::borderWidth * _constantTableMaskScale;
    const double row = _table->getFocusingRow(), column = _table->getFocusingColumn();
    // Rows count from the bottom. At row 0 of an 18-row board the bottom keeps its border and only
    // the top is drawn in, since 0 + 9 is not 18; on a 9-row board neither edge moves.
    if (wholePart(row) != 0) bottom -= inset;
    if (row + windowCells != _table->getNumberOfRows()) top += inset;
    if (wholePart(column) != 0) left += inset;
    if (column + windowCells != _table->getNumberOfColumns()) right -= inset;
    auto mask = std::shared_ptr<rt::DisplayObject>(_tableMask);
    _tableMaskTween = tweenTo(mask, tableMaskSeconds, rt::Transitions::easeInOut);
    _tableMaskTween->animate(propertyOf(mask, &rt::DisplayObject::x, &rt::DisplayObject::setX), left)
        .animate(propertyOf(mask, &rt::DisplayObject::y, &rt::DisplayObject::setY), top)
        .animate(propertyOf(mask, &rt::DisplayObject::width, &rt::DisplayObject::setWidth), right - left)
        .animate(propertyOf(mask, &rt::DisplayObject::height, &rt::DisplayObject::setHeight), bottom - top);
}

// ---- Layout ----

void GamePlayScene::updateSize() {
    layOutBackground();
    adjustTableMaskScale();
    adjustTableMaskSize();
    _nonMaskLayer->setScale(_constantTableMaskScale);
    if (_table) {
        _table->setScale(_constantTableMaskScale);
        placeCamera(*_table);
    }
    layOutIngameUI();
    // The dialog cover, and an open lesson (updateTutorialDialogSize).
    layOutBannersAndCover();
    layoutHammerUI();
}

void GamePlayScene::layOutBackground() {
    const double sw = GlobalState::screenWidth;
    const double sh = GlobalState::screenHeight;
    _bgLayer->setScale(1);
    _bgLayer->setX(sw / 2);
    _bgLayer->setY(sh / 2);
    if (!_bgImages[0] || !_bgImages[1]) {
        // Hidden until both pictures are in; the dimming alone covers the screen meanwhile.
        _darkRect->setX(-sw / 2);
        _darkRect->setY(-sh / 2);
        _darkRect->setScaleX(std::max(sw, 1.0));
        _darkRect->setScaleY(std::max(sh, 1.0));
        return;
    }
    const auto& shown = _bgImages[GlobalState::isVertical ? 1 : 0];
    const auto& hidden = _bgImages[GlobalState::isVertical ? 0 : 1];
    hidden->removeFromParent();
    // Index 0 puts the picture behind the layer's other children, so it cannot cover the stars or
    // the dimming.
    if (shown->parent() != _bgLayer.get()) _bgLayer->addChildAt(shown, 0);
    shown->setScale(1);
    const double w = std::max(shown->width(), 1.0);
    const double h = std::max(shown->height(), 1.0);
    shown->setPivotX(w / 2);
    shown->setPivotY(h / 2);
    shown->setX(0);
    shown->setY(0);
    _darkRect->setX(-w / 2);
    _darkRect->setY(-h / 2);
    _darkRect->setScaleX(w);
    _darkRect->setScaleY(h);
    // Stars are scattered again only when the picture's size changes, so an ordinary resize leaves
    // them in place. For a width of 1000 they fall between -420 and 420 around the centre.
    if (!_starredBgSize || _starredBgSize->x != w || _starredBgSize->y != h) {
        _starredBgSize = rt::Point{w, h};
        rt::Random& random = rt::Random::shared();
        for (int i = 0; i < _bgStarLayer->numChildren(); ++i) {
            const auto& star = _bgStarLayer->getChildAt(i);
            star->setX((2 * random.next() - 1) * starSpread * w);
            star->setY((2 * random.next() - 1) * starSpread * h);
        }
        _bgStarLayer->setVisible(true);
    }
    // The larger ratio fills the screen and lets the picture overhang: 400 x 600 on an 800 x 600
    // screen is scaled by max(2, 1) = 2.
    _bgLayer->setScale(std::max(sw / w, sh / h));
}

void GamePlayScene::layOutIngameUI() {
    const double sw = GlobalState::screenWidth;
    const double sh = GlobalState::screenHeight;
    _ingameUI->updateSize();
    if (GlobalState::isVertical) {
        _ingameUI->setScale(1);
        _ingameUI->setX(0);
        _ingameUI->setY(0);
        return;
    }
    const double panel = GameConfig::ingameUIHorizontalRatioX;
    const double w = std::max(_ingameUI->width(), 1.0), h = std::max(_ingameUI->height(), 1.0);
    const double scale =
        std::min(sw * (panel - panelWidthMargin) / w, sh * GameConfig::ingameUIHorizontalSizeY / h);
    _ingameUI->setScale(scale);
    // With a panel share of 0.3 on a screen 1000 wide, the right edge lies at 285. A panel limited
    // by its width is 270 wide, which leaves 15 free on the left as well.
    _ingameUI->setX((panel - panelRightMargin) * sw - w * scale);
    _ingameUI->setY(GameConfig::ingameUIHorizontalRatioY / 2 * sh - h * scale / 2);
}

void GamePlayScene::updateTutorialDialogSize() {
    if (!_tutorialDialog) return;
    const double sw = GlobalState::screenWidth;
    const double sh = GlobalState::screenHeight;
    const auto& bg = *_tutorialDialog->bg();
    // The smaller ratio keeps the whole dialog within the allowed share of both directions; the
    // lower bound of 1 prevents a division by zero.
    const double scale = std::min(GameConfig::dialogSizeRatio * sw / std::max(bg.width(), 1.0),
                                  GameConfig::dialogSizeRatio * sh / std::max(bg.height(), 1.0));
    _tutorialDialog->setScale(scale);
    _tutorialDialog->setX(sw / 2);
    _tutorialDialog->setY(sh / 2);
}

}  // namespace bm
