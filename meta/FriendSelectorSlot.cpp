/*
 * Lays out a picture, a name, a ring and a tick as shares of the slot's own size, then keeps the
 * tick's scale in step with the selection. A tap arrives through the TRIGGERED listener, which
 * calls select() or deselect() and then reports through the callback. Calling those two methods
 * directly changes the selection without a report. The picture's download is not started by the
 * constructor; it waits for invokeFbProfileInvitablePictureRequest().
 */
#include "meta/FriendSelectorSlot.h"

#include <utility>

#include "runtime/anim/DisplayProperties.h"
#include "runtime/anim/Juggler.h"
#include "runtime/anim/Transitions.h"
#include "runtime/core/Log.h"
#include "shell/GameAssets.h"
#include "shell/SoundManager.h"
#include "shell/TextCase.h"

namespace bm {

namespace {

// Shares of the slot: the picture on the left, the ring on the right, the name between them.
constexpr double pictureX = 0.04;
constexpr double nameX = 0.25;
constexpr double nameWidth = 0.52;
constexpr double ringX = 0.87;

// The pivot is centred, so callers position the middle of the image. A missing picture gives null,
// which callers have to check.
std::shared_ptr<rt::Image> hudImage(const std::string& name) {
    auto image = GameAssets::shared().newImageFromTextureAtlas("huds", name);
    if (!image) {
        rt::log().error("friend slot: no picture \"{}\" in atlas \"huds\"", name);
        return nullptr;
    }
    image->alignPivot();
    return image;
}

}  // namespace

// The lower-case name is made from the member _name, because the parameter has been moved from by
// then. This relies on _name being declared before _lowerCaseName.
FriendSelectorSlot::FriendSelectorSlot(std::string uid, std::string name, std::string pictureUrl)
    : UIButton(GameAssets::shared().getTextureFromTextureAtlas("huds", "friend-slot-bg")),
      _uid(std::move(uid)),
      _name(std::move(name)),
      _lowerCaseName(lowerCase(_name)) {
    const double w = slotWidth();
    const double h = slotHeight();

    // The name stays in memory only: pictures are kept by name in the run's picture store, never as files.
    _picture = std::make_shared<WebImage>(std::move(pictureUrl), "fbpp-" + _uid, "huds",
                                          "player-icon-default", false, false);
    // The picture is centred on its origin.
    if (_picture->width() > 0) _picture->setScale(w * pictureWidthShare / _picture->width());
    // Adding half the width puts the picture's left edge at the share: 16 in a slot 400 wide.
    _picture->setX(w * pictureX + _picture->width() / 2);
    _picture->setY(h / 2);
    buttonContents()->addChild(_picture);

    _nameLabel = std::make_shared<UIText>(w * nameWidth, h * 0.8, _name, "rname");
    _nameLabel->alignFormat(rt::HAlign::Left, rt::VAlign::Center);
    _nameLabel->setWordWrap(false);
    _nameLabel->setX(w * nameX);
    // The label is 0.8 of the height, so starting at 0.1 leaves equal space above and below.
    _nameLabel->setY(h * 0.1);
    buttonContents()->addChild(_nameLabel);

    _ring = hudImage("selectable-slot-select-button-bg");
    _tick = hudImage("selectable-slot-select-button-tick");
    for (const auto& part : {_ring, _tick}) {
        if (!part) continue;
        part->setX(w * ringX);
        part->setY(h / 2);
        buttonContents()->addChild(part);
    }
    // Scale 0 matches the unselected starting state.
    if (_tick) _tick->setScale(0);

    addEventListener(rt::Event::TRIGGERED, [this](rt::Event& event) {
        if (event.target() != this) return;
        if (auto* sound = SoundManager::singleton()) sound->playSFX("select");
        if (_selected)
            deselect();
        else
            select();
        // The selection has already flipped here, so the callback reads the new value from
        // isSelected().
        if (_selectionChanged) _selectionChanged();
    });
}

void FriendSelectorSlot::select() {
    _selected = true;
    tweenTick(1);
}

void FriendSelectorSlot::deselect() {
    _selected = false;
    tweenTick(0);
}

void FriendSelectorSlot::tweenTick(double scale) {
    if (!_tick) return;
    auto& juggler = rt::Juggler::shared();
    // Two tweens on one tick would fight over its scale, so the earlier one goes first when taps
    // follow quickly.
    if (_tickTween) juggler.remove(_tickTween);
    _tickTween = juggler.tween(_tick, tickSeconds, rt::Transitions::easeOut);
    _tickTween->animate(rt::prop::scaleX(_tick), scale);
    _tickTween->animate(rt::prop::scaleY(_tick), scale);
}

void FriendSelectorSlot::invokeFbProfileInvitablePictureRequest() {
    _picture->loadImageFromUrl();
}

void FriendSelectorSlot::onDispose() {
    // Dropping the callback also releases whatever it captured.
    _selectionChanged = nullptr;
    if (_tickTween) rt::Juggler::shared().remove(_tickTween);
    UIButton::onDispose();
}

}  // namespace bm
