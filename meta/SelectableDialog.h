#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "meta/FriendSelectorSlot.h"
#include "player/FacebookUIListener.h"
#include "runtime/anim/Tween.h"
#include "runtime/display/Image.h"
#include "runtime/display/Quad.h"
#include "runtime/display/Rectangle.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/TextInput.h"
#include "shell/ClosableDialog.h"
#include "shell/KineticScroller.h"
#include "shell/UIText.h"

namespace bm {

// The friend picker: asks friends in the game for energy, sends them energy, or invites friends. A search
// field filters a two-column list of friends that scrolls kinetically; Send hands the chosen friends to the
// platform's request dialogs in batches and closes when sending ends.
class SelectableDialog : public ClosableDialog, public FacebookUIListener {
  public:
    enum class Mode { Ask, Send, Invite };

    // Units between the slots and the list's edges, times the resolution ratio.
    static constexpr double slotGap = 12;
    static constexpr std::size_t maxBatchSize = 48;
    // The list area, as shares of the background: its height, the distance of its top above the centre,
    // its width.
    static constexpr double listHeightShare = 0.464;
    static constexpr double listTopShare = 0.21;
    static constexpr double listWidthShare = 0.96;
    static constexpr double tickSeconds = 0.2;
    static constexpr double searchFontSize = 24;

    // The empty picker in ask mode.
    SelectableDialog();

    // The player's friends in the game, in ask mode unless sendEnergy switches to send mode.
    void buildAppFriends();
    // The friends that can be invited (invite mode).
    void buildInvitableFriends();
    // Send mode for the friends of buildAppFriends.
    void sendEnergy();
    Mode mode() const { return _mode; }
    const std::string& titleText() const { return _titleText; }

    void facebookUICallback(const FacebookUIResult& result) override;

    // The search text changed (the field reports each edit).
    void searchTextChanged();
    // Every listed slot selected (or none listed): the select-all flag goes on; any unselected: it goes off.
    void checkSelection();
    // Starts the pictures of the listed slots in view.
    void requestPicturesInView();

    const std::vector<std::shared_ptr<FriendSelectorSlot>>& listedSlots() const { return _listedSlots; }
    const std::vector<std::shared_ptr<FriendSelectorSlot>>& hiddenSlots() const { return _hiddenSlots; }
    const std::vector<std::string>& currentBatch() const { return _currentBatch; }
    bool selectAll() const { return _selectAll; }
    bool firstFocus() const { return _firstFocus; }
    // Null without an application to draw on.
    const std::shared_ptr<rt::TextInput>& searchField() const { return _searchField; }
    // Null when their pictures are missing (logged).
    const std::shared_ptr<rt::Image>& searchTab() const { return _searchTab; }
    const std::shared_ptr<rt::Image>& magnifier() const { return _magnifier; }
    const std::shared_ptr<UIButton>& sendButton() const { return _sendButton; }
    const std::shared_ptr<UIButton>& selectAllButton() const { return _selectAllButton; }
    const std::shared_ptr<rt::Image>& selectAllTick() const { return _selectAllTick; }

    // The list area in the dialog's coordinates.
    rt::Rectangle listArea() const;
    const std::shared_ptr<rt::Sprite>& listLayer() const { return _listLayer; }
    double scrollOffset() const { return _listLayer->y() - listArea().y; }
    double listHeight() const { return _listHeight; }
    const KineticScroller& scroller() const { return _scroller; }

  protected:
    void onDispose() override;

  private:
    void onTriggered(rt::Event& event) override;
    void onTouch(rt::Event& event);
    void onFrame();
    void addSlot(std::string uid, std::string name, std::string pictureUrl);
    void built();
    void layOutSlots();
    void setTitle(const char* key);
    void tweenSelectAllTick(double scale);
    void toggleSelectAll();
    void sendNextBatch();
    void endSending();
    void followSearchTab();
    bool canScroll() const;

    Mode _mode = Mode::Ask;
    std::string _titleText;
    std::vector<std::shared_ptr<FriendSelectorSlot>> _listedSlots;
    std::vector<std::shared_ptr<FriendSelectorSlot>> _hiddenSlots;
    std::vector<std::string> _currentBatch;
    std::set<const FriendSelectorSlot*> _sentSlots;
    bool _selectAll = false;
    bool _firstFocus = true;
    double _listHeight = 0;
    KineticScroller _scroller;

    std::shared_ptr<rt::TextInput> _searchField;
    std::shared_ptr<rt::Image> _searchTab;
    std::shared_ptr<rt::Image> _magnifier;
    std::shared_ptr<rt::Quad> _backdrop;
    std::shared_ptr<rt::Quad> _clipMask;
    std::shared_ptr<rt::Sprite> _listLayer = std::make_shared<rt::Sprite>();
    std::shared_ptr<UIButton> _sendButton;
    std::shared_ptr<UIButton> _selectAllButton;
    std::shared_ptr<rt::Image> _selectAllTick;
    std::shared_ptr<UIText> _selectAllLabel;
    std::shared_ptr<rt::Tween> _selectAllTween;
};

}  // namespace bm
