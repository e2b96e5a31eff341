/*
 * Starts the effects toggle in the state the sound manager reports, or as not muted when there is
 * no manager.
 */
#include "meta/SFXButton.h"

#include "shell/SoundManager.h"

namespace bm {

namespace {

bool effectsMuted() {
    const SoundManager* sound = SoundManager::singleton();
    return sound && sound->isMuteSFX();
}

}  // namespace

SFXButton::SFXButton(std::shared_ptr<rt::Texture> texture, std::shared_ptr<rt::Texture> slash)
    : MuteToggleButton(std::move(texture), std::move(slash), effectsMuted()) {}

}  // namespace bm
