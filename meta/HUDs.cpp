/*
 * Keeps six controls either at their places on screen or just beyond its left or right edge. A
 * transition stores the new state, stops the running slides and tweens each control to the spot
 * placeOf() gives; resetHUDPositions() uses the same spots without animation after recomputing the
 * scale. The option panel runs separately: the option button's toggle state says whether it is
 * open, and a tween of the panel's scale follows. Taps on the HUD's controls meet in one listener,
 * which opens the matching dialog through the director or toggles the panel.
 */
#include "meta/HUDs.h"

#include <algorithm>

#include "director/AppDirector.h"
#include "player/Player.h"
#include "runtime/anim/DisplayProperties.h"
#include "runtime/anim/Juggler.h"
#include "runtime/core/Log.h"
#include "shell/GameConfig.h"
#include "shell/GlobalState.h"
#include "shell/SoundManager.h"
#include "shell/lang/Localizer.h"

namespace bm {

namespace {

using L = HUDs::LayoutState;
using C = HUDs::Control;

// Shares of the screen to which computeScale() fits the energy tab's picture; the resulting scale
// is used for all six controls.
constexpr double landscapeWidthFit = 0.19311145833333;
constexpr double landscapeHeightFit = 0.20003611111111;
constexpr double portraitWidthFit = 0.32037037037037;
constexpr double portraitHeightFit = 0.07459479166667;

// Durations by Control: gold tab, inbox, free gold, energy tab, option group, info.
constexpr std::array<double, HUDs::controlCount> hideSeconds{0.25, 0.30, 0.35, 0.45, 0.50, 0.55};
// In this state the gold tab moves up to the top margin, where the energy tab sits. The energy tab
// leaves in 0.25 s while the gold tab takes 0.55 s to arrive.
constexpr std::array<double, HUDs::controlCount> goldSeconds{0.55, 0.40, 0.45, 0.25, 0.30, 0.35};
constexpr std::array<double, HUDs::controlCount> lobbySeconds{0.4, 0.6, 0.7, 0.5, 0.9, 1.0};

bool shows(L state, C control) {
    switch (state) {
        case L::HideEverything:
            return false;
        case L::ShowEverything:
            return true;
        case L::GoldTabOnly:
            return control == C::GoldTab;
        case L::OptionButtonOnly:
            return control == C::OptionGroup;
        case L::InfoButtonOnly:
            return control == C::Info;
    }
    // Reached by a value without an enumerator, such as 4, which shows nothing.
    return false;
}

std::shared_ptr<rt::Texture> picture(const std::shared_ptr<rt::TextureAtlas>& atlas, const char* name) {
    auto texture = atlas ? atlas->getTexture(name) : nullptr;
    if (!texture) rt::log().error("HUD: no picture \"{}\" in atlas \"huds\"", name);
    return texture;
}

// A button's picture size times `scale`, whatever the scale of its look.
rt::Point pictureSize(const rt::Button& button, double scale = 1) {
    // A missing picture counts as 0 by 0, and computeScale() tests for that before dividing.
    const auto& texture = button.upState();
    return texture ? rt::Point{texture->width() * scale, texture->height() * scale} : rt::Point{0, 0};
}

void playEffect(const char* name) {
    if (SoundManager* sound = SoundManager::singleton()) sound->playSFX(name);
}

}  // namespace

HUDs::HUDs(std::shared_ptr<rt::TextureAtlas> atlas) : _atlas(std::move(atlas)) {
    // Before any of the HUD's buttons can be pressed; once per run, held by the buttons' own class.
    if (!UIButton::filterWhite()) UIButton::initilizeTextures();
    const auto plus = picture(_atlas, "bar-plus-button");
    _energyTab = EnergyTab::create(picture(_atlas, "bar-energy-bg"), plus);
    _goldTab = GoldTab::create(picture(_atlas, "bar-gold-bg"), plus);
    _optionButton = std::make_shared<OptionButton>(picture(_atlas, "button-option"));
    _optionTab = std::make_shared<OptionTab>(_atlas);
    _inboxButton =
        InboxButton::create(picture(_atlas, "button-inbox"), picture(_atlas, "button-inbox-notification-bg"));
    _infoButton = std::make_shared<UIButton>(picture(_atlas, "button-info"));
    _freeGoldButton = std::make_shared<UIButton>(picture(_atlas, "button-free-gold"));
    // placeOf() gives this button's centre, so its pivot has to be there. The info button is not
    // centred, and its place is worked out for its top-left corner.
    _freeGoldButton->alignAllToCenter();
    _freeGoldButton->createText(Localizer::getLocalizedStringFor("FREE"), "button-6", 0.5, 0.74);

    // Measured while the panel is open: closed it has no height.
    _originalOptionTabHeight = _optionTab->height();
    _optionTab->setScale(0);
    _optionElements->addChild(_optionTab);
    // Added after the panel, so the button stays in front of it.
    _optionElements->addChild(_optionButton);

    addChild(_optionElements);
    addChild(_energyTab);
    addChild(_goldTab);
    addChild(_inboxButton);
    addChild(_infoButton);
    addChild(_freeGoldButton);
    addEventListener(rt::Event::TRIGGERED, [this](rt::Event& event) { onTriggered(event); });
    // Needs all the controls to exist. The state is still HideEverything, so they start off
    // screen.
    resetHUDPositions();
}

std::shared_ptr<rt::DisplayObject> HUDs::node(Control which) const {
    switch (which) {
        case C::GoldTab:
            return _goldTab;
        case C::Inbox:
            return _inboxButton;
        case C::FreeGold:
            return _freeGoldButton;
        case C::EnergyTab:
            return _energyTab;
        case C::OptionGroup:
            // The group holds both the button and the panel, so one slide moves the two together.
            return _optionElements;
        case C::Info:
            return _infoButton;
    }
    // Keeps the result non-null for a value outside the enum, because control() dereferences it.
    return _goldTab;
}

double HUDs::computeScale() const {
    const rt::Point energy = pictureSize(*_energyTab);
    if (energy.x <= 0 || energy.y <= 0) return 1;
    const double w = GlobalState::screenWidth;
    const double h = GlobalState::screenHeight;
    // Portrait takes the larger fit and landscape the smaller. For a 300 by 100 picture, a 1080 by
    // 1920 screen gives max(1.15, 1.43) = 1.43, and a 1920 by 1080 screen gives min(1.24, 2.16) =
    // 1.24.
    if (GlobalState::isVertical)
        return std::max(portraitWidthFit * w / energy.x, portraitHeightFit * h / energy.y);
    return std::min(landscapeWidthFit * w / energy.x, landscapeHeightFit * h / energy.y);
}

rt::Point HUDs::placeOf(Control control, LayoutState state) const {
    const double w = GlobalState::screenWidth;
    const double h = GlobalState::screenHeight;
    const double s = _hudScale;
    // The smaller candidate wins: on a 1080 by 1920 screen the width gives about 22.5 and the
    // height about 71, so the margin is 22.5.
    const double m = std::min(marginWidthRatio * w, marginHeightRatio * h);
    const double pad = GameConfig::optionPaddingRatio;
    const bool shown = shows(state, control);
    const rt::Point energy = pictureSize(*_energyTab, s);
    switch (control) {
        case C::EnergyTab:
            // The position is the tab's centre, so hiding it at minus half its width puts its
            // right edge exactly on the screen's left edge.
            return {shown ? m + energy.x / 2 : -energy.x / 2, m + energy.y / 2};
        case C::GoldTab: {
            // Uses the bar's current width rather than the picture's, since a long amount
            // stretches the bar.
            const double width = _goldTab->barWidth() * s;
            // Normally the tab sits half a margin below the energy tab; when shown alone it takes
            // the top row.
            return {shown ? m : -width, state == L::GoldTabOnly ? m : m + energy.y + m / 2};
        }
        case C::OptionGroup: {
            const rt::Point button = pictureSize(*_optionButton, s);
            return {shown ? m * pad + button.x / 2 : -button.x / 2, h - m * pad - button.y / 2};
        }
        case C::Inbox: {
            const rt::Point inbox = pictureSize(*_inboxButton, s);
            // Mirrors the left side: the hidden centre is half a width past the right edge.
            return {shown ? w - inbox.x / 2 - 1.1 * m : w + inbox.x / 2, 1.1 * m + inbox.y / 2};
        }
        case C::FreeGold: {
            const rt::Point inbox = pictureSize(*_inboxButton, s);
            const rt::Point gold = pictureSize(*_freeGoldButton, s);
            // The 2.2 margins are 1.1 above the inbox button and 1.1 between it and this one.
            return {shown ? w - gold.x / 2 - 1.1 * m : w + gold.x / 2, 2.2 * m + inbox.y + gold.y / 2};
        }
        case C::Info: {
            const rt::Point info = pictureSize(*_infoButton, s);
            // The whole width and height are subtracted because this position is a top-left
            // corner.
            return {shown ? w - info.x - 1.1 * m : w + info.x, h - 1.1 * m - info.y};
        }
    }
    return {};
}

namespace {

std::shared_ptr<rt::Tween> running(const std::weak_ptr<rt::Tween>& weak) {
    auto tween = weak.lock();
    // A finished tween may still be held elsewhere, so a successful lock is not enough; the
    // juggler must still contain it.
    return tween && rt::Juggler::shared().contains(tween) ? tween : nullptr;
}

}  // namespace

std::shared_ptr<rt::Tween> HUDs::slide(Control which) const {
    return running(_slides[static_cast<std::size_t>(which)]);
}

std::shared_ptr<rt::Tween> HUDs::panelTween() const {
    return running(_panelTween);
}

void HUDs::clearTweens() {
    auto& juggler = rt::Juggler::shared();
    for (std::size_t i = 0; i < controlCount; ++i)
        juggler.removeTweens(node(static_cast<Control>(i)));
    const Player* player = Player::singleton();
    // Without a player the button is hidden. Transitions and resets both pass through here, so a
    // changed connection shows at the next of them.
    _freeGoldButton->setVisible(player && player->isConnected());
}

void HUDs::resetHUDPositions() {
    // The slides stop first, or they would carry on to their old targets. The scale must be fresh
    // before placeOf() reads it.
    clearTweens();
    _hudScale = computeScale();
    for (std::size_t i = 0; i < controlCount; ++i) {
        const auto control = static_cast<Control>(i);
        const auto target = node(control);
        target->setScale(_hudScale);
        const rt::Point place = placeOf(control, _state);
        target->setX(place.x);
        target->setY(place.y);
    }
}

void HUDs::play(const Transition& transition) {
    // Stored before the slides begin, so a resize in mid-slide places the controls for the new
    // state.
    _state = transition.state;
    clearTweens();
    auto& juggler = rt::Juggler::shared();
    for (std::size_t i = 0; i < controlCount; ++i) {
        const auto control = static_cast<Control>(i);
        const auto target = node(control);
        const rt::Point place = placeOf(control, _state);
        auto tween = juggler.tween(target, transition.seconds[i], rt::Transitions::easeOut);
        tween->animate(rt::prop::x(target), place.x);
        // The gold tab is the one control whose height on the screen depends on the state.
        if (control == C::GoldTab) tween->animate(rt::prop::y(target), place.y);
        _slides[i] = tween;
    }
    // The panel shrinks in the same time as the option group slides, 0.5 s with hideSeconds.
    if (transition.closesPanel)
        closeOptionPanel(transition.seconds[static_cast<std::size_t>(C::OptionGroup)]);
}

void HUDs::playHideEverything() {
    play({L::HideEverything, hideSeconds, true});
}

void HUDs::playShowOnlyInfoButton() {
    play({L::InfoButtonOnly, hideSeconds, true});
}

void HUDs::playShowOnlyOptionButtonTransition() {
    // The option button stays in view here, so an open panel is left open.
    play({L::OptionButtonOnly, hideSeconds, false});
}

void HUDs::playShowGoldTabOnlyTransition() {
    play({L::GoldTabOnly, goldSeconds, true});
}

void HUDs::playEnterLobbyTransition() {
    play({L::ShowEverything, lobbySeconds, false});
}

void HUDs::tweenPanelScale(double scale, double seconds) {
    auto& juggler = rt::Juggler::shared();
    // Removing the earlier tween lets a quick second toggle continue from the panel's present
    // scale, with nothing pulling the other way.
    juggler.removeTweens(_optionTab);
    auto tween = juggler.tween(_optionTab, seconds, rt::Transitions::easeOut);
    tween->animate(rt::prop::scale(_optionTab), scale);
    _panelTween = tween;
}

void HUDs::closeOptionPanel(double seconds) {
    // The toggle state changes at once, so optionPanelOpen() is already false while the panel is
    // still shrinking.
    _optionButton->setToggleStateInstantly(0);
    _optionButton->updateToggleState();
    tweenPanelScale(0, seconds);
}

void HUDs::toggleOptionTab() {
    playEffect("option-tab");
    // The toggle state must hold the wanted value before this call, as it is read here and not
    // flipped.
    if (_optionButton->toggleState() == 1) {
        // Each opening by this method begins with the short layout.
        _optionTab->gotoState(OptionTab::shortLayout);
        tweenPanelScale(1, panelSeconds);
    } else {
        tweenPanelScale(0, panelSeconds);
    }
}

void HUDs::handleBackButton() {
    // One minus the state swaps 0 and 1. The flip has to come before toggleOptionTab(), which acts
    // on the new state.
    _optionButton->setToggleStateInstantly(1 - _optionButton->toggleState());
    _optionButton->updateToggleState();
    toggleOptionTab();
    playEffect("select");
}

double HUDs::bottomCeil() const {
    // The group's y is the option button's centre, and the panel's open height was measured at
    // construction. With y 1800, height 200 and scale 1.5 the result is 1800 - 150 = 1650.
    return _optionElements->y() - _originalOptionTabHeight * _optionElements->scaleY() / 2;
}

void HUDs::updateFrame(double /*passedTime*/) {
    // The gold count advances by frames, so the elapsed time plays no part.
    _goldTab->updateFrame();
}

void HUDs::onTriggered(rt::Event& event) {
    const auto* target = event.target();
    AppDirector* director = AppDirector::singleton();
    if (target == _goldTab.get()) {
        if (director) director->showGoldShopDialog();
    } else if (target == _energyTab.get()) {
        if (director) director->showEnergyDialog();
    } else if (target == _optionButton.get()) {
        toggleOptionTab();
    } else if (target == _inboxButton.get()) {
        // The notification is cleared even when there is no director to open the inbox.
        _inboxButton->clearNotification();
        if (director) director->showInboxDialog();
    } else if (target == _freeGoldButton.get() && _freeGoldButton->visible()) {
        if (director) director->showLuckyWheelDialog();
    } else if (target == _infoButton.get()) {
        // Plays its sound before the dialog opens and then returns, so the shared call at the end
        // does not play it twice.
        playEffect("select");
        if (director) director->showInfoDialog();
        return;
    } else {
        // Unknown targets, and a free-gold button that is not visible, end here without a sound.
        return;
    }
    playEffect("select");
}

}  // namespace bm
