/*
 * Shows randomly picked entries whose pictures may arrive late, and sends taps on to web
 * addresses. The constructor picks the entries, asks for their images and then polls once a frame,
 * adding each picture when it becomes available. A slot number ties together _chosen, _images and
 * _comingSoonLabels: -1 in _chosen means nothing to show, and a null image means not shown yet.
 * Taps on the heading and the pictures come through onTouch, while button presses come through
 * onTriggered.
 */
#include "meta/InfoDialog.h"

#include <algorithm>
#include <numeric>

#include "player/Player.h"
#include "runtime/app/OpenAddress.h"
#include "runtime/app/Random.h"
#include "runtime/core/Log.h"
#include "runtime/display/TouchEvent.h"
#include "shell/GameAssets.h"
#include "shell/GameConfig.h"
#include "shell/SoundManager.h"
#include "shell/lang/Localizer.h"

namespace bm {

namespace {

std::string textureName(int entry) {
    return "more-game-" + std::to_string(entry);
}

void playSelect() {
    if (SoundManager* sound = SoundManager::singleton()) sound->playSFX("select");
}

}  // namespace

// Copies the configured views into strings, so the dialog owns its values and other ones can be
// passed to the second constructor.
InfoDialog::Values InfoDialog::Values::fromConfig() {
    const auto& config = GameConfig::infoDialogValues;
    Values values;
    for (std::string_view version : config.moreGameVersions)
        values.moreGameVersions.emplace_back(version);
    values.moreGameComingSoonFlags.assign(config.moreGameComingSoonFlags.begin(),
                                          config.moreGameComingSoonFlags.end());
    for (std::string_view url : config.moreAndroidUrls)
        values.moreAndroidUrls.emplace_back(url);
    values.supportUrl = config.supportUrl;
    values.fanPageUrl = config.fanPageUrl;
    return values;
}

InfoDialog::InfoDialog() : InfoDialog(Values::fromConfig()) {}

InfoDialog::InfoDialog(Values values) : ClosableDialog(DialogSize::Large), _values(std::move(values)) {
    bg()->setTitleText(Localizer::getLocalizedStringFor("More"));
    const double width = bg()->width();
    const double height = bg()->height();

    _heading = std::make_shared<UIText>(width * headingWidthShare, height * headingHeightShare,
                                        Localizer::getLocalizedStringFor("Our Games"), "our-game");
    _heading->alignPivot();
    _heading->setY(height * headingOffsetY);
    addChild(_heading);

    chooseEntries();
    requestImages();

    // Each record refers to the member itself, so the loop below fills _supportButton and
    // _rateButton. The side is a sign: at a width of 1000 the buttons sit at x -200 and 200.
    const struct {
        std::shared_ptr<UIButton>& button;
        const char* picture;
        const char* caption;
        double side;
    } buttons[] = {{_supportButton, "button-support", "Support", -1},
                   {_rateButton, "button-about", "Rate", 1}};
    for (const auto& b : buttons) {
        b.button = GameAssets::shared().newUIButtonFromTextureAtlas("huds", b.picture);
        // A button without its picture is left out, and its member stays null.
        if (!b.button) continue;
        b.button->createText(Localizer::getLocalizedStringFor(b.caption), b.picture, 0.5, 0.5);
        b.button->alignAllToCenter();
        b.button->setX(width * buttonOffsetX * b.side);
        b.button->setY(height * buttonOffsetY);
        addChild(b.button);
    }

    addEventListener(rt::Event::ENTER_FRAME, [this](rt::Event&) { showLoadedEntries(); });
    addEventListener(rt::Event::TOUCH, [this](rt::Event& event) { onTouch(event); });
}

bool InfoDialog::isComingSoon(int entry) const {
    const auto& flags = _values.moreGameComingSoonFlags;
    // The range check comes before the lookup, as the flag list may be shorter than the list of
    // versions.
    return entry >= 0 && static_cast<std::size_t>(entry) < flags.size() && flags[entry];
}

std::string InfoDialog::entryUrl(int entry) const {
    const auto& urls = _values.moreAndroidUrls;
    return entry >= 0 && static_cast<std::size_t>(entry) < urls.size() ? urls[entry] : std::string();
}

// Drawing again until two different non-placeholder entries come up never ends with fewer than two of
// them; a shuffle of the entries takes the same time whatever the table holds.
void InfoDialog::chooseEntries() {
    const int n = static_cast<int>(_values.moreGameVersions.size());
    // Without an entry beyond the placeholder both slots keep -1. The check also keeps n - 1 from
    // going negative as a vector size.
    if (n < 2) return;
    std::vector<int> entries(n - 1);
    // Numbering starts at 1, which leaves out the placeholder. Four versions give 1, 2 and 3, of
    // which two are taken; two versions give only 1, so the second slot stays -1.
    std::iota(entries.begin(), entries.end(), 1);
    for (int i = static_cast<int>(entries.size()) - 1; i > 0; --i) {
        // Picks a position from 0 to i: for i = 2 a draw of 0.5 gives 1. The min keeps j in range
        // should the product round up to i + 1.
        const int j = std::min(i, static_cast<int>(rt::Random::shared().next() * (i + 1)));
        std::swap(entries[i], entries[j]);
    }
    for (std::size_t slot = 0; slot < _chosen.size() && slot < entries.size(); ++slot)
        _chosen[slot] = entries[slot];
}

void InfoDialog::requestImages() {
    GameAssets& assets = GameAssets::shared();
    for (int entry : _chosen) {
        if (entry < 0 || assets.isImageLoaded(textureName(entry))) continue;
        // The version is part of the requested name only. Entry 2 with version "7" asks for
        // "more-game-2-7" but is looked up as "more-game-2".
        assets.loadImage(textureName(entry) + "-" + _values.moreGameVersions[entry], textureName(entry));
    }
}

void InfoDialog::showLoadedEntries() {
    for (std::size_t slot = 0; slot < _chosen.size(); ++slot) {
        // Empty slots and those already shown are skipped, so a picture is added just once
        // although this runs every frame.
        if (_chosen[slot] < 0 || _images[slot]) continue;
        if (auto image = GameAssets::shared().newImage(textureName(_chosen[slot])))
            showEntry(static_cast<int>(slot), std::move(image));
    }
}

void InfoDialog::showEntry(int slot, std::shared_ptr<rt::Image> image) {
    image->alignPivot();
    image->setY(bg()->height() * entryOffsetsY[slot]);
    addChild(image);
    if (isComingSoon(_chosen[slot])) {
        image->setAlpha(comingSoonAlpha);
        auto label = std::make_shared<UIText>(
            image->width(), image->height(), Localizer::getLocalizedStringFor("Coming Soon!"), "coming-soon");
        label->alignPivot();
        label->setY(image->y());
        addChild(label);
        _comingSoonLabels[slot] = std::move(label);
    }
    // Filling the slot marks the entry as shown and makes it open to taps. It comes last because
    // the move empties the local pointer used above.
    _images[slot] = std::move(image);
}

void InfoDialog::onTouch(rt::Event& event) {
    const auto& touches = static_cast<rt::TouchEvent&>(event);
    // Only the end of a touch counts, and the heading is checked before the entries.
    if (touches.getTouch(*_heading, rt::TouchPhase::Ended)) {
        onHeadingTap();
        return;
    }
    for (std::size_t slot = 0; slot < _images.size(); ++slot) {
        if (_images[slot] && touches.getTouch(*_images[slot], rt::TouchPhase::Ended)) {
            onEntryTap(static_cast<int>(slot));
            return;
        }
    }
}

void InfoDialog::onHeadingTap() {
    ++_moreGameTouchCount;
    // The first four taps are merely counted. The fifth and each later one set the text again, so
    // it follows a change in the connection.
    if (_moreGameTouchCount < userIdTouchCount) return;
    const Player* player = Player::singleton();
    // Not localised: the player reads the id out to support.
    _heading->setText(player && player->isConnected() ? "User Id: " + player->getFacebookUid()
                                                      : std::string("User Id: Offline"));
}

void InfoDialog::onEntryTap(int slot) {
    // Only slots with an image get here, so the entry number is never -1.
    const int entry = _chosen[slot];
    if (isComingSoon(entry)) return;
    openOutside(entryUrl(entry), textureName(entry));
    playSelect();
}

void InfoDialog::onTriggered(rt::Event& event) {
    const auto* target = event.target();
    // Testing the button first keeps a null member from matching a null target.
    if (_supportButton && target == _supportButton.get()) {
        openOutside(_values.supportUrl, "support page");
        playSelect();
    } else if (_rateButton && target == _rateButton.get()) {
        openOutside(_values.fanPageUrl, "store page");
        playSelect();
    } else {
        // Other triggers, such as those of the base dialog's own controls, are passed on.
        ClosableDialog::onTriggered(event);
    }
}

void InfoDialog::openOutside(const std::string& address, std::string_view what) {
    // An entry beyond the end of the address list arrives here as an empty string and is logged by
    // its texture name.
    if (address.empty()) {
        rt::log().warn("InfoDialog: no address is configured for the {}; nothing opens", what);
        return;
    }
    rt::openAddress(address);
}

}  // namespace bm
