#include "meta/SelectLevelDialog.h"

#include "shell/SoundManager.h"

namespace bm {

SelectLevelDialog::SelectLevelDialog(int level) : _level(level) {
    _playButton = addActionButton("Play!");
}

void SelectLevelDialog::onTriggered(rt::Event& event) {
    if (_playButton && event.target() == _playButton.get()) {
        didClickPlay();
        return;
    }
    LeaderboardDialog::onTriggered(event);
}

void SelectLevelDialog::didClickPlay() {
    if (auto* sound = SoundManager::singleton()) sound->playSFX("select");
}

}  // namespace bm
