// The hammer booster: the control beside the panel, hammer mode, the profile's answer and the blow.
#include <algorithm>

#include "board/Tile.h"
#include "level/GamePlayScene.h"
#include "level/LevelDirector.h"
#include "player/Player.h"
#include "runtime/core/Log.h"
#include "runtime/display/Image.h"
#include "runtime/display/TouchEvent.h"
#include "shell/GameAssets.h"
#include "shell/GameConfig.h"
#include "shell/GlobalState.h"
#include "shell/SH.h"
#include "shell/SoundManager.h"

namespace bm {

namespace {

// Takes the hammer booster from its button to its blow. A touch on the control switches hammer
// mode on or off; useHammer then takes the touched cell, asks the player's profile to spend a
// hammer and leaves the rest to useHammerSuccess. On success that plays a clip, and one frame of
// the clip calls hammerBlow, which damages the cell and sets the board falling. _hammerTargetTile
// carries the cell from the request to the blow, and _ignoreTouchEvents is set between request and
// answer.
void playSound(const char* name) {
    if (SoundManager* sound = SoundManager::singleton()) sound->playSFX(name);
}

}  // namespace

void GamePlayScene::createHammerUI() {
    // Only this level's control may hear of hammers from now on.
    if (Player* player = Player::singleton()) player->cleanHammerListeners();
    _hammerParent = std::make_shared<rt::Sprite>();
    _hudLayer->addChild(_hammerParent);
    auto texture = GameAssets::shared().getTextureFromTextureAtlas("ingame-ui-1", "ingame-button-item-bg");
    if (!texture) {
        // _hammerUI is not set on this path, which is why the methods below test it before they
        // use it.
        rt::log().error("level {}: no hammer control picture; the level is played without the hammer",
                        level());
        return;
    }
    _hammerUI = HammerUI::create(Player::hammerItemId, std::move(texture));
    _hammerParent->addChild(_hammerUI);
}

void GamePlayScene::layoutHammerUI() {
    if (!_hammerUI) return;
    const double w = GlobalState::screenWidth;
    const double h = GlobalState::screenHeight;
    if (GlobalState::isVertical) {
        // Undoes an earlier shrink, so that a resize which gives more room also gives the full
        // size back.
        _hammerUI->setScale(1);
        const double space = h - (_constantTableMaskY + _constantTableMaskHeight);
        const double height = _hammerUI->height();
        // With 150 left under the window and a control 200 high, the scale is 0.9 * 150 / 200 =
        // 0.675 and the control becomes 135 high.
        if (height > space && space > 0) _hammerUI->setScale(0.9 * space / height);
        // The whole control, stock plate included, is centred there: centred by its body alone, the
        // plate would reach past the bottom edge.
        const double x = w - space / 2, y = h - space / 2;
        _hammerUI->setX(x);
        _hammerUI->setY(y);
        // Measured after scaling, in the parent's coordinates. If the target x is 525 and the box
        // turns out centred on 535, setting 2 * 525 - 535 = 515 shifts the control left by the
        // error of 10.
        const rt::Rectangle box = _hammerUI->getBounds(_hammerParent.get());
        _hammerUI->setX(2 * x - (box.x + box.width / 2));
        _hammerUI->setY(2 * y - (box.y + box.height / 2));
    } else {
        const IngameUI& ui = *_ingameUI;
        _hammerUI->setScale(ui.scaleX());
        // The middle of the panel on screen, found from its pivot. It needs the panel's new place
        // and scale, so updateSize lays the panel out first.
        _hammerUI->setX(ui.x() + (ui.width() / 2 - ui.pivotX()) * ui.scaleX());
        _hammerUI->setY(GameConfig::hammerParentHorizontalRatioY * h);
    }
    if (_hammerImage) _hammerImage->setScale(_hammerUI->scaleX());
}

bool GamePlayScene::touchHammerButton(const rt::TouchEvent& event) {
    if (!_hammerUI || !event.getTouch(*_hammerUI, rt::TouchPhase::Ended)) return false;
    touchHammerUI();
    return true;
}

void GamePlayScene::touchHammerUI() {
    if (!_hammerUI) return;
    // Leaving the mode is tested before _swappable, so the player can put the hammer down even
    // while the board takes no swaps.
    if (_hammerUI->isActivated()) {
        endHammerMode();
        return;
    }
    if (!_swappable) return;
    if (_hammerUI->currentHammer() <= 0) {
        if (LevelDirector* director = LevelDirector::shared())
            director->showBuyItemDialog(_hammerUI->itemId());
        return;
    }
    _hammerUI->activate();
    playSound("select-hammer");
    if (!_hammerImage) {
        _hammerImage = GameAssets::shared().newImageFromTextureAtlas(
            "ingame-ui-1", "ingame-button-item-item-" + std::to_string(_hammerUI->itemId()));
        if (_hammerImage) {
            _hammerImage->alignPivot();
            _hammerImage->setScale(_hammerUI->scaleX());
            // A touch screen has no pointer for it to follow.
            _hammerImage->setVisible(false);
            _hammerImage->setTouchable(false);
            _boosterLayer->addChild(_hammerImage);
        }
    }
    _hammer = true;
}

// Ends the mode only: _hammerTargetTile stays, because useHammerSuccess calls this while the clip
// still has its blow to land.
void GamePlayScene::endHammerMode() {
    _hammer = false;
    if (_hammerImage) {
        _hammerImage->removeFromParent(true);
        _hammerImage.reset();
    }
    if (_selectedHighlight) _selectedHighlight->removeFromParent();
    if (_hammerUI) _hammerUI->inactivate();
}

void GamePlayScene::useHammer(const rt::Touch& touch) {
    auto tile = getVictimTile(touch);
    // A level that is ending would spend the hammer and never strike.
    if (_ending || !tile || tile->isWarpNode() || !_table->isTileInFocus(*tile)) {
        endHammerMode();
        return;
    }
    // Both are set before the request, since the answer needs the target and a second touch must
    // not send another request meanwhile.
    _hammerTargetTile = tile;
    _ignoreTouchEvents = true;
    Player* player = Player::singleton();
    if (!player) {
        // Nobody to answer: touches must not stay ignored for ever.
        useHammerSuccess(0, ResultCode::NetworkError);
        return;
    }
    player->useHammer(level(), guarded([](GamePlayScene& s, int used, ResultCode code) {
                          s.useHammerSuccess(used, code);
                      }));
}

void GamePlayScene::useHammerSuccess(int, ResultCode code) {
    // A refusal sets the displayed stock to 0, so the next touch on the control opens the purchase
    // dialog instead of hammer mode.
    if (code == ResultCode::Refused && _hammerUI) _hammerUI->updateHammer(0);
    if (code == ResultCode::Success && _table && _hammerTargetTile && !_ending) {
        auto clip = SH::newAnimation(GameAssets::shared().getTextureAtlas("ingame-ui-2"), "use-item-1-");
        if (_hammerUI) clip->setScale(_hammerUI->scaleX());
        const rt::Point at = hammerClipPosition(*_hammerTargetTile);
        clip->setX(at.x);
        // Frame indices start at 0: a clip of 5 frames can strike at index 4 at the latest, and an
        // empty one gives 0 rather than -1.
        clip->setY(at.y);
        // A short clip still lands its blow, on its last frame: the board must not wait for ever.
        const int blowFrame = std::min(hammerBlowFrame, std::max(clip->numFrames() - 1, 0));
        clip->addFrameAction(blowFrame, guarded([](GamePlayScene& s) {
                                 if (!s._ending) s.hammerBlow();
                             }));
        _boosterLayer->addChild(clip);
        SH::startAnimation(clip, true);
        _hammerAnimation = clip;
        playSound("hammer-start");
        _swappable = false;
    }
    // Reached on every answer, failures included, so that touches come back. Dropping _biggestMove
    // also stops the hint countdown until checkForPossibleMoves finds a swap again.
    _ignoreTouchEvents = false;
    endHammerMode();
    softClearHint();
    _biggestMove.reset();
}

// The clip lies on the booster layer and not on the board, so the shift is added in board units
// first and the sum is then turned into screen coordinates.
rt::Point GamePlayScene::hammerClipPosition(const Tile& tile) const {
    // Board and screen y both grow downwards: up is minus.
    return boardPointOnScreen(tile.x() + hammerClipShiftX * Tile::tileWidth,
                              tile.y() - hammerClipShiftY * Tile::tileHeight);
}

void GamePlayScene::hammerBlow() {
    if (!_table || !_hammerTargetTile) return;
    playSound("hammer-go-off");
    increaseScore(hammerPoints);
    _hammerTargetTile->damagedByBombWithAura(_levelType == 6);
    // While this is set checkForPossibleMoves returns at once, so no swap is sought on a board
    // that is still falling.
    _animatingFalling = true;
    _table->startResolvingNullTileObjects();
    _table->performAllBombs();
}

void GamePlayScene::onTouchHover(const rt::Touch& touch) {
    if (!_hammer || !_hammerImage) return;
    const rt::Point at = touch.location(*_boosterLayer);
    _hammerImage->setX(at.x);
    _hammerImage->setY(at.y);
    if (!_selectedHighlight) return;
    auto tile = getVictimTile(touch);
    if (!tile || tile->isWarpNode()) {
        _selectedHighlight->removeFromParent();
        return;
    }
    // The highlight takes the tile's own coordinates, so it must hang on the highlight layer
    // before they mean anything.
    if (_selectedHighlight->parent() != _highlightLayer.get()) _highlightLayer->addChild(_selectedHighlight);
    _selectedHighlight->setX(tile->x());
    _selectedHighlight->setY(tile->y());
}

}  // namespace bm
