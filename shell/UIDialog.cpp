/*
 * Assembles the frame shared by dialogs: a background of the chosen size, a close button and
 * optional action buttons. Positions are shares of the background's size, measured from its
 * centre, so the background has to exist before any button is placed.
 */
#include "shell/UIDialog.h"

#include "runtime/core/Log.h"
#include "shell/GameAssets.h"
#include "shell/LargeDialogBg.h"
#include "shell/MediumDialogBg.h"
#include "shell/SmallDialogBg.h"
#include "shell/SoundManager.h"
#include "shell/lang/Localizer.h"

namespace bm {

namespace {

std::shared_ptr<UIDialogBg> makeBackground(DialogSize size) {
    switch (size) {
        case DialogSize::Small:
            return std::make_shared<SmallDialogBg>();
        case DialogSize::Medium:
            return std::make_shared<MediumDialogBg>();
        case DialogSize::Large:
            return std::make_shared<LargeDialogBg>();
    }
    // Reached only by a number cast to the enum, since each named size returns above.
    rt::log().error("Dialog size code {} is not 1, 2 or 3; the small background is used",
                    static_cast<int>(size));
    return std::make_shared<SmallDialogBg>();
}

}  // namespace

UIDialog::UIDialog(DialogSize size) : _size(size), _bg(makeBackground(size)) {
    _bg->alignPivot();
    addChild(_bg);

    _closeButton = GameAssets::shared().newUIButtonFromTextureAtlas("huds", "button-close-dialog");
    if (!_closeButton) {
        rt::log().error("Dialog without its close button: \"button-close-dialog\" of \"huds\" is missing");
        // The dialog stays usable, but its close button remains null.
        return;
    }
    _closeButton->alignAllToCenter();
    _closeButton->setX(_bg->width() * closeButtonOffsetX);
    _closeButton->setY(_bg->height() * closeButtonOffsetY);
    addChild(_closeButton);
}

void UIDialog::notifyClosed(const std::function<void()>& callback) {
    // A copy: the callback may replace the stored one or dispose the dialog that holds it.
    if (auto call = callback) call();
    // Nothing here touches a member after the callback, which may have disposed the dialog.
    // Without a sound manager the close is silent.
    if (auto* sound = SoundManager::singleton()) sound->playSFX("select");
}

std::shared_ptr<UIButton> UIDialog::addActionButton(const char* captionKey, double offsetY) {
    auto button = GameAssets::shared().newUIButtonFromTextureAtlas("huds", "button-dialog-medium-green");
    // Callers must expect null when the atlas lacks the button.
    if (!button) return nullptr;
    button->createText(Localizer::getLocalizedStringFor(captionKey), "button-4", 0.5, 0.5);
    button->alignAllToCenter();
    // An offset of 0.25 on a background 400 high gives y = 100, below the centre.
    button->setY(_bg->height() * offsetY);
    addChild(button);
    return button;
}

}  // namespace bm
