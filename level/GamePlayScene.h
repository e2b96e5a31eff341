#pragma once

#include <memory>

#include "player/GameRecord.h"
#include "shell/BaseScene.h"

namespace bm {

// One level being played. It stays invisible until the level is ready, spends one energy through its
// record and loads the level file ("level-" + L) unless it is loaded already. The board and the play
// itself build on it.
class GamePlayScene : public BaseScene {
    struct CreateKey {
        explicit CreateKey() = default;
    };

  public:
    // Starts the level; the load needs the scene's own shared pointer, so scenes are made only here.
    static std::shared_ptr<GamePlayScene> create(GameRecord record);
    GamePlayScene(CreateKey, GameRecord record);

    // Drops the level's two background pictures.
    void unloadBg();
    // The option panel's exit: the HUD hides, the level is recorded as lost, the music stops, input ends.
    void exitGame();
    // Fades the level's own dialog cover out in 0.25 s and removes it; nothing when there is none.
    void fadeOutDialogCover();
    void gotGold();
    void updateHudStates();

    int level() const { return _record.getLevel(); }
    GameRecord& record() { return _record; }
    bool levelReady() const { return _levelReady; }
    bool exited() const { return _exited; }
    const std::shared_ptr<rt::DisplayObject>& dialogCover() const { return _dialogCover; }
    void setDialogCover(std::shared_ptr<rt::DisplayObject> cover);

  private:
    void loadLevelFile();
    void onLevelLoaded();
    // Gives the energy back and returns to the map: the player loses nothing to a broken level file.
    void abandonUnreadableLevel();
    int episode() const;
    // The level file's "type"; 0 when it has none.
    int levelType() const;

    GameRecord _record;
    bool _levelReady = false;
    bool _exited = false;
    std::shared_ptr<rt::DisplayObject> _dialogCover;
};

}  // namespace bm
