#include "meta/SelectLevelDialog.h"

#include "director/AppDirector.h"
#include "runtime/core/Log.h"
#include "shell/GameConfig.h"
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
    ClosableDialog::onTriggered(event);
}

void SelectLevelDialog::didClickPlay() {
    if (auto* sound = SoundManager::singleton()) sound->playSFX("select");
    // The map never offers a level past the last one.
    if (_level > GameConfig::maxLevel) {
        rt::log().warn("level-start dialog: level {} is past the last level", _level);
        return;
    }
    if (auto* director = AppDirector::singleton()) director->goToGamePlayLevel(_level);
}

}  // namespace bm
