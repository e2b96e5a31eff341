#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Settings.h"
#include "shell/ResourceInfo.h"
#include "shell/TextFormat.h"

namespace bm {

// The compiled-in configuration. Constants are fixed at build time; the tables are filled by
// initValues at start-up step one, and clearFileVersions drops the two tables only the loader needs.
class GameConfig {
  public:
    GameConfig() = delete;

    static constexpr int numOfColours = 8;
    static constexpr int originalScreenWidth = 1920;  // design size in design units
    static constexpr int originalScreenHeight = 1080;
    static constexpr int gameId = 3;  // gid of every web-service request, and the digit of the resource root
    static constexpr std::string_view offlinePath = "g3/";
    static_assert(offlinePath.size() == 3 && offlinePath[1] - '0' == gameId);
    static constexpr int maxLevel = 180;
    static constexpr int maxEpisode = 12;
    // Each episode is one map and one in-level background.
    static constexpr int levelsPerEpisode = 15;
    static_assert(maxLevel == maxEpisode * levelsPerEpisode);
    // The episode of a level, from 1.
    static constexpr int episodeOf(int level) { return (level - 1) / levelsPerEpisode + 1; }
    static constexpr int mapConstantLength = 1080;  // full-size pixels the map fits to the screen height
    static constexpr bool mapScrollHorizontal = true;

    // Web-service base address; endpoint names are appended. Empty: the game plays offline.
    static constexpr std::string_view hostUrl = settings::webServiceUrl;
    static_assert(hostUrl.empty() || hostUrl.ends_with('/'), "BM_WEB_SERVICE_URL must end with \"/\"");

    static constexpr std::uint32_t tableBgColour = 0x571787;
    // No checkerboard pair in this game: cells draw their image instead.
    static constexpr std::optional<std::array<std::uint32_t, 2>> tableQuadBgColours = std::nullopt;
    static constexpr int borderWidth = 22;  // full-size pixels
    static constexpr int tablePadding = 0;  // full-size pixels
    static constexpr bool hasDarkBg = true;
    static constexpr double ingameUIHorizontalRatioX = 0.35;
    static constexpr double ingameUIHorizontalRatioY = 0.663537;
    static constexpr double ingameUIHorizontalSizeY = 0.5685185;
    static constexpr double hammerParentHorizontalRatioY = 0.74074;
    static constexpr double ingameUIVerticalRatioY = 0.2;
    static constexpr double tboxAlpha = 0.6;
    // Nothing in the game changes these, so they are constants here too.
    static constexpr double optionPaddingRatio = 1;
    static constexpr std::uint32_t alphaColour = 0x210131;
    static constexpr double dialogSizeRatio = 0.83;
    static constexpr bool needGameNameVoice = true;
    static constexpr bool needShareButton = true;

    // Outside identifiers from the build settings; empty turns the feature off.
    static constexpr std::string_view facebookAppId = settings::facebookAppId;
    static constexpr std::string_view energyObjectId = settings::facebookObjectId;
    static constexpr std::string_view admobAndroidKey = settings::admobUnitId;

    // Values that belong to classes of other parts of the game. They are constants from the start of
    // the run, so each class reads its own struct here instead of receiving them from initValues.

    // Read by SoundManager before it names its music files.
    struct SoundManagerValues {
        std::string_view menuBgmVersion;
        std::string_view ingameBgmVersion;
    };
    static constexpr SoundManagerValues soundManagerValues{"v0005", "v0005"};

    // Read by LobbyScene: version of the "coming soon" map picture (the second loading pass preloads it).
    struct LobbySceneValues {
        std::string_view mapSoonVersion;
    };
    static constexpr LobbySceneValues lobbySceneValues{"v0004"};

    // Read by InfoDialog. Index 0 of each list is a placeholder and never shown; an empty address
    // is none (entry 2 is coming soon and never opened).
    struct InfoDialogValues {
        std::array<std::string_view, 3> moreGameVersions;
        std::array<bool, 3> moreGameComingSoonFlags;
        std::array<std::string_view, 3> moreAndroidUrls;
        std::string_view fanPageUrl;  // this game's store page ("market://details?id=" + package), for Rate
        std::string_view supportUrl;  // the maker's support page, for Support
    };
    static constexpr InfoDialogValues infoDialogValues{{"", "v0001", "v0001"},
                                                       {false, false, true},
                                                       {"", settings::otherGameStorePageUrl, ""},
                                                       settings::storePageUrl,
                                                       settings::supportPageUrl};
    static_assert(infoDialogValues.moreAndroidUrls[0].empty() && infoDialogValues.moreAndroidUrls[2].empty(),
                  "the placeholder and the coming-soon entry open nothing");

    // Read by TutorialDialog, which assigns these in this order; nothing else assigns tutorials.
    struct TutorialAssignment {
        int level;
        int tutorial;
    };
    static constexpr std::array<TutorialAssignment, 8> tutorialAssignments{
        {{1, 1}, {3, 9}, {6, 3}, {9, 4}, {16, 7}, {31, 5}, {46, 6}, {76, 2}}};
    // The tutorial a level shows, if any.
    static std::optional<int> tutorialForLevel(int level);

    // Read by GamePlayScene: collected jewels of a colour-hunt level fly as the "jewels" picture.
    struct GamePlaySceneValues {
        bool useImageForJewelLevel;
    };
    static constexpr GamePlaySceneValues gamePlaySceneValues{true};

    // Read by InboxDialog: share of its height kept below the request list.
    struct InboxDialogValues {
        double elementLayerBottom;
    };
    static constexpr InboxDialogValues inboxDialogValues{0.08};

    // Read by TileObject for the falling motion; starterBounce, endingBounce and scaleDistortBegin
    // keep TileObject's own defaults.
    struct TileObjectValues {
        double accerelation;
        double scaleDistortBack;
        double scaleDistortForward;
        double scaleDistortForwardAcceleration;
        double endingBounceBack;
        bool needBounce;
    };
    static constexpr TileObjectValues tileObjectValues{0.0025, 0.64, 0.32, 0.48, 0.04, false};

    // Fills every table below; calling it again refills them.
    static void initValues();
    // Drops the resource list and the file versions once the second loading pass is complete.
    static void clearFileVersions();

    // Store product identifiers; the index is the gold package 0 to 4.
    static const std::vector<std::string>& googlePlayProducts() { return _googlePlayProducts; }
    // Version tags indexed by episode; index 0 is the empty text and never used.
    static const std::vector<std::string>& mapVersions() { return _mapVersions; }
    static const std::vector<std::string>& ingameBgVersions() { return _ingameBgVersions; }
    // File stem to version tag for the loading passes; absent before initValues and after clearFileVersions.
    static const std::optional<std::map<std::string, std::string, std::less<>>>& fileVersions() {
        return _fileVersions;
    }
    // The resource list in load order; absent before initValues and after clearFileVersions.
    static const std::optional<std::vector<ResourceInfo>>& resources() { return _resources; }
    // Text styles by name.
    static const std::map<std::string, TextFormat, std::less<>>& fontInfos() { return _fontInfos; }
    // File stems of the bitmap fonts.
    static const std::vector<std::string>& bitmapFonts() { return _bitmapFonts; }

  private:
    static std::vector<std::string> _googlePlayProducts;
    static std::vector<std::string> _mapVersions;
    static std::vector<std::string> _ingameBgVersions;
    static std::optional<std::map<std::string, std::string, std::less<>>> _fileVersions;
    static std::optional<std::vector<ResourceInfo>> _resources;
    static std::map<std::string, TextFormat, std::less<>> _fontInfos;
    static std::vector<std::string> _bitmapFonts;
};

}  // namespace bm
