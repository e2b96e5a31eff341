#pragma once

#include <array>
#include <map>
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

class LevelNode;
class LoadingScene;
class MapProfilePicture;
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
    static constexpr double profilePictureScale = 0.6;
    // The arrival burst of the walk plays behind the nodes.
    static constexpr bool unlockNewStageNodeAnimationIsBehind = true;
    // Profile pictures sit this share of the locked node's size beside and below the node.
    static constexpr double pictureOffsetShare = 0.4;
    static constexpr double walkSeconds = 2;
    static constexpr double walkDialogDelayMs = 1000;
    // The new node's pulse after the walk: the scale reached and the frames it takes, in order; after the
    // second the node turns current.
    struct Pulse {
        double scale;
        int frames;
    };
    static constexpr std::array<Pulse, 5> newLevelPulses{{{0.89, 3}, {1.1, 3}, {0.97, 3}, {1.02, 3}, {1, 4}}};
    static constexpr int pulsesBeforeCurrent = 2;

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

    // The next playable level: the reached level + 1 (181 once every level is won).
    int unlockedStage() const { return _unlockedStage; }
    // The level the first view is centred on.
    int currentLevel() const { return _currentLevel; }
    int episode() const { return _strip.mapOfLevel(_currentLevel); }
    bool firstLoadingFinished() const { return _firstTimeLoaded; }
    std::optional<SpecialDialog> needSpecialDialog() const { return _needSpecialDialog; }
    // Null until made, and on a map with every level won.
    const std::shared_ptr<MapProfilePicture>& playerMapProfilePicture() const {
        return _playerMapProfilePicture;
    }
    // Friends' and rivals' pictures by level.
    const std::map<int, std::shared_ptr<MapProfilePicture>>& friendProfilePictures() const {
        return _friendProfilePictures;
    }
    // The built node of a level; null where its map is not built.
    std::shared_ptr<LevelNode> levelNode(int level) const;
    bool isWalking() const { return _walking; }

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
    void dropParkedNodes();
    void buildComingSoonPage(double left, const rt::Image& picture);
    // Level nodes and profile pictures of an episode map.
    void buildLevelNodes(int mapId);
    // A node's table place in the main layer.
    rt::Point nodePlace(int level) const;
    // Beside and below a node's place, where a profile picture stands.
    rt::Point picturePlace(int level, double side) const;
    void placeFriendPicture(int level, rt::Point place);
    void firstLoadWork();
    void startWalk();
    void arriveAtNewLevel();
    void pulseNewLevel(const std::shared_ptr<LevelNode>& node);
    void finishWalk();
    void onLevelNodeTap(const LevelNode& node);
    void onTouch(rt::Event& event);
    void onTriggered(rt::Event& event);
    void startSpecialDialogDelay();
    void openSpecialDialog(SpecialDialog dialog);

    MapStrip _strip;
    int _unlockedStage = 1;
    int _currentLevel = 1;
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
    std::vector<std::optional<std::vector<std::shared_ptr<LevelNode>>>> _levelNodeses;
    // Nodes of maps dropped while a finger is down, hidden until it lifts: a finger that went down on one
    // would otherwise lose its end with it, and the map would glide on for ever.
    std::vector<std::shared_ptr<LevelNode>> _parkedNodes;
    std::shared_ptr<rt::Sprite> _mainLayer = std::make_shared<rt::Sprite>();
    std::shared_ptr<rt::Sprite> _mapLayer = std::make_shared<rt::Sprite>();
    std::shared_ptr<rt::Sprite> _levelNodeLayer = std::make_shared<rt::Sprite>();
    std::shared_ptr<rt::Sprite> _profilePictureLayer = std::make_shared<rt::Sprite>();
    std::shared_ptr<LoadingScene> _loadingScene;
    std::shared_ptr<rt::TextureAtlas> _atlas;
    std::shared_ptr<UIText> _comingSoonText;
    std::shared_ptr<UIButton> _facebookButton;
    std::shared_ptr<UIButton> _twitterButton;

    std::shared_ptr<MapProfilePicture> _playerMapProfilePicture;
    std::map<int, std::shared_ptr<MapProfilePicture>> _friendProfilePictures;
    // Size of "level-node-locked", which sets the pictures' offsets.
    double _nodeWidth = 0;
    double _nodeHeight = 0;

    bool _walking = false;
    // This screen raised the sync screen for the walk and has not removed it yet.
    bool _raisedSyncScreen = false;
    std::shared_ptr<DataTimer> _walkDialogTimer;

    std::optional<SpecialDialog> _needSpecialDialog;
    std::shared_ptr<DataTimer> _specialDialogTimer;
    rt::LifeToken _alive;
};

}  // namespace bm
