#include "meta/LoseGameDialog.h"

namespace bm {

LoseGameDialog::LoseGameDialog(int level, int levelType, int, int, std::string progressText)
    : _level(level), _levelType(levelType), _progressText(std::move(progressText)) {
    setLevel(level);
    _retryButton = addActionButton("Retry");
}

void LoseGameDialog::onTriggered(rt::Event& event) {
    if (_retryButton && event.target() == _retryButton.get()) {
        // Set first: the closed callback may already read it.
        _didClickRetry = true;
        notifyClosed(dialogClosedCallback());
        return;
    }
    ClosableDialog::onTriggered(event);
}

}  // namespace bm
