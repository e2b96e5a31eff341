#pragma once

#include <functional>
#include <memory>

#include "runtime/display/Event.h"
#include "runtime/display/Sprite.h"
#include "shell/DialogSize.h"
#include "shell/UIButton.h"
#include "shell/UIDialogBg.h"

namespace bm {

// A modal dialog: a background of one of three sizes with its title, and a close button at its upper right.
// The origin is the centre of the background. The dialog does not react to its close button; each dialog
// class compares the targets of the triggered events it receives with closeButton.
class UIDialog : public rt::Sprite {
  public:
    // Shares of the background's width and height.
    static constexpr double closeButtonOffsetX = 0.45;
    static constexpr double closeButtonOffsetY = -0.45;

    // A size outside the three gets the small background (logged).
    explicit UIDialog(DialogSize size);

    DialogSize size() const { return _size; }
    const std::shared_ptr<UIDialogBg>& bg() const { return _bg; }
    // Null when the huds atlas lacks the close picture (logged).
    const std::shared_ptr<UIButton>& closeButton() const { return _closeButton; }

    // What the director asks of a dialog while it shows it; a plain dialog has nothing beside it.
    // Room the dialog takes beside its background, in its own units; the director sizes both as one block.
    virtual double sidePanelWidth() const { return 0; }
    virtual double sidePanelHeight() const { return 0; }
    // Before the director sizes the dialog for the current screen.
    virtual void layOutForScreen() {}
    // The slide in has ended.
    virtual void onSlidIn() {}
    // A level starts while the dialog is in front; it is dismissed next.
    virtual void onLevelStart() {}

  protected:
    bool isCloseButton(const rt::Event& event) const {
        return _closeButton && event.target() == _closeButton.get();
    }
    // What every dialog does when the player closes it: the closed callback if one is set, then "select".
    static void notifyClosed(const std::function<void()>& callback);
    // The green action button (Play, Next, Retry, Continue) with the localised caption of the key, centred
    // at `offsetY` of the background height below the centre, above everything; null when the picture is
    // missing (logged).
    std::shared_ptr<UIButton> addActionButton(const char* captionKey, double offsetY);

  private:
    DialogSize _size;
    std::shared_ptr<UIDialogBg> _bg;
    std::shared_ptr<UIButton> _closeButton;
};

}  // namespace bm
