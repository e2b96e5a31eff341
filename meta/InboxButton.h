#pragma once

#include <memory>

#include "player/FbRequestListener.h"
#include "runtime/display/Image.h"
#include "runtime/display/Sprite.h"
#include "shell/UIText.h"
#include "shell/UIToggleButton.h"

namespace bm {

// The inbox button at the top right, with a badge counting the pending requests. The badge shows when the
// player reports a longer request list and hides only when the inbox is opened.
class InboxButton : public UIToggleButton, public FbRequestListener {
  public:
    // The badge's centre from the button's, in shares of the button's width and height.
    static constexpr double badgeXRatio = 0.4;
    static constexpr double badgeYRatio = -0.4;

    // Shows the badge when requests are pending, and registers as the player's request listener.
    static std::shared_ptr<InboxButton> create(std::shared_ptr<rt::Texture> texture,
                                               std::shared_ptr<rt::Texture> badge);
    InboxButton(std::shared_ptr<rt::Texture> texture, std::shared_ptr<rt::Texture> badge);
    ~InboxButton() override;

    void gotUnreadFbRequestListener() override;
    void clearNotification();

    bool badgeShown() const { return _badge->visible(); }
    const std::shared_ptr<UIText>& countLabel() const { return _countLabel; }

  private:
    void showBadge(int count);

    std::shared_ptr<rt::Sprite> _badge = std::make_shared<rt::Sprite>();
    std::shared_ptr<UIText> _countLabel;
};

}  // namespace bm
