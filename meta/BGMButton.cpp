/*
 * Starts the toggle in the sound manager's current music mute state, or as not muted when no sound
 * manager exists yet.
 */
#include "meta/BGMButton.h"

#include "shell/SoundManager.h"

namespace bm {

namespace {

bool musicMuted() {
    const SoundManager* sound = SoundManager::singleton();
    return sound && sound->isMuteBGM();
}

}  // namespace

BGMButton::BGMButton(std::shared_ptr<rt::Texture> texture, std::shared_ptr<rt::Texture> slash)
    : MuteToggleButton(std::move(texture), std::move(slash), musicMuted()) {}

}  // namespace bm
