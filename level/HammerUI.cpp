/*
 * Shows the hammer button with its item symbol and the number left, and pulses the symbol while
 * the hammer is armed. create registers the control with the player as a listener, updateHammer
 * takes a new count, and the destructor signs it off. activate and inactivate switch _activated,
 * which the pulse checks after each half before going on.
 */
#include "level/HammerUI.h"

#include <string>

#include "player/Player.h"
#include "runtime/anim/Juggler.h"
#include "runtime/anim/Property.h"
#include "runtime/anim/Transitions.h"
#include "shell/GameAssets.h"

namespace bm {

namespace {

// Used twice: for the plate's centre across the body, and for its width when the image is missing.
constexpr double amountBgWidthShare = 0.5;
// Puts the plate's centre just below the body's lower edge: at height 100 it lies at 106.
constexpr double amountBgHeightShare = 1.06;
constexpr double amountLabelShare = 0.9;

}  // namespace

// Registration needs a shared_ptr, which does not exist yet inside the constructor, so a control
// made without create gets no registration here.
std::shared_ptr<HammerUI> HammerUI::create(int itemId, std::shared_ptr<rt::Texture> texture) {
    auto control = std::make_shared<HammerUI>(itemId, std::move(texture));
    if (Player* player = Player::singleton()) player->addHammerListener(control);
    return control;
}

HammerUI::HammerUI(int itemId, std::shared_ptr<rt::Texture> texture)
    : UIButton(std::move(texture)), _itemId(itemId) {
    // Centred first: the parts are then placed on the body where it finally stands.
    alignAllToCenter();
    // Measured in the coordinates of buttonContents, the parent of the parts placed below.
    const rt::Rectangle body = buttonBody()->getBounds(buttonContents().get());
    GameAssets& assets = GameAssets::shared();
    _itemSymbol =
        assets.newImageFromTextureAtlas("ingame-ui-1", "ingame-button-item-item-" + std::to_string(itemId));
    if (_itemSymbol) {
        _itemSymbol->alignPivot();
        _itemSymbol->setX(body.x + body.width / 2);
        _itemSymbol->setY(body.y + body.height / 2);
        buttonContents()->addChild(_itemSymbol);
    }
    _amountBg = assets.newImageFromTextureAtlas("ingame-ui-1", "ingame-button-item-amount-bg");
    const double plateX = body.x + body.width * amountBgWidthShare;
    const double plateY = body.y + body.height * amountBgHeightShare;
    // Without the image the label still gets a box: a body of 100 by 80 gives 50 by 20.
    const double plateW = _amountBg ? _amountBg->width() : body.width * amountBgWidthShare;
    const double plateH = _amountBg ? _amountBg->height() : body.height / 4;
    if (_amountBg) {
        _amountBg->alignPivot();
        _amountBg->setX(plateX);
        _amountBg->setY(plateY);
        buttonContents()->addChild(_amountBg);
    }
    _amountLabel =
        std::make_shared<UIText>(plateW * amountLabelShare, plateH * amountLabelShare, "", "amount-5");
    _amountLabel->alignPivot();
    _amountLabel->setX(plateX);
    _amountLabel->setY(plateY);
    buttonContents()->addChild(_amountLabel);

    const Player* player = Player::singleton();
    _currentHammer = player ? player->getHammer() : 0;
    showAmount();
}

HammerUI::~HammerUI() {
    // The raw pointer identifies the listener, as no shared_ptr to this object is left by now.
    if (Player* player = Player::singleton()) player->removeHammerListener(this);
}

// With no hammers left the button cannot be armed. The flag is set before the pulse, which stops
// after its first half if it finds it false.
void HammerUI::activate() {
    if (_currentHammer <= 0) return;
    _activated = true;
    pulseTo(pulseHigh, pulseInSeconds);
}

void HammerUI::inactivate() {
    _activated = false;
    if (!_itemSymbol) return;
    // The pulse may be cut off at any size, so the scale is set back to 1.
    rt::Juggler::shared().removeTweens(_itemSymbol);
    _itemSymbol->setScale(1);
}

// Earlier tweens go first, so that two pulses never pull at the same scale.
void HammerUI::pulseTo(double scale, double seconds) {
    if (!_itemSymbol) return;
    rt::Juggler& juggler = rt::Juggler::shared();
    juggler.removeTweens(_itemSymbol);
    const std::shared_ptr<rt::DisplayObject> symbol = _itemSymbol;
    std::weak_ptr<rt::DisplayObject> weak = weak_from_this();
    juggler.tween(symbol, seconds, rt::Transitions::easeOut)
        ->animate(rt::Property::of(symbol, &rt::DisplayObject::scaleX, &rt::DisplayObject::setScaleX), scale)
        .animate(rt::Property::of(symbol, &rt::DisplayObject::scaleY, &rt::DisplayObject::setScaleY), scale)
        .setOnComplete([weak, scale] {
            auto self = std::static_pointer_cast<HammerUI>(weak.lock());
            if (!self || self->isDisposed() || !self->_activated) return;
            // Swaps the target each time: high, low, high. The exact comparison works because only
            // these two constants are ever passed in.
            self->pulseTo(scale == pulseHigh ? pulseLow : pulseHigh, pulseSeconds);
        });
}

void HammerUI::updateHammer(int hammers) {
    if (hammers == _currentHammer) return;
    _currentHammer = hammers;
    showAmount();
}

void HammerUI::showAmount() {
    // 3 shows as "3"; zero or less shows as "+".
    _amountLabel->setText(_currentHammer > 0 ? std::to_string(_currentHammer) : "+");
}

}  // namespace bm
