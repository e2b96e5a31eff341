/*
 * Builds a panel of two mute toggles and an exit button over a background and carries out their
 * taps. One listener on the panel receives the children's triggers and tells them apart by the
 * event's target. Mute settings are changed through the SoundManager, and leaving the game goes
 * through the AppDirector.
 */
#include "meta/OptionTab.h"

#include "director/AppDirector.h"
#include "runtime/core/Log.h"
#include "shell/SoundManager.h"

namespace bm {

namespace {

// A missing atlas or picture is logged and gives null.
std::shared_ptr<rt::Texture> picture(const std::shared_ptr<rt::TextureAtlas>& atlas, const char* name) {
    auto texture = atlas ? atlas->getTexture(name) : nullptr;
    if (!texture) rt::log().error("Option panel: no picture \"{}\" in atlas \"huds\"", name);
    return texture;
}

void playEffect(const char* name) {
    if (SoundManager* sound = SoundManager::singleton()) sound->playSFX(name);
}

}  // namespace

OptionTab::OptionTab(const std::shared_ptr<rt::TextureAtlas>& atlas)
    : _background(std::make_shared<rt::Image>(picture(atlas, "option-tab-bg-short"))) {
    const auto slash = picture(atlas, "button-option-slash");
    _sfxButton = std::make_shared<SFXButton>(picture(atlas, "button-sfx"), slash);
    _bgmButton = std::make_shared<BGMButton>(picture(atlas, "button-bgm"), slash);
    _exitButton = std::make_shared<UIButton>(picture(atlas, "button-exit"));
    _exitButton->alignAllToCenter();
    // Added first, so that the buttons are drawn on top of it.
    addChild(_background);
    addChild(_sfxButton);
    addChild(_bgmButton);
    addChild(_exitButton);
    gotoState(shortLayout);
    addEventListener(rt::Event::TRIGGERED, [this](rt::Event& event) { onTriggered(event); });
}

void OptionTab::gotoState(int layout) {
    if (layout != shortLayout) {
        rt::log().error("Option panel: no layout {}; it keeps its layout", layout);
        return;
    }
    const double width = _background->width();
    _background->setX(0);
    // Lifts the background by half its height, so that y 0, where the buttons are placed, is its
    // vertical middle.
    _background->setY(-_background->height() / 2);
    const struct {
        UIButton* button;
        double xRatio;
    } row[] = {{_sfxButton.get(), sfxXRatio}, {_bgmButton.get(), bgmXRatio}, {_exitButton.get(), exitXRatio}};
    for (const auto& [button, xRatio] : row) {
        button->setX(width * xRatio);
        button->setY(0);
    }
}

void OptionTab::onTriggered(rt::Event& event) {
    const auto* target = event.target();
    SoundManager* sound = SoundManager::singleton();
    // The toggles have already flipped: their state is the setting asked for.
    if (target == _sfxButton.get()) {
        // Without a sound manager the toggle keeps its new state, but no setting changes.
        if (!sound) return;
        if (_sfxButton->toggleState() == 0) {
            // Unmuted first, so that the confirming sound can be heard.
            sound->unmuteSFX();
            sound->playSFX("select");
        } else {
            sound->muteSFX();
        }
    } else if (target == _bgmButton.get()) {
        if (!sound) return;
        if (_bgmButton->toggleState() == 0)
            sound->unmuteBGM();
        else
            sound->muteBGM();
    } else if (target == _exitButton.get()) {
        playEffect("exit");
        if (AppDirector* director = AppDirector::singleton()) director->exitGame();
    }
}

}  // namespace bm
