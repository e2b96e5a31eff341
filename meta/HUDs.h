#pragma once

#include <array>
#include <memory>

#include "meta/EnergyTab.h"
#include "meta/GoldTab.h"
#include "meta/InboxButton.h"
#include "meta/OptionButton.h"
#include "meta/OptionTab.h"
#include "runtime/anim/Tween.h"
#include "runtime/display/Event.h"
#include "runtime/display/Point.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/TextureAtlas.h"
#include "shell/BaseScene.h"
#include "shell/LevelHud.h"
#include "shell/UIButton.h"

namespace bm {

// The overlay above scenes and dialogs for the whole run: energy and gold tabs at the top left, the option
// button with its panel at the bottom left, the inbox and free-gold buttons at the top right, the info
// button at the bottom right. A layout state says which are on screen; the others wait beyond the left or
// right edge, and a change of state slides every control to its new place.
class HUDs : public BaseScene, public LevelHud {
  public:
    // Which controls are in view; 4 is not used.
    enum class LayoutState {
        HideEverything = 0,
        ShowEverything = 1,
        GoldTabOnly = 2,
        OptionButtonOnly = 3,
        InfoButtonOnly = 5,
    };

    // The controls a transition slides, in the order of the duration table.
    enum class Control { GoldTab, Inbox, FreeGold, EnergyTab, OptionGroup, Info };
    static constexpr std::size_t controlCount = 6;

    static constexpr double panelSeconds = 0.25;
    static constexpr double marginWidthRatio = 0.0208;
    static constexpr double marginHeightRatio = 0.037;

    explicit HUDs(std::shared_ptr<rt::TextureAtlas> atlas);

    void playHideEverything() override;
    void playEnterLobbyTransition();
    void playShowEverything() { playEnterLobbyTransition(); }
    void playShowGoldTabOnlyTransition() override;
    void playShowOnlyOptionButtonTransition();
    void playShowOnlyInfoButton();
    // Stops the slides, recomputes the scale and puts every control at its place for the current state.
    void resetHUDPositions();
    // Stops the slides (not the panel's open or close) and shows free gold exactly while connected.
    void clearTweens();
    void updateSize() override { resetHUDPositions(); }
    void setInGamePlay(bool value) override { _isInGamePlay = value; }
    // The back key: flips the option button, opens or closes the panel, plays "select".
    void handleBackButton();
    // Opens the panel when the option button's state is 1, else closes it.
    void toggleOptionTab();
    // The top edge of the bottom-left option row, above which a portrait level lays out its board.
    double bottomCeil() const override;

    LayoutState state() const { return _state; }
    bool isInGamePlay() const { return _isInGamePlay; }
    bool optionPanelOpen() const { return _optionButton->toggleState() == 1; }
    double hudScale() const { return _hudScale; }
    // Where a control goes in a state, in stage units (the option group by the option button's centre, the
    // gold tab and info button by their top-left corners, the others by their centres).
    rt::Point placeOf(Control control, LayoutState state) const;
    const rt::DisplayObject& control(Control which) const { return *node(which); }
    // The control's slide while it runs, else null.
    std::shared_ptr<rt::Tween> slide(Control which) const;
    // The option panel's open or close while it runs, else null.
    std::shared_ptr<rt::Tween> panelTween() const;

    const std::shared_ptr<EnergyTab>& energyTab() const { return _energyTab; }
    const std::shared_ptr<GoldTab>& goldTab() const { return _goldTab; }
    const std::shared_ptr<rt::Sprite>& optionElements() const { return _optionElements; }
    const std::shared_ptr<OptionButton>& optionButton() const { return _optionButton; }
    const std::shared_ptr<OptionTab>& optionTab() const { return _optionTab; }
    const std::shared_ptr<InboxButton>& inboxButton() const { return _inboxButton; }
    const std::shared_ptr<UIButton>& infoButton() const { return _infoButton; }
    const std::shared_ptr<UIButton>& freeGoldButton() const { return _freeGoldButton; }
    const std::shared_ptr<rt::TextureAtlas>& atlas() const { return _atlas; }

  protected:
    void updateFrame(double passedTime) override;

  private:
    struct Transition {
        LayoutState state;
        std::array<double, controlCount> seconds;  // by Control
        bool closesPanel;
    };

    void play(const Transition& transition);
    void closeOptionPanel(double seconds);
    void tweenPanelScale(double scale, double seconds);
    void onTriggered(rt::Event& event);
    std::shared_ptr<rt::DisplayObject> node(Control which) const;
    double computeScale() const;

    std::shared_ptr<rt::TextureAtlas> _atlas;
    std::shared_ptr<EnergyTab> _energyTab;
    std::shared_ptr<GoldTab> _goldTab;
    std::shared_ptr<rt::Sprite> _optionElements = std::make_shared<rt::Sprite>();
    std::shared_ptr<OptionButton> _optionButton;
    std::shared_ptr<OptionTab> _optionTab;
    std::shared_ptr<InboxButton> _inboxButton;
    std::shared_ptr<UIButton> _infoButton;
    std::shared_ptr<UIButton> _freeGoldButton;
    std::array<std::weak_ptr<rt::Tween>, controlCount> _slides;
    std::weak_ptr<rt::Tween> _panelTween;
    LayoutState _state = LayoutState::HideEverything;
    bool _isInGamePlay = false;
    double _originalOptionTabHeight = 0;
    double _hudScale = 1;
};

}  // namespace bm
