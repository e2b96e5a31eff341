/*
 * Runs one level from the start request to the win or loss. After create, two loads go on side by
 * side: the two backgrounds, and the level file once the start is granted. Either may finish last,
 * so both paths end in checkDoneLoading, which reveals the scene once, when the board and both
 * pictures exist. The reveal leads to the camera pan over the focus points, if there are some, and
 * updateFrame then drives either the cascade or the hint countdown. Failures on the way in meet in
 * abandonUnreadableLevel, and tweens and timers are tracked weakly so that disposal can stop them.
 */
#include "level/GamePlayScene.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "board/Ore.h"
#include "board/Tile.h"
#include "level/LevelDirector.h"
#include "player/Player.h"
#include "runtime/anim/Juggler.h"
#include "runtime/anim/Property.h"
#include "runtime/anim/Transitions.h"
#include "runtime/core/Log.h"
#include "runtime/display/Image.h"
#include "runtime/display/Quad.h"
#include "shell/GameAssets.h"
#include "shell/GameConfig.h"
#include "shell/GlobalState.h"
#include "shell/Helper.h"
#include "shell/LevelHud.h"
#include "shell/SoundManager.h"

namespace bm {

namespace {

constexpr double tileSize = 115;  // full-size pixels
constexpr std::uint32_t darkBgColour = 0x1a0b2a;
constexpr double darkBgAlpha = 0.82;
constexpr int starCount = 20;
// The board shows through a window of this many cells a side: at a resolution ratio of 1 that is 9
// * 115 = 1035 pixels, plus a border on both sides.
constexpr int focusWindowCells = 9;

rt::Property alphaOf(const std::shared_ptr<rt::DisplayObject>& object) {
    return rt::Property::of(object, &rt::DisplayObject::alpha, &rt::DisplayObject::setAlpha);
}

// Appends to the parent, so the order of calls in the constructor is the stacking order of the
// layers.
std::shared_ptr<rt::Sprite> newLayer(rt::DisplayObjectContainer& parent) {
    auto layer = std::make_shared<rt::Sprite>();
    parent.addChild(layer);
    return layer;
}

}  // namespace

// Requests start here and not in the constructor, because weak_from_this yields an empty pointer
// until make_shared has taken ownership.
std::shared_ptr<GamePlayScene> GamePlayScene::create(GameRecord record) {
    auto scene = std::make_shared<GamePlayScene>(CreateKey{}, std::move(record));
    scene->requestBackgrounds();
    scene->_record.setStartGameInfoCallback(
        scene->guarded([](GamePlayScene& s, ResultCode code) { s.startLoader(static_cast<int>(code)); }));
    // Comes after the callback is set, so even an immediate answer finds its receiver.
    scene->_record.requestEnergyForStartOneGame();
    return scene;
}

// Builds the layers and the HUD but no board. The tile sizes are static members of Tile, shared by
// whatever lays out cells after this point.
GamePlayScene::GamePlayScene(CreateKey, GameRecord record) : _record(std::move(record)) {
    // Before any board exists: cells are laid out at the size of the loaded art.
    Tile::tileWidth = tileSize * GlobalState::resolutionRatio;
    Tile::tileHeight = tileSize * GlobalState::resolutionRatio;
    Tile::borderWidth = GameConfig::borderWidth * GlobalState::resolutionRatio;

    _bgLayer = newLayer(*this);
    _darkRect = std::make_shared<rt::Quad>(1, 1, darkBgColour);
    _darkRect->setAlpha(darkBgAlpha);
    _bgLayer->addChild(_darkRect);
    _bgStarLayer = newLayer(*_bgLayer);
    // The stars wait for the layout that scatters them; piled at the corner they would show as a blot.
    _bgStarLayer->setVisible(false);
    for (int i = 0; i < starCount; ++i) {
        if (auto star = GameAssets::shared().newImageFromTextureAtlas("ingame", "bg-star")) {
            star->setPivotX(star->width() / 2);
            star->setPivotY(star->height() / 2);
            _bgStarLayer->addChild(star);
        }
    }
    // The mask and the table layer share this parent, so the window stays still while the table
    // moves beneath it.
    _tableMaskLayer = newLayer(*this);
    _tableLayer = newLayer(*_tableMaskLayer);
    _tablePadding = GameConfig::tablePadding * GlobalState::resolutionRatio;
    const double maskSize = focusWindowCells * Tile::tileWidth + 2 * Tile::borderWidth;
    _tableMask = std::make_shared<rt::Quad>(maskSize, maskSize);
    _tableMaskLayer->addChild(_tableMask);
    _tableLayer->setMask(_tableMask);
    // A sibling of the masked layer, so its contents are not clipped. It does not move with the
    // table by itself; checkTween copies the table's position to it.
    _nonMaskLayer = newLayer(*this);
    // Gets no parent here; buildLevel hands it to the table.
    _highlightLayer = std::make_shared<rt::Sprite>();
    _selectedHighlight = GameAssets::shared().newImageFromTextureAtlas("tiles", "highlight");
    if (_selectedHighlight) {
        _selectedHighlight->setPivotX(_selectedHighlight->width() / 2);
        _selectedHighlight->setPivotY(_selectedHighlight->height() / 2);
    }
    _overlayGameLayer = newLayer(*this);
    _hudLayer = newLayer(*_overlayGameLayer);
    // Starts transparent, for checkDoneLoading to fade in together with the table.
    _hudLayer->setAlpha(0);
    _ingameUI = std::make_shared<IngameUI>(level());
    _hudLayer->addChild(_ingameUI);
    createHammerUI();
    _aboveHudLayer = newLayer(*_overlayGameLayer);
    _boosterLayer = newLayer(*_overlayGameLayer);
    _greatMoveLayer = newLayer(*_overlayGameLayer);
    _dialogCoverLayer = newLayer(*_overlayGameLayer);
    _dialogLayer = newLayer(*_overlayGameLayer);
    updateSize();
    // Hidden until checkDoneLoading finds the board and both backgrounds ready.
    setVisible(false);
    addEventListener(rt::Event::TOUCH, [this](rt::Event& event) { onTouch(event); });
    if (SoundManager* sound = SoundManager::singleton()) sound->stopBGM();
}

// Covers a scene destroyed without disposal. After onDispose the lists are already empty and this
// does nothing.
GamePlayScene::~GamePlayScene() {
    stopHandles();
}

void GamePlayScene::onDispose() {
    stopHandles();
    BaseScene::onDispose();
}

// Removes running tweens from the shared juggler, which outlives the scene, and stops pending
// timers. Handles that have already expired are skipped.
void GamePlayScene::stopHandles() {
    for (auto& weak : _tweens)
        if (auto tween = weak.lock()) rt::Juggler::shared().remove(tween);
    _tweens.clear();
    for (auto& weak : _timers)
        if (auto timer = weak.lock()) timer->stop();
    _timers.clear();
}

// Holds only a weak reference, so tracking does not prolong a tween's life. Expired entries are
// dropped on each call, which keeps the list from growing over a long level.
std::shared_ptr<rt::Tween> GamePlayScene::keep(std::shared_ptr<rt::Tween> tween) {
    std::erase_if(_tweens, [](const auto& weak) { return weak.expired(); });
    _tweens.push_back(tween);
    return tween;
}

std::shared_ptr<rt::Tween> GamePlayScene::tweenTo(const std::shared_ptr<rt::DisplayObject>& target,
                                                  double seconds, rt::Transition transition) {
    return keep(rt::Juggler::shared().tween(target, seconds, transition));
}

void GamePlayScene::keepTimer(std::shared_ptr<DataTimer> timer) {
    std::erase_if(_timers, [](const auto& weak) { return weak.expired(); });
    _timers.push_back(timer);
}

int GamePlayScene::episode() const {
    return GameConfig::episodeOf(level());
}

// Index 0 gives the \"-h\" picture and any other index the \"-v\" one: episode 3 has bg-ingame-3-h
// and bg-ingame-3-v. The same name serves as the key in GameAssets.
std::string GamePlayScene::bgName(int index) const {
    return "bg-ingame-" + std::to_string(episode()) + (index == 0 ? "-h" : "-v");
}

// A picture that is already loaded is taken at once. Otherwise the versioned name is requested and
// stored under the plain name, for example bg-ingame-3-h-7 under bg-ingame-3-h for version 7.
void GamePlayScene::requestBackgrounds() {
    GameAssets& assets = GameAssets::shared();
    const auto& versions = GameConfig::ingameBgVersions();
    const auto k = static_cast<std::size_t>(episode());
    // The bounds test covers an episode that has no entry in the version list.
    const std::string version = k < versions.size() ? versions[k] : "";
    for (int i = 0; i < 2; ++i) {
        const std::string name = bgName(i);
        if (assets.isImageLoaded(name)) {
            _bgImages[static_cast<std::size_t>(i)] = assets.newImage(name);
            continue;
        }
        // The callback deals only with failure. A picture that did arrive is picked up by
        // pollBackgrounds on a later frame.
        assets.loadImage(name + "-" + version, name, guarded([name](GamePlayScene& s, double progress) {
                             // Reaches 1 whether or not the picture came: a missing one cannot be played
                             // around.
                             if (progress < 1 || GameAssets::shared().isImageLoaded(name) || s._bgFailed)
                                 return;
                             // Shared by both pictures, so when both fail the level is abandoned
                             // only once for it.
                             s._bgFailed = true;
                             rt::log().error("level {}: background \"{}\" could not be loaded", s.level(),
                                             name);
                             s.abandonUnreadableLevel();
                         }));
    }
}

// Called each frame while a picture is missing, and returns whether this call found one. Slots
// already filled are left alone.
bool GamePlayScene::pollBackgrounds() {
    bool arrived = false;
    for (int i = 0; i < 2; ++i) {
        auto& image = _bgImages[static_cast<std::size_t>(i)];
        if (image || !GameAssets::shared().isImageLoaded(bgName(i))) continue;
        image = GameAssets::shared().newImage(bgName(i));
        arrived = true;
        updateSize();
        // Runs for each arrival; with the other picture or the board still missing it returns
        // without effect.
        checkDoneLoading();
    }
    return arrived;
}

// A code above 0 is a refusal. Zero or less lets the level file load.
void GamePlayScene::startLoader(int code) {
    if (code > 0) {
        // Nothing was spent; the map is the only way on.
        rt::log().warn("level {}: start refused (code {}); back to the map", level(), code);
        abandonUnreadableLevel();
        return;
    }
    loadLevelFile();
}

void GamePlayScene::loadLevelFile() {
    GameAssets& assets = GameAssets::shared();
    const std::string name = "level-" + std::to_string(level());
    // A level file already held, as on a replay, skips the load and goes straight to completion.
    if (assets.getJsonObject(name)) {
        onLoaderComplete(1);
        return;
    }
    LevelDirector* director = LevelDirector::shared();
    if (!director) return;
    auto file = director->levelFileName(level());
    // Completing without a file is deliberate: onLoaderComplete then finds no JSON object and
    // takes the common way out.
    if (!file) {
        // Logged by the director.
        onLoaderComplete(1);
        return;
    }
    assets.loadLevel(*file, name,
                     guarded([](GamePlayScene& s, double progress) { s.onLoaderComplete(progress); }));
}

void GamePlayScene::onLoaderComplete(double progress) {
    // Partial progress is ignored, and so is a repeated report of 1 once the file has been
    // handled.
    if (progress < 1 || _levelReady || _table) return;
    // Set before the outcome is known, so a failed file is not parsed or abandoned a second time.
    _levelReady = true;
    auto object = GameAssets::shared().getJsonObject("level-" + std::to_string(level()));
    if (!object) {
        abandonUnreadableLevel();
        return;
    }
    std::string error;
    auto file = LevelFile::parse(*object, error);
    if (!file) {
        rt::log().error("level {}: the level file is invalid: {}", level(), error);
        abandonUnreadableLevel();
        return;
    }
    buildLevel(*file);
}

// Fills a local table first and assigns _table only when each check has passed. Until then
// updateFrame, checkTween and endGame see no board and return early.
void GamePlayScene::buildLevel(const LevelFile& file) {
    _levelType = file.levelType;
    _subLevelType = file.subLevelType;
    _neededJewelsAmount = file.neededJewelsAmount;
    _ingameUI->setLevelType(_levelType, _subLevelType);
    _limitMoves = file.limitMoves;
    _ingameUI->updateRemainingMove(_limitMoves);
    _numOfNeededAura = file.numOfNeededAura;
    _numOfNeededMedal = file.numOfNeededMedal;

    auto table = std::make_shared<Table>(_nonMaskLayer, _highlightLayer);
    table->setAlpha(0);
    LevelFile::Callbacks callbacks;
    callbacks.increaseScore = guarded([](GamePlayScene& s, int points) { s.increaseScore(points); });
    callbacks.playMatchSFX = guarded([](GamePlayScene& s, int size) { s.playMatchSFX(size); });
    registerObjectiveCallbacks(callbacks);
    _tableLayer->addChild(table);
    _focuses = file.focuses;
    if (!_focuses.empty()) {
        // The opening pan runs backwards, from the last focus point to the first: with three
        // points it starts at index 2 and ends at 0.
        _currentFocusIndex = static_cast<int>(_focuses.size()) - 1;
        _destinationFocusIndex = 0;
    }
    // Holds an error text when the file cannot be played and is empty on success. Each later stage
    // runs only while it is empty.
    auto invalid = file.fillBoard(*table, table, callbacks);
    if (!invalid && !_focuses.empty()) {
        // Matches the starting index above, so the board's focus and the camera begin at the same
        // point.
        table->setFocusingColumn(_focuses.back().c);
        table->setFocusingRow(_focuses.back().r);
    }
    if (!invalid) {
        placeCamera(*table);
        table->eliminateAllPreMatches();
        // Boxes go in after the initial matches are cleared. This stage can still reject the file,
        // so the error test comes after it.
        if (_levelType == 2) invalid = file.placeBoxes(*table);
    }
    if (invalid) {
        rt::log().error("level {}: the level file is invalid: {}", level(), *invalid);
        // The table was already attached to its layer for filling, so a rejected one has to be
        // taken out again.
        table->removeFromParent(true);
        abandonUnreadableLevel();
        return;
    }
    // The board counts as built only once the whole file was found playable.
    _table = table;
    const auto [goal, countsUp] = file.objective(*_table);
    _ingameUI->setMaxProgress(goal, countsUp);
    // Auras already inside the focus count from the start, so the bar is set at once instead of
    // from zero.
    if (_levelType == 6) _ingameUI->updateProgressInstantly(_table->getNumberOfAuraInFocus());
    if (_levelType == 2) _table->updateCrystalTiles();
    updateSize();
    placeCamera(*_table);
    if (file.startsWithRefill) {
        _table->startResolvingNullTileObjects();
        // Sends updateFrame into cascadeStep, not the hint countdown, while the refill falls.
        _animatingFalling = true;
    }
    // Needed for the case where both backgrounds came before the board; no later picture would
    // trigger the reveal.
    checkDoneLoading();
}

// Safe to call after each load step: it waits for all three parts, and _revealed lets it through
// only once.
void GamePlayScene::checkDoneLoading() {
    if (_revealed || !_table || !_bgImages[0] || !_bgImages[1]) return;
    _revealed = true;
    ++_revealCount;
    setVisible(true);
    if (LevelDirector* director = LevelDirector::shared()) director->removeLoadingSceneIfAny();
    for (const std::shared_ptr<rt::DisplayObject>& target :
         {std::shared_ptr<rt::DisplayObject>(_hudLayer), std::shared_ptr<rt::DisplayObject>(_table)}) {
        auto tween = tweenTo(target, revealSeconds, rt::Transitions::easeInOut);
        tween->animate(alphaOf(target), 1).setDelay(revealDelaySeconds);
        // Only the table's tween carries the follow-up, so the two parallel fades start the next
        // step once.
        if (target == _table)
            tween->setOnComplete(guarded([](GamePlayScene& s) {
                if (s._focuses.empty())
                    s.checkForPossibleMoves();
                else
                    s.checkTween();
            }));
    }
}

// Moves the camera one focus point per call, and each pan calls it again on completion. From index
// 2 to 0 it pans to 1, then to 0, and the third call finds the indices equal and settles the
// focus. A single focus point needs no pan.
void GamePlayScene::checkTween() {
    if (!_table || _ending) return;
    // Brings the unmasked layer to where the last pan left the table.
    _nonMaskLayer->setX(_table->x());
    _nonMaskLayer->setY(_table->y());
    if (_currentFocusIndex == _destinationFocusIndex) {
        _table->updateFocus();
        moveFocusInGame();
        return;
    }
    // Steps towards the destination from either side, so a pan can also run to a higher index.
    _currentFocusIndex += _currentFocusIndex > _destinationFocusIndex ? -1 : 1;
    const auto& point = _focuses[static_cast<std::size_t>(_currentFocusIndex)];
    ++_panCount;
    auto table = std::shared_ptr<rt::DisplayObject>(_table);
    tweenTo(table, panSeconds, rt::Transitions::easeInOut)
        ->animate(rt::Property::of(table, &rt::DisplayObject::x, &rt::DisplayObject::setX),
                  tableXAtColumn(point.c))
        .animate(rt::Property::of(table, &rt::DisplayObject::y, &rt::DisplayObject::setY),
                 tableYAtRow(point.r))
        .setOnComplete(guarded([](GamePlayScene& s) { s.checkTween(); }));
}

// Backgrounds are polled even before the board exists, since either may come first. The rest needs
// a board.
void GamePlayScene::updateFrame(double seconds) {
    if (_bgImages[0] == nullptr || _bgImages[1] == nullptr) pollBackgrounds();
    if (!_table) return;
    _table->randomBubble();
    // The cascade and the hint countdown both work in milliseconds: a frame of 0.016 seconds
    // counts as 16.
    const double ms = seconds * 1000;
    if (_animatingFalling)
        cascadeStep(ms);
    else
        runHintCountdown(ms);
}

// Only the first call with a board takes effect; the continuation of a later one is dropped, so a
// level cannot be both won and lost.
void GamePlayScene::endGame(std::function<void()> continuation) {
    if (_endGameRun || !_table) return;
    _endGameRun = true;
    // Makes checkTween return early, so a pan that finishes during the fade does not start
    // another.
    _ending = true;
    _swappable = false;
    for (const std::shared_ptr<rt::DisplayObject>& target :
         {std::shared_ptr<rt::DisplayObject>(_hudLayer), std::shared_ptr<rt::DisplayObject>(_darkRect),
          std::shared_ptr<rt::DisplayObject>(_bgStarLayer), std::shared_ptr<rt::DisplayObject>(_table)}) {
        auto tween = tweenTo(target, endFadeSeconds, rt::Transitions::easeOut);
        tween->animate(alphaOf(target), 0);
        // One of four equal fades carries the continuation, so it runs once, when the table has
        // faded.
        if (target == _table)
            tween->setOnComplete(guarded([continuation](GamePlayScene&) {
                if (continuation) continuation();
            }));
    }
}

// The objective text is read after the fade, when the continuation runs, not at the time of the
// call.
void GamePlayScene::loseTheGame() {
    endGame(guarded([](GamePlayScene& s) {
        if (LevelDirector* director = LevelDirector::shared())
            director->loseGame(s.level(), s._levelType, 0, 5, s._ingameUI->getObjectiveCountString());
    }));
}

void GamePlayScene::endGameWithVictoryTween() {
    endGame(guarded([](GamePlayScene& s) {
        LevelDirector* director = LevelDirector::shared();
        Player* player = Player::singleton();
        // Read before the win is recorded, because the comparison below needs the old value. Going
        // from 12 to 13 marks a new level; staying at 12, as on a replay, does not.
        const int reached = player ? player->getReachedLevel() : 0;
        // A snapshot of 0 or more takes precedence over the running count: with 18 in the snapshot
        // and 23 counted, 18 is recorded. A negative snapshot means none was taken.
        s._record.wonGameWithScoreAndMove(s._score,
                                          s._usedMovesSnapshot >= 0 ? s._usedMovesSnapshot : s._usedMoves);
        GlobalState::gotNewLevel = player && player->getReachedLevel() > reached;
        if (director) {
            director->wonGame(s.level(), s._levelType, s._score);
        }
    }));
}

// The shared way back to the map for a refused start, a missing background, and an absent or
// invalid level file.
void GamePlayScene::abandonUnreadableLevel() {
    rt::log().error("level {}: no level file could be read; back to the map", level());
    // The start is cancelled at once; only the scene change waits for the timer.
    _record.cancelStart();
    // Not from inside the director's own scene switch: on a later turn, and only if still the scene.
    std::weak_ptr<rt::DisplayObject> weak = weak_from_this();
    // The timer is tracked like the others, so disposing of the scene first stops it. The weak
    // pointer keeps the callback from holding the scene alive.
    keepTimer(Helper::delayThenCallback(0, [weak](DataTimer&) {
        LevelDirector* director = LevelDirector::shared();
        auto self = weak.lock();
        // By the time this runs the player may be elsewhere, and a stale request must not pull
        // them back to the lobby.
        if (!director || !self || self->isDisposed() || director->currentScene().get() != self.get()) return;
        director->removeLoadingSceneIfAny();
        if (LevelHud* hud = director->levelHud()) hud->setInGamePlay(false);
        director->gotoLobbyScene();
    }));
}

// Works by name, not through _bgImages, so it also covers pictures that were loaded before this
// scene asked for them.
void GamePlayScene::unloadBg() {
    GameAssets& assets = GameAssets::shared();
    assets.unloadImage(bgName(0));
    assets.unloadImage(bgName(1));
}

}  // namespace bm
