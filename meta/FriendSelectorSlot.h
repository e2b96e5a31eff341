#pragma once

#include <functional>
#include <memory>
#include <string>

#include "runtime/anim/Tween.h"
#include "runtime/display/Image.h"
#include "shell/UIButton.h"
#include "shell/UIText.h"
#include "shell/WebImage.h"

namespace bm {

// One friend in the friend picker: picture, name and a selector ring whose tick shows the selection. The
// whole slot is the button; a tap flips the selection and reports it. The origin is the top-left corner.
class FriendSelectorSlot : public UIButton {
  public:
    // Shares of the slot's width.
    static constexpr double pictureWidthShare = 0.17;
    static constexpr double tickSeconds = 0.2;

    FriendSelectorSlot(std::string uid, std::string name, std::string pictureUrl);

    bool isSelected() const { return _selected; }
    void select();
    void deselect();
    // Starts the picture's download (once per run and name).
    void invokeFbProfileInvitablePictureRequest();

    const std::string& getFbName() const { return _name; }
    const std::string& getFbUid() const { return _uid; }
    // The name in lower case, as the search compares it.
    const std::string& lowerCaseName() const { return _lowerCaseName; }
    const std::shared_ptr<WebImage>& picture() const { return _picture; }
    const std::shared_ptr<UIText>& nameLabel() const { return _nameLabel; }
    // Null when the picture is missing (logged).
    const std::shared_ptr<rt::Image>& tick() const { return _tick; }

    // After a tap has flipped the selection.
    void onSelectionChangedCallback(std::function<void()> callback) {
        _selectionChanged = std::move(callback);
    }

    double slotWidth() const { return buttonBody()->width(); }
    double slotHeight() const { return buttonBody()->height(); }

  protected:
    void onDispose() override;

  private:
    void tweenTick(double scale);

    std::string _uid;
    std::string _name;
    std::string _lowerCaseName;
    std::shared_ptr<WebImage> _picture;
    std::shared_ptr<UIText> _nameLabel;
    std::shared_ptr<rt::Image> _ring;
    std::shared_ptr<rt::Image> _tick;
    std::shared_ptr<rt::Tween> _tickTween;
    bool _selected = false;
    std::function<void()> _selectionChanged;
};

}  // namespace bm
