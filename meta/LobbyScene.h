#pragma once

#include <array>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "meta/MapStrip.h"
#include "runtime/core/LifeToken.h"
#include "runtime/display/Image.h"
#include "runtime/display/Point.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/TextureAtlas.h"
#include "shell/BaseScene.h"
#include "shell/DataTimer.h"

namespace rt {
class Event;
}

namespace bm {

class LoadingScene;
class UIButton;
class UIText;

// The episode map: a strip of the episode pictures and the coming-soon page, scrolled sideways by a finger.
// Pictures are built for the maps around the view and their images loaded on demand; beneath the strip the
// scene's own loading screen shows until they cover it. When the first images are in, the view centres on
// the start level, taps and touches start and a special dialog marked by then opens.
class LobbyScene : public BaseScene {
  public:
    // The dialogs the map may be told to open after its first loading.
    enum class SpecialDialog { SendEnergy = 1, LuckyWheel = 3 };
    static constexpr double specialDialogDelayMs = 500;
    // Pictures within this many map ids of the current map are built.
    static constexpr int mapDisplayRange = 3;
    // A failed map image is asked again at most this often per map screen.
    static constexpr int mapImageRetries = 3;
    static constexpr std::string_view twitterUrl = "";

    // Version of the coming-soon map picture.
    static std::string mapSoonVersion();
    static std::string_view facebookUrl();
    // "map-" + id, or "map-soon" for the coming-soon page.
    std::string mapName(int mapId) const;

    LobbyScene();
    ~LobbyScene() override;

    // Drops every map image and asks for none from here on.
    void unloadAllMaps();
    // 1 send energy, 3 lucky wheel; ignored for a player without a server id and once one is marked.
    void prepreSpecialDialog(int dialog);
    void updateSize() override;

    int startLevel() const { return _startLevel; }
    int episode() const { return _strip.mapOfLevel(_startLevel); }
    bool firstLoadingFinished() const { return _firstTimeLoaded; }
    std::optional<SpecialDialog> specialDialog() const { return _specialDialog; }

    const MapStrip& strip() const { return _strip; }
    const std::shared_ptr<rt::Sprite>& mainLayer() const { return _mainLayer; }
    const std::shared_ptr<rt::Sprite>& mapLayer() const { return _mapLayer; }
    const std::shared_ptr<rt::Sprite>& levelNodeLayer() const { return _levelNodeLayer; }
    const std::shared_ptr<rt::Sprite>& profilePictureLayer() const { return _profilePictureLayer; }
    const std::shared_ptr<LoadingScene>& loadingScene() const { return _loadingScene; }
    // Null where the picture is not built.
    std::shared_ptr<rt::Image> picture(int mapId) const;
    bool hasLevelNodes(int mapId) const;
    int currentMapId() const { return _currentMapId; }
    double totalLength() const { return _totalLength; }
    double velocity() const { return _velocity; }
    const std::optional<rt::Point>& firstTouch() const { return _firstTouch; }
    const std::set<int>& loadingMapIds() const { return _loadingMapIds; }
    bool isLoading() const { return _isLoading; }
    bool didUnloadAll() const { return _didUnloadAll; }
    bool isEnablingLevelNode() const { return _isEnablingLevelNode; }
    const std::shared_ptr<UIButton>& facebookButton() const { return _facebookButton; }
    const std::shared_ptr<UIButton>& twitterButton() const { return _twitterButton; }
    const std::shared_ptr<UIText>& comingSoonText() const { return _comingSoonText; }
    // The scale of the main layer: a picture fills the screen height.
    double mapScale() const;

  protected:
    void updateFrame(double passedTime) override;
    void onDispose() override;

  private:
    bool inWindow(int mapId) const;
    void placeStartView();
    void clampPosition();
    void currentMapCheck();
    void scrollStep();
    void preloadNewMapsIfAny();
    void requestImage(int mapId);
    void pollLoading();
    void finishLoad();
    void loadNewMaps();
    void dropMap(int mapId);
    void buildComingSoonPage(double left, const rt::Image& picture);
    // Level nodes and profile pictures of an episode map.
    void buildLevelNodes(int mapId);
    void firstLoadWork();
    void onTouch(rt::Event& event);
    void onTriggered(rt::Event& event);
    void startSpecialDialogDelay();
    void openSpecialDialog(SpecialDialog dialog);

    MapStrip _strip;
    int _startLevel = 1;
    int _currentMapId = 1;
    double _totalLength = 0;
    double _velocity = 0;
    std::optional<rt::Point> _firstTouch;
    std::set<int> _loadingMapIds;
    // Requested this screen, and those whose request ended without an image (they count as arrived).
    std::vector<int> _requestCounts;
    std::set<int> _failedMapIds;
    bool _isLoading = false;
    bool _firstTimeLoaded = false;
    bool _didUnloadAll = false;
    bool _isEnablingLevelNode = false;
    bool _listening = false;

    std::vector<std::shared_ptr<rt::Image>> _maps;
    std::vector<std::optional<std::vector<std::shared_ptr<rt::DisplayObject>>>> _levelNodeses;
    std::shared_ptr<rt::Sprite> _mainLayer = std::make_shared<rt::Sprite>();
    std::shared_ptr<rt::Sprite> _mapLayer = std::make_shared<rt::Sprite>();
    std::shared_ptr<rt::Sprite> _levelNodeLayer = std::make_shared<rt::Sprite>();
    std::shared_ptr<rt::Sprite> _profilePictureLayer = std::make_shared<rt::Sprite>();
    std::shared_ptr<LoadingScene> _loadingScene;
    std::shared_ptr<rt::TextureAtlas> _atlas;
    std::shared_ptr<UIText> _comingSoonText;
    std::shared_ptr<UIButton> _facebookButton;
    std::shared_ptr<UIButton> _twitterButton;

    std::optional<SpecialDialog> _specialDialog;
    std::shared_ptr<DataTimer> _specialDialogTimer;
    rt::LifeToken _alive;
};

}  // namespace bm
