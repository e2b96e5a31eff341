#include "meta/WonGameDialog.h"

namespace bm {

WonGameDialog::WonGameDialog(int level, int score) : _level(level), _score(score) {
    setLevel(level);
    _nextButton = addActionButton("Next");
}

void WonGameDialog::onTriggered(rt::Event& event) {
    if (_nextButton && event.target() == _nextButton.get()) {
        // Set first: the closed callback may already read it.
        _didClickNext = true;
        notifyClosed(dialogClosedCallback());
        return;
    }
    ClosableDialog::onTriggered(event);
}

}  // namespace bm
