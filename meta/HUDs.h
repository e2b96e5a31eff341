#pragma once

#include <memory>

#include "runtime/display/TextureAtlas.h"
#include "shell/BaseScene.h"
#include "shell/LevelHud.h"

namespace bm {

// The overlay above scenes and dialogs: energy and gold tabs, the option button with its panel, the inbox,
// information and free-gold buttons. It keeps which elements its layout state shows and whether the option
// panel is open; the director moves it between states.
class HUDs : public BaseScene, public LevelHud {
  public:
    // Which elements are in view; 4 is not used.
    enum class LayoutState {
        HideEverything = 0,
        ShowEverything = 1,
        GoldTabOnly = 2,
        OptionButtonOnly = 3,
        InfoButtonOnly = 5,
    };

    explicit HUDs(std::shared_ptr<rt::TextureAtlas> atlas);

    void playHideEverything() override;
    void playEnterLobbyTransition();
    void playShowEverything();
    void playShowGoldTabOnlyTransition();
    void playShowOnlyOptionButtonTransition();
    void playShowOnlyInfoButton();
    // Stops the slides and puts every element where the current state places it.
    void resetHUDPositions();
    void setInGamePlay(bool value) override { _inGamePlay = value; }
    // Opens or closes the option panel.
    void handleBackButton();
    void updateSize() override;

    LayoutState layoutState() const { return _layoutState; }
    bool inGamePlay() const { return _inGamePlay; }
    bool optionPanelOpen() const { return _optionPanelOpen; }
    const std::shared_ptr<rt::TextureAtlas>& atlas() const { return _atlas; }

  private:
    void enter(LayoutState state, bool closesOptionPanel);

    std::shared_ptr<rt::TextureAtlas> _atlas;
    LayoutState _layoutState = LayoutState::HideEverything;
    bool _inGamePlay = false;
    bool _optionPanelOpen = false;
};

}  // namespace bm
