/*
 * Brings the process-wide state of the game and its runtime back to start-up values in one fixed
 * sequence. The large objects go first, then static settings, tables and counters, and the
 * runtime's shared queues come last.
 */
#include "support/game/GlobalsGuard.h"

#include "board/Aura.h"
#include "board/BombEffect.h"
#include "board/Ore.h"
#include "director/AppDirector.h"
#include "level/TutorialDialog.h"
#include "meta/SelectLevelDialog.h"
#include "player/LevelsInfos.h"
#include "player/PlatformWrapper.h"
#include "player/Player.h"
#include "player/WebServiceClient.h"
#include "runtime/anim/Juggler.h"
#include "runtime/app/Random.h"
#include "runtime/app/TimerQueue.h"
#include "runtime/core/CompletionQueue.h"
#include "runtime/display/FontRegistry.h"
#include "shell/GameConfig.h"
#include "shell/GlobalState.h"
#include "shell/Helper.h"
#include "shell/SoundManager.h"
#include "shell/WebImage.h"
#include "shell/lang/Localizer.h"

namespace bm::test {

// A guard runs this twice, so the steps have to work when there is nothing left to drop.
void GlobalsGuard::resetAll() {
    // Top down: what is dropped first may still reach what goes after it.
    AppDirector::shutdown();
    SoundManager::resetSharedInstanceForTests();
    Player::resetSharedInstanceForTests();
    PlatformWrapper::platform.reset();
    WebImage::resetForTests();
    Helper::resetForTests();
    WebServiceClient::resetBaseUrlForTests();
    Localizer::assignSingleton(nullptr);
    LevelsInfos::resetForTests();
    SelectLevelDialog::setShareSettingsForTests(std::nullopt);
    Ore::resetExcludeOreColoursForTests();
    BombEffect::resetStartSoundCountersForTests();
    Aura::releaseSfxCount();
    TutorialDialog::resetTutorialsForTests();
    GlobalState::resetForTests();
    GameConfig::initValues();
    rt::FontRegistry::shared().resetForTests();
    // Emptied after the objects above are gone, so a completion, timer or animation they left
    // behind cannot run in the next test.
    rt::CompletionQueue::shared().clear();
    rt::TimerQueue::shared().clear();
    rt::Juggler::shared().clear();
    rt::Random::shared().clearScript();
}

}  // namespace bm::test
