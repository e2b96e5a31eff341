#include "director/AppEntry.h"

#include "player/PlatformWrapper.h"
#include "player/Player.h"
#include "runtime/core/CompletionQueue.h"
#include "shell/GameConfig.h"
#include "shell/GlobalState.h"
#include "shell/lang/Localizer.h"

namespace bm {

AppEntry::AppEntry(PlatformFactory platform, AppDirector::Options directorOptions)
    : _platform(std::move(platform)), _directorOptions(std::move(directorOptions)) {}

void AppEntry::launch() {
    stepOne();
    rt::LifeToken::Watch alive = _alive.watch();
    rt::CompletionQueue::shared().post([this, alive] {
        if (alive) stepTwo();
    });
}

void AppEntry::stepOne() {
    _step = Step::One;
    // The platform layer reads the configuration, and the player reads through the platform layer.
    GameConfig::initValues();
    if (!PlatformWrapper::platform && _platform) PlatformWrapper::platform = _platform();
    Player::initSharedInstance();
}

void AppEntry::stepTwo() {
    _step = Step::Two;
    // The stage already works in device pixels without scaling; the director scales its own root.
    GlobalState::screenWidth = GameConfig::originalScreenWidth;
    GlobalState::screenHeight = GameConfig::originalScreenHeight;
    if (PlatformWrapper::platform) GlobalState::locale = PlatformWrapper::platform->getLocale();
    Localizer::assignSingleton(Localizer::createForLocale(GlobalState::locale));
    AppDirector::initSharedInstance(*this, _directorOptions);
}

void AppEntry::stepThree() {
    _step = Step::Three;
}

}  // namespace bm
