#pragma once

#include <memory>
#include <optional>
#include <string>

namespace bm {

class BaseScene;
class LevelHud;

// What a level asks of the director that runs it. The director sits above the level, so it implements this
// and installs itself; the level reaches up only through this interface. None is installed while no
// director runs (level tests without one), and then the level asks nothing.
class LevelDirector {
  public:
    static LevelDirector* shared() { return _installed; }
    // The director's; null uninstalls. The instance must stay alive while installed.
    static void install(LevelDirector* director) { _installed = director; }

    // The level file's name from the level tables; none (logged) without a valid entry.
    virtual std::optional<std::string> levelFileName(int level) const = 0;
    virtual const std::shared_ptr<BaseScene>& currentScene() const = 0;
    virtual LevelHud* levelHud() const = 0;
    virtual void removeLoadingSceneIfAny() = 0;
    virtual void gotoLobbyScene() = 0;
    virtual void loseGame(int level, int levelType, int unusedA, int unusedB, std::string progressText) = 0;
    virtual void playShowOnlyOptionButtonTransition() = 0;
    virtual void wonGame(int level, int levelType, int score) = 0;
    // The extra-moves offer: the "Syncing..." screen over a purchase, the gold shop over the offer and the
    // failure form of the purchase-result dialog.
    virtual void showSyncSceneWithAlpha(double alpha) = 0;
    virtual void removeSyncScene() = 0;
    virtual void showGoldShopDialog() = 0;
    virtual void handleFailPurchaseMove() = 0;
    // The hammer control with an empty stock: the pack of that item.
    virtual void showBuyItemDialog(int itemId) = 0;

  protected:
    ~LevelDirector() = default;

  private:
    static inline LevelDirector* _installed = nullptr;
};

}  // namespace bm
