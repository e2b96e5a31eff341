/*
 * Keeps a leaderboard panel as the dialog's lowest child and moves it between a hidden place,
 * centred behind the dialog, and a shown place beside or below it. Both places are worked out
 * afresh from the orientation, the resolution ratio and the panel's background size.
 * showLeaderboardUI and hideLeaderboardUI tween between them, while updateSize jumps straight to
 * the place that _showedLeaderboard selects.
 */
#include "meta/LeaderboardDialog.h"

#include "runtime/anim/Juggler.h"
#include "runtime/anim/Property.h"
#include "runtime/anim/Transitions.h"
#include "shell/GlobalState.h"

namespace bm {

LeaderboardDialog::LeaderboardDialog() : ClosableDialog(DialogSize::Small) {
    // Beneath everything, the background included.
    addChildAt(_leaderboardUI, 0);
    _leaderboardUI->setX(hiddenX());
    _leaderboardUI->setY(hiddenY());
    updateSize();
}

std::shared_ptr<UIButton> LeaderboardDialog::addActionButton(const char* captionKey) {
    return UIDialog::addActionButton(captionKey, actionButtonOffsetY);
}

double LeaderboardDialog::getLeaderboardUIWidth() const {
    return GlobalState::isVertical ? 0 : leaderboardUIHorizontalWidth * GlobalState::resolutionRatio;
}

double LeaderboardDialog::getLeaderboardUIHeight() const {
    return GlobalState::isVertical ? leaderboardUIVerticalHeight * GlobalState::resolutionRatio : 0;
}

// The panel is placed by its top-left corner; its background's size centres it.
double LeaderboardDialog::hiddenX() const {
    // Minus half the width puts the panel's centre on the dialog's origin: a background 600 wide
    // gives -300.
    return -_leaderboardUI->bgWidth() / 2;
}

double LeaderboardDialog::hiddenY() const {
    return -_leaderboardUI->bgHeight() / 2;
}

double LeaderboardDialog::shownX() const {
    // In portrait the panel travels along y only, so its x is the same hidden or shown.
    if (GlobalState::isVertical) return hiddenX();
    return leaderboardUIHorizontalOffsetX * GlobalState::resolutionRatio + hiddenX();
}

double LeaderboardDialog::shownY() const {
    // The offset shifts the panel's centre. In portrait at a ratio of 0.5, 580 becomes 290 below
    // the origin.
    const double offset =
        GlobalState::isVertical ? leaderboardUIVerticalOffsetY : leaderboardUIHorizontalOffsetY;
    return offset * GlobalState::resolutionRatio + hiddenY();
}

void LeaderboardDialog::slidePanel(bool vertical, double to) {
    // A hide during the show (or the other way) must not leave two slides on one panel.
    rt::Juggler::shared().removeTweens(_leaderboardUI.get());
    auto tween = rt::Juggler::shared().tween(_leaderboardUI, slideSeconds, rt::Transitions::easeOut);
    if (vertical)
        tween->animate(rt::Property::of(_leaderboardUI, &rt::Sprite::y, &rt::Sprite::setY), to);
    else
        tween->animate(rt::Property::of(_leaderboardUI, &rt::Sprite::x, &rt::Sprite::setX), to);
}

void LeaderboardDialog::showLeaderboardUI() {
    if (GlobalState::isVertical) {
        slidePanel(true, shownY());
    } else {
        // The landscape slide animates x alone, so y has to be right before it starts.
        _leaderboardUI->setY(shownY());
        slidePanel(false, shownX());
    }
    _showedLeaderboard = true;
}

void LeaderboardDialog::hideLeaderboardUI() {
    if (GlobalState::isVertical)
        slidePanel(true, hiddenY());
    else
        slidePanel(false, hiddenX());
}

void LeaderboardDialog::updateSize() {
    _leaderboardUI->updateSize();
    if (!_showedLeaderboard) {
        // The other orientation's background has another size: still centred behind the dialog.
        _leaderboardUI->setX(hiddenX());
        _leaderboardUI->setY(hiddenY());
        return;
    }
    // A slide still running would overwrite the places set below on its next step.
    rt::Juggler::shared().removeTweens(_leaderboardUI);
    _leaderboardUI->setX(shownX());
    _leaderboardUI->setY(shownY());
}

}  // namespace bm
