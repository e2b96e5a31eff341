#pragma once

#include <memory>
#include <optional>
#include <string>

#include "runtime/display/Image.h"
#include "shell/BaseScene.h"
#include "shell/DataTimer.h"

namespace bm {

// The episode map. It starts at the next playable level (or the level just played), loads the map picture
// of that episode and, when that first loading has finished, opens a special dialog marked by then.
class LobbyScene : public BaseScene {
  public:
    // The dialogs the map may be told to open after its first loading.
    enum class SpecialDialog { SendEnergy = 1, LuckyWheel = 3 };
    static constexpr double specialDialogDelayMs = 500;

    // Version of the coming-soon map picture.
    static std::string mapSoonVersion();

    LobbyScene();
    ~LobbyScene() override;

    // Drops every map picture ("map-1" to "map-12", "map-soon").
    void unloadAllMaps();
    // 1 send energy, 3 lucky wheel; ignored for a player without a server id and after the first loading.
    void prepreSpecialDialog(int dialog);
    void updateSize() override;

    int startLevel() const { return _startLevel; }
    int episode() const { return _episode; }
    bool firstLoadingFinished() const { return _firstLoadingFinished; }
    std::optional<SpecialDialog> specialDialog() const { return _specialDialog; }

  protected:
    void updateFrame(double passedTime) override;

  private:
    // Asked on the first frame, once the scene is owned (the load's callback holds it weakly).
    void requestPicture();
    void onFirstLoadingFinished();
    void openSpecialDialog(SpecialDialog dialog);

    int _startLevel = 1;
    int _episode = 1;
    enum class PictureState { NotAsked, Loading, Arrived };
    PictureState _picture = PictureState::NotAsked;
    bool _firstLoadingFinished = false;
    std::optional<SpecialDialog> _specialDialog;
    std::shared_ptr<rt::Image> _map;
    std::shared_ptr<DataTimer> _specialDialogTimer;
};

}  // namespace bm
