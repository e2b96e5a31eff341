#pragma once

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "level/LevelDirector.h"
#include "player/FacebookUIListener.h"
#include "player/ResultCode.h"
#include "runtime/assets/AssetManager.h"
#include "runtime/assets/AssetManagerOptions.h"
#include "runtime/core/LifeToken.h"
#include "runtime/core/ListenerList.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/display/Image.h"
#include "runtime/display/Quad.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Texture.h"
#include "runtime/display/TextureAtlas.h"
#include "shell/GameAssets.h"

namespace bm {

class AppEntry;
class BaseScene;
class HUDs;
class LevelHud;
class LoadingScene;
class Resizable;
class UIButton;
class UIDialog;
class PurchaseFeedbackDialog;

// The director: starts the display, loads every asset in two passes behind the loading screen and is the
// one way to reach textures, atlases, images and JSON tables. From the end of loading it owns the layer
// stack under its root, the one current scene, the HUD, the loading and sync screens and the login watch.
//
// Under the root, bottom to top: the loading screen (when shown), an empty layer, the scene layer, the
// dimming-cover layer, the dialog layer, the HUD and the sync screen (when shown).
class AppDirector final : public LevelDirector {
  public:
    struct Options {
        // Holds the "g3/" tree; empty: the application directory.
        std::filesystem::path appDir;
        // For the one asset manager; its root is replaced by appDir.
        rt::AssetManagerOptions assetOptions;
        // Whether a started login has finished; empty: the player's loggedInSuccess.
        std::function<bool()> loginFinished;
    };
    static constexpr double loginTimeoutSeconds = 60;
    static constexpr double sendEnergyDialogGapSeconds = 86400;
    static constexpr const char* sendEnergyCookie = "lastTimePopSendEnergyDialog";
    static constexpr double syncSceneAlpha = 0.0001;
    struct Resolution {
        std::string suffix;
        double ratio = 1;
    };

    static AppDirector& initSharedInstance(AppEntry& entry);
    static AppDirector& initSharedInstance(AppEntry& entry, Options options);
    // nullptr before start-up step two.
    static AppDirector* singleton() { return _sharedInstance.get(); }
    // At the end of the run, while the application still exists: drops the director, its assets and its
    // display root (the sound manager's lookup then finds nothing).
    static void shutdown();

    // From the longer stage side in device pixels.
    static Resolution resolutionFor(double width, double height);
    // "level-" + L + "-v" + four digits + ".lvl" from "level-versions"; none (logged) without a valid entry.
    std::optional<std::string> levelFileName(int level) const override;

    ~AppDirector();
    AppDirector(const AppDirector&) = delete;
    AppDirector& operator=(const AppDirector&) = delete;

    // The game-asset service; forwarders under the names the game uses. Each answers empty when the asset
    // is not loaded.
    GameAssets& gameAssets() const { return *_gameAssets; }
    std::shared_ptr<rt::TextureAtlas> getTextureAtlas(const std::string& name) const;
    std::shared_ptr<rt::Texture> getTextureFromTextureAtlas(const std::string& atlas,
                                                            const std::string& name) const;
    std::shared_ptr<rt::Image> newImageFromTextureAtlas(const std::string& atlas,
                                                        const std::string& name) const;
    std::shared_ptr<UIButton> newUIButtonFromTextureAtlas(const std::string& atlas,
                                                          const std::string& name) const;
    std::shared_ptr<rt::Image> newImage(const std::string& name) const;
    bool isImageLoaded(const std::string& name) const;
    void loadImage(const std::string& path, const std::string& name,
                   std::function<void(double)> onProgress = {});
    void unloadImage(const std::string& name);
    void loadLevel(const std::string& file, const std::string& name, std::function<void(double)> onProgress);
    std::shared_ptr<const nlohmann::json> getJsonObject(const std::string& name) const;
    std::shared_ptr<rt::DisplayObject> newFacebookProfilePicture(const std::string& uid) const;

    // Scenes. The current scene switches at once, and the replaced one is taken out of the tree and disposed
    // at once, so nothing of it (listeners, timers, tweens) acts again: checkSpecialDialogNeed right after
    // gotoLobbyScene reads the new scene, and a replaced level's energy listeners are never told. A scene
    // replaced from its own handler stays alive (the event dispatch holds it) but is disposed when the call
    // returns: such a handler uses nothing of its scene after the call.
    void gotoLobbyScene() override;
    void goToGamePlayLevel(int level);
    // In a level: the level's exit; on the map: back to the start menu; on the start menu: nothing.
    void exitGame();
    // On the map: marks the send-energy offer or the lucky wheel for after its first loading.
    void checkSpecialDialogNeed();

    // The login watch: shows the sync screen and waits up to 60 s for the player to finish the login.
    void loginFacebook();
    // Only while a login runs.
    void cancelLoginFacebook();
    void handleInternetError() {}

    void showLoadingSceneWithText(const std::string& text);
    void removeLoadingSceneIfAny() override;
    void showSyncScene() { showSyncSceneWithAlpha(syncSceneAlpha); }
    void showSyncSceneWithAlpha(double alpha) override;
    void removeSyncScene() override;

    // Lays the root out for the current stage size, then the HUD, dialog, loading screen and scene.
    void updateSize();
    // What updateSize relays out after the root, in its order.
    std::vector<Resizable*> resizeTargets() const;
    // Keeps the orientation the device has now, for the rest of the run.
    void lockOrientation();

    // The device keys. False: nothing handled the back key (the application then exits).
    bool handleBackButton();
    void handleMenuButton();
    void playShowOnlyOptionButtonTransition() override;

    // The dialogs. At most one is in front and one parked above the screen; a dimming cover lies between
    // the scene and them. Each opener dismisses, parks or keeps a dialog already open.
    static constexpr double dialogSlideSeconds = 0.25;
    static constexpr double dialogSlideWithPackageSeconds = 0.4;
    static constexpr double dialogInstantSeconds = 0.01;
    static constexpr double resultDialogDelaySeconds = 0.4;
    static constexpr double coverAlpha = 0.82;
    // Share of a dialog's height by which it sits beyond the screen's edge when hidden.
    static constexpr double hiddenDialogShare = 0.6;

    void showSelectLevelDialog(int level);
    void showInfoDialog();
    // Parks the dialog in front; when that is the gold shop itself, it closes and nothing opens.
    void showGoldShopDialog() override;
    // Kept: called only with no dialog open.
    void showEnergyDialog();
    void showBuyItemDialog(int itemId) override;
    void showLuckyWheelDialog();
    void showSendEnergiesDialog();
    void showRequestEnergyDialog();
    void showInviteFriendsDialog();
    void showInboxDialog();
    // From the level scene when it ends; the level type is not used.
    void wonGame(int level, int levelType, int score) override;
    void loseGame(int level, int levelType, int unusedA, int unusedB, std::string progressText) override;

    // The purchase flows: a package or a refill marked here starts once the current dialog has slid out.
    void gonnaBuyGoldPackage(int package);
    void gonnaRefillEnergies();
    void onPurchaseGoldFeedback(int gold, ResultCode code);
    void refilledEnergyFeedback(int energy, ResultCode code);
    void onPurchaseItemFeedback(int itemId, int amount, ResultCode code);
    void handleFailPurchaseMove() override;
    void closePurchaseGoldFeedbackDialog();
    // The one receiver of the next Facebook request dialog's result; a later call replaces it. Held
    // weakly: a screen gone before the result arrives is simply not told.
    void setFacebookUIListener(std::weak_ptr<FacebookUIListener> listener) {
        _facebookUIListener = std::move(listener);
    }
    // Hands the result to the listener and forgets it; with none, the result is dropped.
    void onFacebookUICallback(const FacebookUIResult& result);
    // The won and lost dialogs slide out, then an advert may show, then the level is left.
    void closeWonGameDialog();
    void closeLoseGameDialog();
    void removeBaseSceneCoverIfAny();

    // Null when none.
    const std::shared_ptr<UIDialog>& currentDialog() const { return _currentDialog.dialog; }
    const std::shared_ptr<UIDialog>& stackedDialog() const { return _stackedDialog.dialog; }
    const std::shared_ptr<rt::Quad>& baseSceneCover() const { return _baseSceneCover; }
    int goldPackageId() const { return _goldPackageId; }
    bool isGonnaRefillEnergies() const { return _isGonnaRefillEnergies; }
    bool needGoldToRefillEnergies() const { return _needGoldToRefillEnergies; }
    int needGoldToBuyItemId() const { return _needGoldToBuyItemId; }

    rt::AssetManager* assets() const { return _gameAssets->assets(); }
    const std::filesystem::path& appDir() const { return _appDir; }
    const std::shared_ptr<rt::Sprite>& stageRoot() const { return _stageRoot; }
    const std::string& resolutionType() const { return _gameAssets->resolutionType(); }
    const std::map<std::string, std::string>& textureAtlasVersions() const {
        return _gameAssets->textureAtlasVersions();
    }
    bool fetchedLoader() const { return _fetchedLoader; }
    bool fetchedTextures() const { return _fetchedTextures; }
    bool loadingFinished() const { return _loadingFinished; }
    // Null when not shown.
    const std::shared_ptr<LoadingScene>& loadingScene() const { return _loadingScene; }
    const std::shared_ptr<LoadingScene>& syncScene() const { return _syncScene; }
    // Null until the end of loading.
    const std::shared_ptr<HUDs>& huds() const { return _huds; }
    // The HUD as the level sees it; null until the end of loading.
    LevelHud* levelHud() const override;
    const std::shared_ptr<BaseScene>& currentScene() const override { return _currentScene; }
    bool firstCheckedFb() const { return _firstCheckedFb; }
    bool loggingFacebook() const { return _loggingFacebook; }
    // Epoch seconds at which the running login began; -1 when none runs.
    double logginEpoch() const { return _logginEpoch; }
    // Created at the end of loading, null before; children of the root in this order, never replaced.
    const std::shared_ptr<rt::Sprite>& loadingSceneLayer() const { return _loadingSceneLayer; }
    const std::shared_ptr<rt::Sprite>& baseSceneLayer() const { return _baseSceneLayer; }
    const std::shared_ptr<rt::Sprite>& baseSceneCoverLayer() const { return _baseSceneCoverLayer; }
    const std::shared_ptr<rt::Sprite>& dialogLayer() const { return _dialogLayer; }

  private:
    AppDirector(AppEntry& entry, Options options);

    void onRootCreated();
    void initializeLoader();
    void initializeTextures();
    void onTexturesProgress(double ratio);
    void finishLoading();
    // The per-frame handler: the cached-session check and the login watch.
    void update();
    void finishLogin();
    // Takes the current scene out of the tree and disposes it, then makes the next one: the new scene's
    // constructor never runs while the old one is still current. See the scene switches above.
    void replaceScene(const std::function<std::shared_ptr<BaseScene>()>& make);
    void freeCurrentScene();
    // Puts `scene` into the scene layer at (0, 0) as the current scene.
    void placeScene(std::shared_ptr<BaseScene> scene);
    // A new map in place of the current scene; a level first drops its backgrounds.
    void showLobby();
    template <class Scene>
    Scene* currentSceneAs() const {
        return dynamic_cast<Scene*>(_currentScene.get());
    }
    void registerWithPlatform(bool registered);

    // A dialog with the closed callback the director set on it.
    struct ShownDialog {
        std::shared_ptr<UIDialog> dialog;
        std::function<void()> closed;
        explicit operator bool() const { return dialog != nullptr; }
    };
    struct DialogOpening {
        std::shared_ptr<UIDialog> dialog;
        // The director's close operation; the opener hands it to the dialog's own setter.
        std::function<void()> closed;
        void (HUDs::*hud)();
        bool cover = true;
        double delay = 0;
    };
    using DialogClose = void (AppDirector::*)();
    using HudTransition = void (HUDs::*)();
    template <class D>
    struct DialogOptions {
        // The dimming cover over the scene.
        bool cover = true;
        // Seconds before the slide in starts.
        double delay = 0;
        // Runs on the new dialog, its close set, before it is shown.
        std::function<void(D&)> prepare;
    };

    bool hasCurrentDialog() const { return static_cast<bool>(_currentDialog); }
    // The back key: the pending purchase marks go, then a plain dismissal.
    void dismissCurrentDialogPlainly();
    // Before a level starts: a level-start dialog slides its leaderboard back, then the dialog goes.
    void dismissDialogForLevelStart();
    // A finished login: every dialog is removed and freed at once, the dimming cover fades away.
    void dropDialogForLogin();
    void resizeCurrentDialog();
    void resizeDialogCover();

    // Every opener's ritual after its own first steps: makes the dialog from `args`, gives it the director's
    // close operation `close` (acting only while it is in front), prepares and shows it, then moves the HUD.
    template <class D, class... Args>
    std::shared_ptr<D> open(DialogClose close, HudTransition hud, DialogOptions<D> options, Args&&... args);
    // The won and lost dialogs' options.
    template <class D>
    DialogOptions<D> resultDialogOptions();
    // The dialog's "not enough gold" opens the gold shop while the dialog is in front.
    template <class D>
    void offerGoldShop(D& dialog);
    void openDialog(DialogOpening opening);
    // What an opener that dismisses does first: a parked dialog is dropped and freed, the one in front goes.
    void dismissForOpener();
    void dropStackedDialog();
    // Wraps a close operation so that it acts only while the director lives and `dialog` is in front.
    std::function<void()> closerFor(const std::shared_ptr<UIDialog>& dialog, void (AppDirector::*close)());
    void updateDialogSize();
    void updateDialogPosition();
    // The slide's end point of the current dialog.
    double dialogRestX() const;
    double dialogRestY() const;
    double hiddenBelowY(const UIDialog& dialog) const;
    // Tweens the dialog's y in the dialog slide's easing; `done` runs only while director and dialog live.
    void slideDialog(const std::shared_ptr<UIDialog>& dialog, double toY, double seconds, double delay,
                     void (AppDirector::*done)(const std::shared_ptr<UIDialog>&));
    void createBaseSceneCover();
    void onCoverTouched(rt::Event& event);
    void stackCurrentDialog();
    void dismissCurrentDialog(bool keepHud = false, bool instant = false);
    void removeGarbageDialog(const std::shared_ptr<UIDialog>& dialog);
    void leaveFinishedLevel(const UIDialog& dialog);
    void onDialogSlidIn(const std::shared_ptr<UIDialog>& dialog);
    void clearPurchaseMarks();
    void showPurchaseFeedback(std::function<void(PurchaseFeedbackDialog&)> form, void (AppDirector::*close)(),
                              void (HUDs::*hud)());
    void closeSelectLevelDialog() { dismissCurrentDialog(); }
    void closeInfoDialog();
    void closeGoldShopDialog() { dismissCurrentDialog(); }
    void closeEnergyDialog();
    void closeBuyItemDialog();
    void closeLuckyWheelDialog() { dismissCurrentDialog(); }
    void closeSelectableDialog() { dismissCurrentDialog(); }
    void closeInboxDialog() { dismissCurrentDialog(); }
    void closeRefillEnergyFeedbackDialog() { dismissCurrentDialog(); }
    void closePurchaseItemFeedbackDialog();
    void closeFinishedLevelDialog();
    void checkInterstitial(const std::shared_ptr<UIDialog>& dialog);
    void doneShowingInterstitial(const std::weak_ptr<UIDialog>& dialog);

    static std::unique_ptr<AppDirector> _sharedInstance;

    AppEntry& _entry;
    Options _options;
    // Empty until loading starts.
    std::unique_ptr<GameAssets> _gameAssets = std::make_unique<GameAssets>();
    // The service's, once loading starts.
    rt::AssetManager* _assets = nullptr;
    std::filesystem::path _appDir;
    std::shared_ptr<rt::Sprite> _stageRoot;
    bool _fetchedLoader = false;
    bool _fetchedTextures = false;
    bool _loadingFinished = false;
    std::shared_ptr<LoadingScene> _loadingScene;
    std::shared_ptr<LoadingScene> _syncScene;
    std::shared_ptr<HUDs> _huds;
    std::shared_ptr<BaseScene> _currentScene;
    bool _firstCheckedFb = false;
    bool _loggingFacebook = false;
    double _logginEpoch = -1;
    std::shared_ptr<rt::Sprite> _loadingSceneLayer;
    std::shared_ptr<rt::Sprite> _baseSceneLayer;
    std::shared_ptr<rt::Sprite> _baseSceneCoverLayer;
    std::shared_ptr<rt::Sprite> _dialogLayer;
    std::optional<rt::ListenerId> _resizeListener;
    ShownDialog _currentDialog;
    ShownDialog _stackedDialog;
    std::shared_ptr<rt::Quad> _baseSceneCover;
    int _goldPackageId = -1;
    bool _isGonnaRefillEnergies = false;
    bool _needGoldToRefillEnergies = false;
    int _needGoldToBuyItemId = -1;
    std::weak_ptr<FacebookUIListener> _facebookUIListener;
    rt::LifeToken _alive;
};

}  // namespace bm
