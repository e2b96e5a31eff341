/*
 * Turns the player's pending requests into rows and lets the user scroll them and dismiss them one
 * by one. createInboxRequestSlots fills the list and must be called after construction, which
 * builds only the frame, the clipped layer and the promotional line. Touches go to the scroller,
 * and a frame handler applies the scroller's motion to the layer's y. When a row reports that it
 * is done, it fades out while the others slide into their new places.
 */
#include "meta/InboxDialog.h"

#include <algorithm>
#include <string>
#include <utility>

#include "player/Player.h"
#include "runtime/anim/Juggler.h"
#include "runtime/anim/Transitions.h"
#include "runtime/display/TouchEvent.h"
#include "shell/GlobalState.h"
#include "shell/lang/Localizer.h"

namespace bm {

namespace {

// Senders of one kind gathered until a row is full.
struct Group {
    int kind;
    std::vector<std::string> senders;
};

}  // namespace

InboxDialog::InboxDialog() : ClosableDialog(DialogSize::Small) {
    bg()->setTitleText(Localizer::getLocalizedStringFor("Messages"));
    const rt::Rectangle area = listArea();
    _listArea->setX(area.x);
    _listArea->setY(area.y);
    // An invisible quad fills the whole area beneath the rows, so the gaps between them are
    // covered too.
    _touchCatcher = std::make_shared<rt::Quad>(area.width, area.height);
    _touchCatcher->setAlpha(0);
    _listArea->addChild(_touchCatcher);
    // The mask is a child of the fixed area, not of the layer it clips, so it stays put while the
    // layer scrolls.
    _clipMask = std::make_shared<rt::Quad>(area.width, area.height);
    _listArea->addChild(_clipMask);
    _listLayer->setMask(_clipMask);
    _listArea->addChild(_listLayer);
    addChild(_listArea);
    // The close button stays above the list.
    if (closeButton()) addChild(closeButton());

    const double h = bg()->height();
    _promoText =
        std::make_shared<UIText>(bg()->width() * promoWidth, h * elementLayerBottom, "", "description-1");
    _promoText->alignPivot();
    // Centres the text in the strip below the list. If elementLayerBottom were 0.2 and h 1000, the
    // box would be 200 high with its centre at y 400, reaching down to the bottom edge at 500.
    _promoText->setY(h / 2 - h * elementLayerBottom / 2);
    addChild(_promoText);
    showPromotionalCode();

    _listArea->addEventListener(rt::Event::TOUCH, [this](rt::Event& event) { onTouch(event); });
    addEventListener(rt::Event::ENTER_FRAME, [this](rt::Event&) { onFrame(); });
}

rt::Rectangle InboxDialog::listArea() const {
    const double w = bg()->width();
    const double h = bg()->height();
    // With y growing downwards from the centre, a height of 1000 puts the top at 500 - 840 = -340.
    const double top = h / 2 - h * elementLayerTop;
    return {-w * listAreaWidth / 2, top, w * listAreaWidth, h * (elementLayerTop - elementLayerBottom)};
}

void InboxDialog::showPromotionalCode() {
    const Player* player = Player::singleton();
    const int level = player ? player->promotionalLevel() : -1;
    // A negative level, also used when there is no player, hides the line. The text comes one
    // level early: for level 10 it is set once the reached level is 9, and before that the label
    // stays empty.
    _promoText->setVisible(level >= 0);
    if (level >= 0 && player->getReachedLevel() + 1 >= level)
        _promoText->setText("Promotional Code: " + player->promotionalCode());
}

void InboxDialog::clearRows() {
    for (const auto& row : _requestSlots) {
        // Tweens go first, so the juggler stops driving rows that leave the list. Rows already
        // fading out are no longer in _requestSlots and finish on their own.
        rt::Juggler::shared().removeTweens(row);
        row->removeFromParent(true);
    }
    _requestSlots.clear();
}

void InboxDialog::addRow(int kind, const std::vector<std::string>& senders) {
    auto row =
        std::make_shared<FbRequestSlot>([this](FbRequestSlot& done) { removeRow(done); }, "request-slot-bg");
    for (const std::string& uid : senders)
        row->addUid(uid);
    row->beEnergyRelatedRequest(kind);
    _requestSlots.push_back(row);
    _listLayer->addChild(row);
}

void InboxDialog::createInboxRequestSlots() {
    clearRows();
    _scroller.reset();
    _listLayer->setY(0);
    // Reset here because layOutRows returns before computing a height when there are no rows.
    _listHeight = 0;
    const Player* player = Player::singleton();
    Group gifts{FbRequestSlot::giftKind, {}};
    Group asks{FbRequestSlot::askKind, {}};
    const int count = player ? player->getNumberOfFbRequests() : 0;
    for (int i = 0; i < count; ++i) {
        const auto request = player->getFbRequestAtIndex(i);
        if (!request) continue;
        // Requests of any other kind get no row.
        Group* group = request->rt == gifts.kind ? &gifts : request->rt == asks.kind ? &asks : nullptr;
        if (!group) continue;
        group->senders.push_back(request->uid);
        // A row is made as soon as its group is full, and leftovers follow at the end, gifts
        // before asks. With maxSenders at 5, seven gifts and two asks give rows of five gifts, two
        // gifts and two asks.
        if (static_cast<int>(group->senders.size()) < FbRequestSlot::maxSenders) continue;
        addRow(group->kind, group->senders);
        group->senders.clear();
    }
    for (const Group* group : {&gifts, &asks})
        if (!group->senders.empty()) addRow(group->kind, group->senders);
    layOutRows(false);
}

rt::Point InboxDialog::rowPlace(int index) const {
    const double gap = rowGap * GlobalState::resolutionRatio;
    const auto& row = _requestSlots.at(index);
    const double h = row->rowHeight();
    // One gap precedes each row: with a gap of 20 and rows 100 high, the tops lie at 20, 140 and
    // 260.
    return {(listArea().width - row->rowWidth()) / 2, gap * (index + 1) + h * index};
}

void InboxDialog::layOutRows(bool animated) {
    const int n = static_cast<int>(_requestSlots.size());
    if (n == 0) return;
    for (int i = 0; i < n; ++i) {
        const auto& row = _requestSlots[i];
        const rt::Point place = rowPlace(i);
        // An earlier slide must stop first, or it would keep pulling the row towards its old
        // place.
        rt::Juggler::shared().removeTweens(row);
        if (!animated) {
            row->setX(place.x);
            row->setY(place.y);
            continue;
        }
        auto tween = rt::Juggler::shared().tween(row, relayoutSeconds, rt::Transitions::easeInOut);
        tween->animate(rt::Property::of(row, &rt::Sprite::x, &rt::Sprite::setX), place.x);
        tween->animate(rt::Property::of(row, &rt::Sprite::y, &rt::Sprite::setY), place.y);
    }
    const double gap = rowGap * GlobalState::resolutionRatio;
    // Takes the first row's height for all. Three rows of 100 with gaps of 20 need 3 * 120 + 20 =
    // 380; in an area of 300 the layer's y may then go no lower than -80.
    _listHeight = n * (_requestSlots.front()->rowHeight() + gap) + gap;
    const double areaHeight = listArea().height;
    // A list that came to fit has nowhere to scroll: back to its top, or its first rows stay out of reach.
    if (_listHeight > areaHeight)
        _listLayer->setY(std::max(_listLayer->y(), areaHeight - _listHeight));
    else
        _listLayer->setY(0);
}

void InboxDialog::removeRow(FbRequestSlot& row) {
    auto found = std::find_if(_requestSlots.begin(), _requestSlots.end(),
                              [&](const auto& slot) { return slot.get() == &row; });
    // A row that has already left is ignored, so a second report from it changes nothing.
    if (found == _requestSlots.end()) return;
    // Keeps the row alive after the erase, which may drop the last other reference the dialog
    // holds to it.
    std::shared_ptr<FbRequestSlot> leaving = *found;
    _requestSlots.erase(found);
    rt::Juggler::shared().removeTweens(leaving);
    auto fade = rt::Juggler::shared().tween(leaving, fadeOutSeconds, rt::Transitions::easeIn);
    // The completion callback holds the row weakly, so it does not itself prolong the row's life.
    std::weak_ptr<FbRequestSlot> weak = leaving;
    fade->animate(rt::Property::of(leaving, &rt::Sprite::alpha, &rt::Sprite::setAlpha), 0)
        .setOnComplete([weak] {
            if (auto gone = weak.lock()) gone->removeFromParent(true);
        });
    layOutRows(true);
}

void InboxDialog::onTouch(rt::Event& event) {
    const auto& touchEvent = static_cast<rt::TouchEvent&>(event);
    const rt::Touch* touch = touchEvent.getTouch(*_listArea);
    if (!touch) return;
    _scroller.follow(*touch, _listHeight >= listArea().height);
}

void InboxDialog::onFrame() {
    // While the scroller rests, the y set by layOutRows stands.
    if (!_scroller.moving()) return;
    _listLayer->setY(
        _scroller.step(KineticScroller::Axis::Y, _listLayer->y(), listArea().height, _listHeight));
}

}  // namespace bm
