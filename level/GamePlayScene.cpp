#include "level/GamePlayScene.h"

#include <nlohmann/json.hpp>

#include "board/Tile.h"
#include "level/LevelDirector.h"
#include "runtime/anim/Juggler.h"
#include "runtime/anim/Property.h"
#include "runtime/anim/Transitions.h"
#include "runtime/core/Log.h"
#include "shell/GameAssets.h"
#include "shell/GameConfig.h"
#include "shell/GlobalState.h"
#include "shell/Helper.h"
#include "shell/LevelHud.h"
#include "shell/SoundManager.h"

namespace bm {

namespace {

constexpr double dialogCoverFadeSeconds = 0.25;
constexpr double tileSize = 115;  // full-size pixels

}  // namespace

std::shared_ptr<GamePlayScene> GamePlayScene::create(GameRecord record) {
    auto scene = std::make_shared<GamePlayScene>(CreateKey{}, std::move(record));
    scene->loadLevelFile();
    return scene;
}

GamePlayScene::GamePlayScene(CreateKey, GameRecord record) : _record(std::move(record)) {
    // Before any board exists: cells are laid out at the size of the loaded art.
    Tile::tileWidth = tileSize * GlobalState::resolutionRatio;
    Tile::tileHeight = tileSize * GlobalState::resolutionRatio;
    Tile::borderWidth = GameConfig::borderWidth * GlobalState::resolutionRatio;
    setVisible(false);
    if (SoundManager* sound = SoundManager::singleton()) sound->stopBGM();
    _record.requestEnergyForStartOneGame();
}

int GamePlayScene::episode() const {
    return GameConfig::episodeOf(level());
}

void GamePlayScene::loadLevelFile() {
    LevelDirector* director = LevelDirector::shared();
    if (!director) return;
    GameAssets& assets = GameAssets::shared();
    const std::string name = "level-" + std::to_string(level());
    if (assets.getJsonObject(name)) {
        onLevelLoaded();
        return;
    }
    auto file = director->levelFileName(level());
    if (!file) {
        // Logged by the director.
        onLevelLoaded();
        return;
    }
    std::weak_ptr<rt::DisplayObject> weak = weak_from_this();
    assets.loadLevel(*file, name, [weak](double progress) {
        auto self = weak.lock();
        if (!self || self->isDisposed() || progress < 1) return;
        static_cast<GamePlayScene&>(*self).onLevelLoaded();
    });
}

void GamePlayScene::onLevelLoaded() {
    if (_levelReady) return;
    _levelReady = true;
    LevelDirector* director = LevelDirector::shared();
    if (director && !GameAssets::shared().getJsonObject("level-" + std::to_string(level()))) {
        abandonUnreadableLevel();
        return;
    }
    setVisible(true);
    if (director) director->removeLoadingSceneIfAny();
}

void GamePlayScene::abandonUnreadableLevel() {
    rt::log().error("level {}: no level file could be read; back to the map", level());
    _record.cancelStart();
    // Not from inside the director's own scene switch: on a later turn, and only if still the scene.
    std::weak_ptr<rt::DisplayObject> weak = weak_from_this();
    Helper::delayThenCallback(0, [weak](DataTimer&) {
        LevelDirector* director = LevelDirector::shared();
        auto self = weak.lock();
        if (!director || !self || self->isDisposed() || director->currentScene().get() != self.get()) return;
        director->removeLoadingSceneIfAny();
        if (LevelHud* hud = director->levelHud()) hud->setInGamePlay(false);
        director->gotoLobbyScene();
    });
}

void GamePlayScene::unloadBg() {
    GameAssets& assets = GameAssets::shared();
    const std::string stem = "bg-ingame-" + std::to_string(episode());
    assets.unloadImage(stem + "-h");
    assets.unloadImage(stem + "-v");
}

void GamePlayScene::exitGame() {
    if (_exited) return;
    _exited = true;
    if (LevelDirector* director = LevelDirector::shared(); director && director->levelHud())
        director->levelHud()->playHideEverything();
    _record.lostGame(0, 0);
    if (SoundManager* sound = SoundManager::singleton()) sound->stopBGM();
    setTouchable(false);
    // The quit banner comes with the level's banners; until then the loss follows at once.
    if (LevelDirector* director = LevelDirector::shared()) director->loseGame(level(), levelType(), 0, 5, "");
}

int GamePlayScene::levelType() const {
    auto file = GameAssets::shared().getJsonObject("level-" + std::to_string(level()));
    if (!file || !file->is_object()) return 0;
    auto type = file->find("type");
    return type != file->end() && type->is_number_integer() ? type->get<int>() : 0;
}

void GamePlayScene::setDialogCover(std::shared_ptr<rt::DisplayObject> cover) {
    if (_dialogCover) _dialogCover->removeFromParent(true);
    _dialogCover = std::move(cover);
    if (_dialogCover) addChild(_dialogCover);
}

void GamePlayScene::fadeOutDialogCover() {
    if (!_dialogCover) return;
    auto cover = std::move(_dialogCover);
    std::weak_ptr<rt::DisplayObject> weak = cover;
    rt::Juggler::shared()
        .tween(cover, dialogCoverFadeSeconds)
        ->animate(rt::Property::of(cover, &rt::DisplayObject::alpha, &rt::DisplayObject::setAlpha), 0)
        .setOnComplete([weak] {
            if (auto c = weak.lock()) c->removeFromParent(true);
        });
}

void GamePlayScene::gotGold() {
    // Needs the board and the extra-moves offer, which the level does not have yet.
}

void GamePlayScene::updateHudStates() {
    // Without the extra-moves offer the HUD shows only the option button.
    if (LevelDirector* director = LevelDirector::shared()) director->playShowOnlyOptionButtonTransition();
}

}  // namespace bm
