#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "player/FacebookUIListener.h"
#include "runtime/display/Event.h"
#include "runtime/display/Image.h"
#include "runtime/display/Sprite.h"
#include "shell/UIButton.h"
#include "shell/UIText.h"

namespace bm {

// One inbox row: up to five senders of one request kind, with Accept (gifts) or Send (asks) and Ignore.
// Its origin is the background's top-left corner. The row calls its remove callback with itself once it is
// done; a disposed row drops the callback.
class FbRequestSlot : public rt::Sprite, public FacebookUIListener {
  public:
    using RemoveCallback = std::function<void(FbRequestSlot&)>;

    static constexpr int giftKind = 1;
    static constexpr int askKind = 2;
    static constexpr int maxSenders = 5;

    // `bgName` is a picture of the "huds" atlas; its size is the row's.
    FbRequestSlot(RemoveCallback removeCallback, const std::string& bgName);

    void addUid(const std::string& uid);
    // Shows the kind's button, the symbol, the description and the senders' pictures (once).
    void beEnergyRelatedRequest(int kind);
    // The result of the send-energy dialog this row opened for its first remaining sender.
    void facebookUICallback(const FacebookUIResult& result) override;

    // The text after the first sender's name for n senders of the kind.
    static std::string descriptionSuffix(int kind, int n);

    int kind() const { return _kind; }
    const std::vector<std::string>& uids() const { return _uids; }
    double rowWidth() const;
    double rowHeight() const;
    const std::shared_ptr<UIText>& description() const { return _description; }
    // Null when the picture is missing (logged).
    const std::shared_ptr<UIButton>& ignoreButton() const { return _ignoreButton; }
    const std::shared_ptr<UIButton>& acceptButton() const { return _acceptButton; }
    const std::shared_ptr<UIButton>& sendButton() const { return _sendButton; }
    const std::shared_ptr<rt::Image>& symbol() const { return _symbol; }
    const std::array<std::shared_ptr<rt::Image>, maxSenders>& frames() const { return _frames; }
    int picturesShown() const { return _picturesShown; }

  protected:
    void onDispose() override;

  private:
    void onTriggered(rt::Event& event);
    void accept();
    void sendToFirstSender();
    void ignore();
    void finish();
    std::weak_ptr<FbRequestSlot> weakSelf();

    RemoveCallback _removeCallback;
    int _kind = 0;
    std::vector<std::string> _uids;
    bool _busy = false;

    std::shared_ptr<rt::Image> _bg;
    std::shared_ptr<UIButton> _ignoreButton;
    std::shared_ptr<UIButton> _acceptButton;
    std::shared_ptr<UIButton> _sendButton;
    std::shared_ptr<UIText> _description;
    std::shared_ptr<rt::Image> _symbol;
    std::array<std::shared_ptr<rt::Image>, maxSenders> _frames;
    int _picturesShown = 0;
};

}  // namespace bm
