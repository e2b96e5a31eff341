/*
 * Lets the player pick friends from a searchable, scrolling list in two columns and sends them
 * requests, gifts or invitations in batches. A build method fills the list, and sendEnergy() only
 * changes the title and mode. Slots move between _listedSlots and _hiddenSlots as the search text
 * changes, and only the listed ones are laid out, ticked by select-all or sent. After Send, each
 * result reported to facebookUICallback() starts the next batch, until none is left or an error
 * arrives; endSending() then runs the close callback.
 */
#include "meta/SelectableDialog.h"

#include <algorithm>
#include <utility>

#include "director/AppDirector.h"
#include "player/PlatformWrapper.h"
#include "player/Player.h"
#include "runtime/anim/DisplayProperties.h"
#include "runtime/anim/Juggler.h"
#include "runtime/anim/Transitions.h"
#include "runtime/app/Application.h"
#include "runtime/core/Log.h"
#include "runtime/display/TouchEvent.h"
#include "shell/GameAssets.h"
#include "shell/GlobalState.h"
#include "shell/GlobalStrings.h"
#include "shell/SoundManager.h"
#include "shell/TextCase.h"
#include "shell/lang/Localizer.h"

namespace bm {

namespace {

// Shares of the background, from its centre.
constexpr double searchTabX = -0.1;
constexpr double searchTabY = -0.3;
// Unlike its neighbours, this is measured from the search tab's left edge, though still as a share
// of the background's width.
constexpr double magnifierInset = 0.05;
constexpr double selectAllX = 0.38;
constexpr double selectAllY = -0.31;
constexpr double selectAllLabelY = -0.255;
constexpr double selectAllLabelWidth = 0.2;
constexpr double selectAllLabelHeight = 0.04;
constexpr double sendY = 0.37;
// Share of the Send button's width left of its centre.
constexpr double sendSymbolX = 0.28;
constexpr std::uint32_t backdropColour = 0x2A1245;
constexpr std::uint32_t searchTextColour = 0x5B3A84;

void playSelect() {
    if (auto* sound = SoundManager::singleton()) sound->playSFX("select");
}

// Null when the picture is missing, so each use below is guarded. The pivot is centred, so
// positions are those of the picture's middle.
std::shared_ptr<rt::Image> hudImage(const std::string& name) {
    auto image = GameAssets::shared().newImageFromTextureAtlas("huds", name);
    if (!image) {
        rt::log().error("friend picker: no picture \"{}\" in atlas \"huds\"", name);
        return nullptr;
    }
    image->alignPivot();
    return image;
}

}  // namespace

SelectableDialog::SelectableDialog() : ClosableDialog(DialogSize::Small) {
    const double w = bg()->width();
    const double h = bg()->height();
    // buildInvitableFriends() and sendEnergy() replace this title, while buildAppFriends() leaves
    // it as it is.
    setTitle("Ask For Energies!");

    const rt::Rectangle area = listArea();
    _backdrop = std::make_shared<rt::Quad>(area.width, area.height, backdropColour);
    _backdrop->setX(area.x);
    _backdrop->setY(area.y);
    addChild(_backdrop);
    // The mask covers the same rectangle as the backdrop and is a child of the dialog, not of the
    // list layer. It therefore stays still while onFrame() moves the layer behind it.
    _clipMask = std::make_shared<rt::Quad>(area.width, area.height);
    _clipMask->setX(area.x);
    _clipMask->setY(area.y);
    addChild(_clipMask);
    _listLayer->setX(area.x);
    _listLayer->setY(area.y);
    _listLayer->setMask(_clipMask);
    addChild(_listLayer);
    _listLayer->addEventListener(rt::Event::TOUCH, [this](rt::Event& event) { onTouch(event); });

    _searchTab = hudImage("friend-search-tab-bg");
    if (_searchTab) {
        _searchTab->setX(w * searchTabX);
        _searchTab->setY(h * searchTabY);
        addChild(_searchTab);
    }
    _magnifier = hudImage("friend-search-tab-symbol");
    if (_magnifier) {
        // The tab's pivot is its centre, so half its width is taken off to reach the left edge.
        // Without the tab picture the inset counts from where its centre would be.
        const double tabLeft = w * searchTabX - (_searchTab ? _searchTab->width() / 2 : 0);
        _magnifier->setX(tabLeft + w * magnifierInset);
        _magnifier->setY(h * searchTabY);
        addChild(_magnifier);
    }

    _selectAllButton =
        GameAssets::shared().newUIButtonFromTextureAtlas("huds", "selectable-slot-selectall-button-bg");
    if (_selectAllButton) {
        _selectAllButton->alignAllToCenter();
        _selectAllButton->setX(w * selectAllX);
        _selectAllButton->setY(h * selectAllY);
        addChild(_selectAllButton);
        _selectAllTick = hudImage("selectable-slot-selectall-button-tick");
        if (_selectAllTick) {
            // Scale 0 keeps the tick unseen until tweenSelectAllTick() grows it to 1.
            _selectAllTick->setScale(0);
            // The body is centred on the contents' origin.
            _selectAllButton->buttonContents()->addChild(_selectAllTick);
        }
    } else {
        rt::log().error("friend picker: no select-all button in atlas \"huds\"");
    }
    _selectAllLabel = std::make_shared<UIText>(w * selectAllLabelWidth, h * selectAllLabelHeight,
                                               Localizer::getLocalizedStringFor("Select all"), "select-all");
    _selectAllLabel->alignPivot();
    _selectAllLabel->setX(w * selectAllX);
    _selectAllLabel->setY(h * selectAllLabelY);
    addChild(_selectAllLabel);

    _sendButton = GameAssets::shared().newUIButtonFromTextureAtlas("huds", "button-dialog-send");
    if (_sendButton) {
        _sendButton->createText(Localizer::getLocalizedStringFor("Send"), "button-4", 0.6, 0.5);
        _sendButton->alignAllToCenter();
        // The body is centred on the contents' origin now.
        if (auto symbol = hudImage("button-send-symbol")) {
            // The body's middle is at 0, so the offset is negative to go left: a body 200 wide
            // puts the symbol at -56.
            symbol->setX(-_sendButton->buttonBody()->width() * sendSymbolX);
            _sendButton->buttonContents()->addChild(symbol);
        }
        _sendButton->setY(h * sendY);
        addChild(_sendButton);
    } else {
        rt::log().error("friend picker: no Send button in atlas \"huds\"");
    }

    // Without an application there is no search field, which is why the later uses of _searchField
    // test it for null.
    if (rt::Application* app = rt::Application::instance()) {
        rt::TextFieldFormat format;
        format.font = "Nunito Medium";
        format.size = searchFontSize * GlobalState::resolutionRatio;
        format.color = searchTextColour;
        format.hAlign = rt::HAlign::Center;
        _searchField = std::make_shared<rt::TextInput>(*app, rt::Rectangle{}, format);
        _searchField->setText(Localizer::getLocalizedStringFor("Search friend"));
        // Shown only while the picker is on the stage; it follows the tab from the first frame there.
        _searchField->setVisible(false);
        _searchField->addEventListener(rt::TextInput::FOCUS_IN, [this](rt::Event&) {
            // Only the first focus clears the prompt and hides the magnifier; coming back to the
            // field later keeps what was typed.
            if (!_firstFocus) return;
            _firstFocus = false;
            _searchField->setText("");
            if (_magnifier) _magnifier->setVisible(false);
        });
        _searchField->addEventListener(rt::TextInput::CHANGE, [this](rt::Event&) { searchTextChanged(); });
    }
    addEventListener(rt::Event::ADDED_TO_STAGE, [this](rt::Event& event) {
        // Acts only on the picker's own arrival, not on an event whose target is another object.
        if (event.target() != this || !_searchField) return;
        // The field is created with an empty rectangle, so it is placed before it is shown.
        followSearchTab();
        _searchField->setVisible(true);
    });
    addEventListener(rt::Event::REMOVED_FROM_STAGE, [this](rt::Event& event) {
        if (event.target() == this && _searchField) _searchField->setVisible(false);
    });
    addEventListener(rt::Event::ENTER_FRAME, [this](rt::Event&) { onFrame(); });
}

// Relative to the background's centre, where the dialog's children are placed. The list layer
// rests at this y when it is not scrolled, and scrolling adds an offset to it.
rt::Rectangle SelectableDialog::listArea() const {
    const double w = bg()->width();
    const double h = bg()->height();
    return {-w * listWidthShare / 2, -h * listTopShare, w * listWidthShare, h * listHeightShare};
}

void SelectableDialog::setTitle(const char* key) {
    _titleText = Localizer::getLocalizedStringFor(key);
    bg()->setTitleText(_titleText);
}

// The mode is left untouched, so sendEnergy() can be called before or after this. With no player
// the list stays empty.
void SelectableDialog::buildAppFriends() {
    if (const Player* player = Player::singleton()) {
        for (int i = 0; i < player->getNumberOfFriends(); ++i) {
            const std::string uid = player->getFriendUidAtIndex(i);
            addSlot(uid, player->getFriendNameAtIndex(i), GlobalStrings::facebookProfilePictureUrl(uid));
        }
    }
    built();
}

// Sets the mode to Invite itself, so a sendEnergy() call made earlier has no lasting effect.
void SelectableDialog::buildInvitableFriends() {
    setTitle("Invite friends");
    _mode = Mode::Invite;
    if (auto& platform = PlatformWrapper::platform) {
        for (int i = 0; i < platform->getNumberOfInvitableFriends(); ++i) {
            const std::string id = platform->getInvitableFriendIdAtIndex(i);
            addSlot(id, platform->getInvitableFriendNameAtIndex(i),
                    platform->getInvitableFriendPictureUrlFromUid(id));
        }
    }
    built();
}

void SelectableDialog::sendEnergy() {
    setTitle("Send Energies!");
    _mode = Mode::Send;
}

void SelectableDialog::addSlot(std::string uid, std::string name, std::string pictureUrl) {
    auto slot = std::make_shared<FriendSelectorSlot>(std::move(uid), std::move(name), std::move(pictureUrl));
    // Each change of a slot's selection re-checks the select-all tick, so deselecting one friend
    // also clears it.
    slot->onSelectionChangedCallback([this] { checkSelection(); });
    _listLayer->addChild(slot);
    _listedSlots.push_back(std::move(slot));
}

void SelectableDialog::built() {
    // Positions come first, because the picture requests depend on each slot's y.
    layOutSlots();
    requestPicturesInView();
}

void SelectableDialog::layOutSlots() {
    // The old _listHeight remains when nothing is listed; canScroll() tests for an empty list
    // before it reads the height.
    if (_listedSlots.empty()) return;
    const double gap = slotGap * GlobalState::resolutionRatio;
    const double centre = listArea().width / 2;
    for (std::size_t i = 0; i < _listedSlots.size(); ++i) {
        auto& slot = _listedSlots[i];
        const double line = static_cast<double>(i / 2);
        // With a centre of 150, a gap of 10 and slots 100 wide, the columns start at 40 and 160.
        // Slots 50 high then have their first two lines at y 10 and 70.
        slot->setX(i % 2 == 0 ? centre - gap - slot->slotWidth() : centre + gap);
        slot->setY(gap + (gap + slot->slotHeight()) * line);
    }
    const auto& first = _listedSlots.front();
    const auto& last = _listedSlots.back();
    // Counts the gap above the first line and the one below the last. Continuing the numbers
    // above, two lines give 60 + 20 + 50 = 130.
    _listHeight = (last->y() - first->y()) + 2 * gap + last->slotHeight();
}

void SelectableDialog::requestPicturesInView() {
    const rt::Rectangle area = listArea();
    const double offset = scrollOffset();
    for (const auto& slot : _listedSlots) {
        const double top = slot->y() + offset;
        // Judged by the slot's top edge, with one slot height of allowance below the area. For an
        // area 300 high and slots 50 high, tops from 0 to 350 qualify; a slot at y 70 with an
        // offset of -60 has its top at 10.
        if (top >= 0 && top <= area.height + slot->slotHeight())
            slot->invokeFbProfileInvitablePictureRequest();
    }
}

// Brings the select-all state in line with the slots and animates only when that state changes. An
// empty list counts as fully selected, since all_of is true for no elements.
void SelectableDialog::checkSelection() {
    const bool allSelected = std::all_of(_listedSlots.begin(), _listedSlots.end(),
                                         [](const auto& slot) { return slot->isSelected(); });
    if (allSelected && !_selectAll) {
        _selectAll = true;
        tweenSelectAllTick(1);
    } else if (!allSelected && _selectAll) {
        _selectAll = false;
        tweenSelectAllTick(0);
    }
}

void SelectableDialog::tweenSelectAllTick(double scale) {
    if (!_selectAllTick) return;
    auto& juggler = rt::Juggler::shared();
    // Drops a tween that may still be running, or two of them would write to the same scale after
    // quick taps.
    if (_selectAllTween) juggler.remove(_selectAllTween);
    _selectAllTween = juggler.tween(_selectAllTick, tickSeconds, rt::Transitions::easeOut);
    _selectAllTween->animate(rt::prop::scaleX(_selectAllTick), scale);
    _selectAllTween->animate(rt::prop::scaleY(_selectAllTick), scale);
}

void SelectableDialog::toggleSelectAll() {
    _selectAll = !_selectAll;
    // Slots hidden by the search are not touched and keep their own selection.
    for (const auto& slot : _listedSlots) {
        if (_selectAll)
            slot->select();
        else
            slot->deselect();
    }
    tweenSelectAllTick(_selectAll ? 1 : 0);
}

void SelectableDialog::searchTextChanged() {
    const std::string query = _searchField ? lowerCase(_searchField->text()) : std::string();
    // Hidden slots rejoin the list before filtering, so a shorter or changed query can bring them
    // back.
    _listedSlots.insert(_listedSlots.end(), _hiddenSlots.begin(), _hiddenSlots.end());
    _hiddenSlots.clear();
    // From the end: slots come back later in the reverse of the order they were hidden in.
    for (std::size_t i = _listedSlots.size(); i-- > 0;) {
        auto& slot = _listedSlots[i];
        // An empty query is found in every name, so clearing the field lists everyone again.
        const bool matches = slot->lowerCaseName().find(query) != std::string::npos;
        slot->setVisible(matches);
        // Going from the end, A, B, C with a query that fits only A hides C, then B; clearing the
        // query lists A, C, B.
        if (!matches) _hiddenSlots.push_back(slot);
    }
    // Visibility, set just above, marks what to drop. The hidden list already shares ownership of
    // these slots, so erasing them here does not destroy them.
    std::erase_if(_listedSlots, [](const auto& slot) { return !slot->visible(); });

    // The filtered list may be much shorter, so movement and offset from the old one are dropped
    // before the new layout. The picture requests then work from the top of the list.
    _scroller.reset();
    _listLayer->setY(listArea().y);
    layOutSlots();
    requestPicturesInView();
    // The set of listed slots has changed without any slot being tapped, so the tick is checked by
    // hand.
    checkSelection();
}

void SelectableDialog::onTriggered(rt::Event& event) {
    const auto* target = event.target();
    if (_sendButton && target == _sendButton.get()) {
        playSelect();
        sendNextBatch();
    } else if (_selectAllButton && target == _selectAllButton.get()) {
        toggleSelectAll();
        playSelect();
    } else {
        ClosableDialog::onTriggered(event);
    }
}

// Gathers the next selected, unsent slots up to maxBatchSize and hands them to the platform. With
// five selected and a limit of two, successive calls send 2, 2 and 1, and the fourth finds none
// and ends the run. Slots hidden by the search are left out even if selected.
void SelectableDialog::sendNextBatch() {
    _currentBatch.clear();
    std::string ids;
    for (const auto& slot : _listedSlots) {
        if (_currentBatch.size() >= maxBatchSize) break;
        if (!slot->isSelected() || _sentSlots.contains(slot.get())) continue;
        // Marked when handed over, before the result is known; this is what lets the next call
        // carry on after this batch.
        _sentSlots.insert(slot.get());
        if (!ids.empty()) ids += ',';
        ids += slot->getFbUid();
        _currentBatch.push_back(slot->getFbUid());
    }
    // Reached after the last batch, and also when Send is tapped with nobody selected.
    if (_currentBatch.empty()) {
        endSending();
        return;
    }
    AppDirector* director = AppDirector::singleton();
    auto& platform = PlatformWrapper::platform;
    if (!director || !platform) {
        // Nobody could hand the result back: sending would never end.
        rt::log().error("friend picker: no platform layer to send {} requests through", _currentBatch.size());
        endSending();
        return;
    }
    // Registered before the request goes out, so the result has a listener to return to.
    // shared_from_this() needs the picker to be owned by a shared_ptr.
    director->setFacebookUIListener(std::static_pointer_cast<SelectableDialog>(shared_from_this()));
    switch (_mode) {
        case Mode::Ask:
            platform->requestEnergyWithFriendIds(ids);
            break;
        case Mode::Send:
            platform->sendEnergyWithFriendIds(ids);
            break;
        case Mode::Invite:
            platform->inviteFriendsWithFriendIds(ids);
            break;
    }
}

// Forgets who was sent to, so a later Send would start again from the first selected slot. The
// callback runs last because it may close the picker.
void SelectableDialog::endSending() {
    _sentSlots.clear();
    _currentBatch.clear();
    if (dialogClosedCallback()) dialogClosedCallback()();
}

void SelectableDialog::facebookUICallback(const FacebookUIResult& result) {
    // Closing may drop the director's hold on the picker while this runs.
    auto self = shared_from_this();
    // The presence of the key is enough, whatever its value: one failed batch ends the run and the
    // remaining ones are not sent.
    if (result.contains("error_code")) {
        endSending();
        return;
    }
    // Has to happen before sendNextBatch(), which clears _currentBatch. Invitations are not
    // recorded with the player.
    if (Player* player = Player::singleton()) {
        if (_mode == Mode::Ask) player->sendRequestEnergyToFriends(_currentBatch);
        if (_mode == Mode::Send) player->sendEnergyGiftToUids(_currentBatch);
    }
    sendNextBatch();
}

bool SelectableDialog::canScroll() const {
    return !_listedSlots.empty() && _listHeight >= listArea().height;
}

void SelectableDialog::onTouch(rt::Event& event) {
    // The cast relies on this handler being registered for TOUCH events alone.
    const auto& touchEvent = static_cast<rt::TouchEvent&>(event);
    const rt::Touch* touch = touchEvent.getTouch(*_listLayer);
    if (!touch) return;
    _scroller.follow(*touch, canScroll());
}

void SelectableDialog::onFrame() {
    // The text field is never added as a child, so it does not move with the dialog and has to be
    // placed again every frame.
    followSearchTab();
    if (!_scroller.moving()) return;
    const rt::Rectangle area = listArea();
    const double offset = _scroller.step(KineticScroller::Axis::Y, scrollOffset(), area.height, _listHeight);
    _listLayer->setY(area.y + offset);
    // Pictures are requested once the list comes to rest, so slots that only pass by during a
    // scroll are not asked for.
    if (!_scroller.moving()) requestPicturesInView();
}

void SelectableDialog::followSearchTab() {
    if (_searchField && _searchTab) _searchField->setViewPort(_searchTab->getBounds(nullptr));
}

void SelectableDialog::onDispose() {
    // Not being a child, the field needs its own dispose call. Clearing the pointer makes the null
    // tests in the stage and frame handlers skip it from then on.
    if (_searchField) _searchField->dispose();
    _searchField = nullptr;
    // Takes the tween out of the shared juggler, which would otherwise go on animating the tick of
    // a disposed dialog.
    if (_selectAllTween) rt::Juggler::shared().remove(_selectAllTween);
    ClosableDialog::onDispose();
}

}  // namespace bm
