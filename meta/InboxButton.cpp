/*
 * Puts a request counter on top of a toggle button. The constructor sets the first state from the
 * player's current count; later the player's callback shows the badge with a fresh count, and
 * clearNotification hides it. Registration waits for create, since it passes on a shared pointer
 * that exists only once make_shared has returned.
 */
#include "meta/InboxButton.h"

#include <string>

#include "player/Player.h"

namespace bm {

namespace {

int pendingRequests() {
    const Player* player = Player::singleton();
    return player ? player->getNumberOfFbRequests() : 0;
}

}  // namespace

std::shared_ptr<InboxButton> InboxButton::create(std::shared_ptr<rt::Texture> texture,
                                                 std::shared_ptr<rt::Texture> badge) {
    auto button = std::make_shared<InboxButton>(std::move(texture), std::move(badge));
    if (Player* player = Player::singleton()) player->addFbRequestListener(button);
    return button;
}

InboxButton::InboxButton(std::shared_ptr<rt::Texture> texture, std::shared_ptr<rt::Texture> badge)
    : UIToggleButton(std::move(texture)) {
    alignAllToCenter();
    auto badgeImage = std::make_shared<rt::Image>(std::move(badge));
    badgeImage->alignPivot();
    _badge->addChild(badgeImage);
    _countLabel =
        std::make_shared<UIText>(badgeImage->width() * 0.9, badgeImage->height() * 0.9, "", "amount-5");
    _countLabel->alignPivot();
    _badge->addChild(_countLabel);
    // The shares are taken from the button body: at 100 by 80 the badge's centre lies 40 to the
    // right and 32 up.
    _badge->setX(buttonBody()->width() * badgeXRatio);
    _badge->setY(buttonBody()->height() * badgeYRatio);
    buttonContents()->addChild(_badge);

    const int count = pendingRequests();
    if (count >= 1)
        showBadge(count);
    else
        _badge->setVisible(false);
}

InboxButton::~InboxButton() {
    if (Player* player = Player::singleton()) player->removeFbRequestListener(this);
}

void InboxButton::gotUnreadFbRequestListener() {
    // The callback carries no number, so the count is read again.
    showBadge(pendingRequests());
}

void InboxButton::clearNotification() {
    _badge->setVisible(false);
}

void InboxButton::showBadge(int count) {
    _countLabel->setText(std::to_string(count));
    _badge->setVisible(true);
}

}  // namespace bm
