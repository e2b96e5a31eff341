#pragma once

#include <memory>
#include <vector>

#include "meta/FbRequestSlot.h"
#include "runtime/display/Event.h"
#include "runtime/display/Quad.h"
#include "runtime/display/Sprite.h"
#include "shell/ClosableDialog.h"
#include "shell/GameConfig.h"
#include "shell/KineticScroller.h"
#include "shell/UIText.h"

namespace bm {

// The inbox of the player's pending requests: rows of up to five senders of one kind in a clipped list that
// scrolls kinetically, and the promotional-code line below it.
class InboxDialog : public ClosableDialog {
  public:
    // Shares of the dialog height, measured up from its bottom edge.
    static constexpr double elementLayerTop = 0.84;
    static constexpr double elementLayerBottom = GameConfig::inboxDialogValues.elementLayerBottom;
    // Shares of the dialog width.
    static constexpr double listAreaWidth = 0.9;
    static constexpr double promoWidth = 0.9;
    // Design units between rows, times the resolution ratio.
    static constexpr double rowGap = 20;
    static constexpr double relayoutSeconds = 0.5;
    static constexpr double fadeOutSeconds = 0.25;

    InboxDialog();

    // Drops any rows, scrolls back to the top and builds the rows from the player's pending requests.
    void createInboxRequestSlots();

    // The list area in the dialog's coordinates (origin at the centre).
    rt::Rectangle listArea() const;
    const std::vector<std::shared_ptr<FbRequestSlot>>& requestSlots() const { return _requestSlots; }
    const std::shared_ptr<rt::Sprite>& listLayer() const { return _listLayer; }
    const std::shared_ptr<rt::Quad>& touchCatcher() const { return _touchCatcher; }
    const std::shared_ptr<UIText>& promoText() const { return _promoText; }
    double scrollOffset() const { return _listLayer->y(); }
    double listHeight() const { return _listHeight; }
    bool grabbed() const { return _scroller.dragging(); }
    double velocity() const { return _scroller.velocityY(); }
    // The place row i takes in the list layer.
    rt::Point rowPlace(int index) const;

  private:
    void onTouch(rt::Event& event);
    void onFrame();
    void layOutRows(bool animated);
    void removeRow(FbRequestSlot& row);
    void clearRows();
    void addRow(int kind, const std::vector<std::string>& senders);
    void showPromotionalCode();

    std::vector<std::shared_ptr<FbRequestSlot>> _requestSlots;
    std::shared_ptr<rt::Sprite> _listArea = std::make_shared<rt::Sprite>();
    std::shared_ptr<rt::Sprite> _listLayer = std::make_shared<rt::Sprite>();
    std::shared_ptr<rt::Quad> _clipMask;
    std::shared_ptr<rt::Quad> _touchCatcher;
    std::shared_ptr<UIText> _promoText;
    double _listHeight = 0;
    KineticScroller _scroller;
};

}  // namespace bm
