/*
 * Shows one inbox row for a group of senders and carries out the player's answer to them. A row
 * starts with its action buttons, symbol and frames hidden; the owner adds the senders with addUid
 * and then calls beEnergyRelatedRequest, which fixes the kind and fills the row from that list. A
 * press leads to accept or ignore, which handle the senders together, or to sendToFirstSender,
 * which works through them one dialog at a time with facebookUICallback moving to the next. The
 * paths end in finish, which hands the row to its remove callback.
 */
#include "meta/FbRequestSlot.h"

#include <algorithm>
#include <utility>

#include "director/AppDirector.h"
#include "player/PlatformWrapper.h"
#include "player/Player.h"
#include "runtime/core/Log.h"
#include "shell/GameAssets.h"
#include "shell/GlobalState.h"
#include "shell/SoundManager.h"
#include "shell/lang/Localizer.h"

namespace bm {

namespace {

// Shares of the row background.
constexpr double symbolX = 0.065;
constexpr double descriptionX = 0.13;
constexpr double descriptionY = 0.05;
constexpr double descriptionWidth = 0.77;
constexpr double descriptionHeight = 0.3;
constexpr double framesY = 0.66;
constexpr double actionX = 0.785;
constexpr double actionY = 0.66;
constexpr double ignoreX = 0.95;
constexpr double ignoreY = 0.5;
// Design units between two frames, times the resolution ratio.
constexpr double frameSpacing = 4;

void playSelect() {
    if (SoundManager* sound = SoundManager::singleton()) sound->playSFX("select");
}

std::shared_ptr<rt::Image> hudImage(const std::string& name) {
    auto image = GameAssets::shared().newImageFromTextureAtlas("huds", name);
    if (!image) rt::log().error("inbox row: no picture \"{}\" in atlas \"huds\"", name);
    return image;
}

std::shared_ptr<UIButton> hudButton(const std::string& name, const char* captionKey) {
    auto button = GameAssets::shared().newUIButtonFromTextureAtlas("huds", name);
    if (!button) {
        rt::log().error("inbox row: no button \"{}\" in atlas \"huds\"", name);
        return nullptr;
    }
    if (captionKey) button->createText(Localizer::getLocalizedStringFor(captionKey), "button-6", 0.5, 0.5);
    button->alignAllToCenter();
    return button;
}

std::string localized(const char* key) {
    return Localizer::getLocalizedStringFor(key);
}

}  // namespace

FbRequestSlot::FbRequestSlot(RemoveCallback removeCallback, const std::string& bgName)
    : _removeCallback(std::move(removeCallback)) {
    _bg = hudImage(bgName);
    if (_bg) addChild(_bg);
    // Everything below is placed by shares of this size. Without the background picture both are
    // 0, and the parts collapse towards the origin.
    const double w = rowWidth();
    const double h = rowHeight();

    _symbol = hudImage("request-slot-symbol-energy");
    if (_symbol) {
        _symbol->alignPivot();
        _symbol->setX(w * symbolX);
        _symbol->setY(h / 2);
        _symbol->setVisible(false);
        addChild(_symbol);
    }

    _description = std::make_shared<UIText>(w * descriptionWidth, h * descriptionHeight, "", "description-3");
    _description->setX(w * descriptionX);
    _description->setY(h * descriptionY);
    addChild(_description);

    const double spacing = frameSpacing * GlobalState::resolutionRatio;
    for (int i = 0; i < maxSenders; ++i) {
        auto frame = hudImage("request-slot-profile-frame");
        // The frames share one picture, so if it is missing once the rest would fail too. The
        // remaining entries stay null, and beEnergyRelatedRequest skips them.
        if (!frame) break;
        frame->alignPivot();
        // The half width turns a left edge into a centre, so the first frame lines up with the
        // description. With frames 50 wide and a spacing of 4, the centres lie 25, 79 and 133 from
        // the description's left edge.
        frame->setX(w * descriptionX + frame->width() / 2 + i * (frame->width() + spacing));
        frame->setY(h * framesY);
        frame->setVisible(false);
        addChild(frame);
        _frames[i] = frame;
    }

    _acceptButton = hudButton("request-slot-button-accept", "Accept");
    _sendButton = hudButton("request-slot-button-send", "Send");
    // Accept and Send share one place, which works because a row has one kind and
    // beEnergyRelatedRequest shows at most one of them.
    for (const auto& button : {_acceptButton, _sendButton}) {
        if (!button) continue;
        button->setX(w * actionX);
        button->setY(h * actionY);
        button->setVisible(false);
        addChild(button);
    }
    _ignoreButton = hudButton("request-slot-button-ignore", nullptr);
    if (_ignoreButton) {
        _ignoreButton->setX(w * ignoreX);
        _ignoreButton->setY(h * ignoreY);
        addChild(_ignoreButton);
    }

    // One listener on the row receives the presses of its buttons, and onTriggered tells them
    // apart by target. It captures a plain pointer, as a shared one kept in the row's own listener
    // would keep the row alive for good.
    addEventListener(rt::Event::TRIGGERED, [this](rt::Event& event) { onTriggered(event); });
}

double FbRequestSlot::rowWidth() const {
    return _bg ? _bg->width() : 0;
}

double FbRequestSlot::rowHeight() const {
    return _bg ? _bg->height() : 0;
}

void FbRequestSlot::addUid(const std::string& uid) {
    _uids.push_back(uid);
}

// Counts the senders besides the one already named: 4 gifts give " and 3 other friends gave you
// energies!". The leading spaces join the text to the name, and an n of 0 reads like 1.
std::string FbRequestSlot::descriptionSuffix(int kind, int n) {
    const bool gift = kind == giftKind;
    if (n <= 1) return localized(gift ? " gave you an energy!" : " needs an energy!");
    if (n == 2)
        return localized(gift ? " & one other friend gave you energies!"
                              : " & one other friend need energies!");
    return localized(" and ") + std::to_string(n - 1) +
           localized(gift ? " other friends gave you energies!" : " other friends need energies!");
}

// Call it after the last addUid. The name, the count and the pictures are read from the list here,
// and a sender added later would be acted on without being shown.
void FbRequestSlot::beEnergyRelatedRequest(int kind) {
    if (_kind != 0) return;  // set once
    _kind = kind;
    if (_acceptButton) _acceptButton->setVisible(kind == giftKind);
    if (_sendButton) _sendButton->setVisible(kind == askKind);
    if (_symbol) _symbol->setVisible(true);

    const Player* player = Player::singleton();
    const std::string name = player && !_uids.empty() ? player->getFacebookNameFromFbUid(_uids.front()) : "";
    _description->setText(name + descriptionSuffix(kind, static_cast<int>(_uids.size())));

    const AppDirector* director = AppDirector::singleton();
    // Only the pictures are limited. With 7 senders the row shows 5 of them, while the description
    // still speaks of 6 other friends.
    const int pictures = std::min<int>(maxSenders, static_cast<int>(_uids.size()));
    for (int i = 0; i < pictures && director; ++i) {
        const auto& frame = _frames[i];
        if (!frame) continue;
        auto picture = director->newFacebookProfilePicture(_uids[i]);
        picture->setWidth(frame->width());
        picture->setHeight(frame->height());
        // Inserted at the frame's own index, so the picture lies beneath the frame, which is drawn
        // over its edges.
        addChildAt(picture, getChildIndex(*frame));
        // Centred on the frame whatever the picture's own origin (a web picture is centred, an atlas one
        // not).
        const rt::Rectangle box = picture->getBounds(this);
        // Shifts the picture by the distance between the centre of its box and the frame. For a
        // frame at 79, a picture at x 0 with a box from 0 to 50 moves to 54, and one with a box
        // from -25 to 25 moves to 79.
        picture->setX(picture->x() + frame->x() - (box.x + box.width / 2));
        picture->setY(picture->y() + frame->y() - (box.y + box.height / 2));
        frame->setVisible(true);
        ++_picturesShown;
    }
}

// Works only while a shared pointer owns the row, so it cannot be used from the constructor.
std::weak_ptr<FbRequestSlot> FbRequestSlot::weakSelf() {
    return std::static_pointer_cast<FbRequestSlot>(shared_from_this());
}

void FbRequestSlot::onTriggered(rt::Event& event) {
    const auto* target = event.target();
    auto is = [target](const std::shared_ptr<UIButton>& button) { return button && target == button.get(); };
    if (!is(_ignoreButton) && !is(_acceptButton) && !is(_sendButton)) return;
    playSelect();
    // One action per row: a second tap while an answer is awaited would act twice on the same senders.
    if (_busy) return;
    if (is(_ignoreButton))
        ignore();
    else if (is(_acceptButton))
        accept();
    else
        sendToFirstSender();
}

void FbRequestSlot::accept() {
    Player* player = Player::singleton();
    if (!player) return;
    // Set only once a player is known to exist, so a press that could not start anything leaves
    // the row usable. It comes before the request because the answer may arrive during that call.
    _busy = true;
    if (AppDirector* director = AppDirector::singleton()) director->showSyncScene();
    // The answer may come after the inbox was dismissed: then only the sync layer goes.
    player->acceptEnergyGiftFromUids(_uids, [weak = weakSelf()](int) {
        if (AppDirector* director = AppDirector::singleton()) director->removeSyncScene();
        if (auto self = weak.lock()) self->finish();
    });
}

// The row registers as the listener before the dialog is opened, so that the result finds its way
// back to facebookUICallback. This is repeated for each sender in turn.
void FbRequestSlot::sendToFirstSender() {
    AppDirector* director = AppDirector::singleton();
    if (_uids.empty() || !director || !PlatformWrapper::platform) return;
    _busy = true;
    director->setFacebookUIListener(std::static_pointer_cast<FacebookUIListener>(weakSelf().lock()));
    PlatformWrapper::platform->sendEnergyWithFriendId(_uids.front());
}

void FbRequestSlot::facebookUICallback(const FacebookUIResult& result) {
    if (_uids.empty()) return;
    // A copy, because the erase below would leave a reference into the list dangling.
    const std::string uid = _uids.front();
    if (Player* player = Player::singleton()) {
        // A result with an error code drops this sender's request, and any other result sends the
        // gift. Either way the sender leaves the list: with two senders, the first result opens
        // the dialog for the second, and the second result ends the row.
        if (result.contains("error_code"))
            player->ignoreFacebookRequestFromUids({uid}, askKind);
        else
            player->sendEnergyGiftToUids({uid});
    }
    _uids.erase(_uids.begin());
    if (_uids.empty())
        finish();
    else
        sendToFirstSender();
}

// Passes the whole list with the row's kind and removes the row at once, without waiting for an
// answer.
void FbRequestSlot::ignore() {
    if (Player* player = Player::singleton()) player->ignoreFacebookRequestFromUids(_uids, _kind);
    finish();
}

void FbRequestSlot::finish() {
    // The callback may dispose this row: keep it alive until the call returns.
    auto keep = shared_from_this();
    // The call is made on a copy, since disposing the row inside it clears the stored callback,
    // which would otherwise be destroyed while running.
    if (auto callback = _removeCallback) callback(*this);
}

// Clearing the callback turns a later finish into a no-op, for instance when the answer to accept
// arrives while something still holds the disposed row.
void FbRequestSlot::onDispose() {
    _removeCallback = nullptr;
    rt::Sprite::onDispose();
}

}  // namespace bm
