#include "meta/HUDs.h"

#include "shell/SoundManager.h"
#include "shell/UIButton.h"

namespace bm {

namespace {

void playEffect(const char* name) {
    if (SoundManager* sound = SoundManager::singleton()) sound->playSFX(name);
}

}  // namespace

HUDs::HUDs(std::shared_ptr<rt::TextureAtlas> atlas) : _atlas(std::move(atlas)) {
    // Before any of the HUD's buttons can be pressed; once per run, held by the buttons' own class.
    if (!UIButton::filterWhite()) UIButton::initilizeTextures();
}

void HUDs::enter(LayoutState state, bool closesOptionPanel) {
    _layoutState = state;
    if (closesOptionPanel) _optionPanelOpen = false;
}

void HUDs::playHideEverything() {
    enter(LayoutState::HideEverything, true);
}

void HUDs::playEnterLobbyTransition() {
    enter(LayoutState::ShowEverything, false);
}

void HUDs::playShowEverything() {
    playEnterLobbyTransition();
}

void HUDs::playShowGoldTabOnlyTransition() {
    enter(LayoutState::GoldTabOnly, true);
}

void HUDs::playShowOnlyOptionButtonTransition() {
    enter(LayoutState::OptionButtonOnly, false);
}

void HUDs::playShowOnlyInfoButton() {
    enter(LayoutState::InfoButtonOnly, true);
}

void HUDs::resetHUDPositions() {}

void HUDs::handleBackButton() {
    _optionPanelOpen = !_optionPanelOpen;
    playEffect("option-tab");
    playEffect("select");
}

void HUDs::updateSize() {
    resetHUDPositions();
}

}  // namespace bm
