/*
 * Builds the dialog's pictures, labels and buttons in the constructor, then runs the star
 * animation as a chain of steps. showLeaderboardUI starts the chain; a step compares the score
 * with one threshold, lights that star, sends out its burst and plays an effect whose frame action
 * or end calls the next step. The chain stops at the first threshold the score misses, or after
 * the third star. Tweens and effects run in a shared juggler, so disposal and destruction both
 * take them out. Clicks end in the closing callback, the share page or the base class.
 */
#include "meta/WonGameDialog.h"

#include <limits>

#include "meta/SelectLevelDialog.h"

#include "player/LevelsInfos.h"
#include "player/Player.h"
#include "player/WebServiceClient.h"
#include "runtime/anim/DisplayProperties.h"
#include "runtime/anim/Juggler.h"
#include "runtime/anim/Transitions.h"
#include "runtime/app/OpenAddress.h"
#include "runtime/core/Log.h"
#include "runtime/display/Quad.h"
#include "runtime/net/UrlEncoding.h"
#include "shell/GameAssets.h"
#include "shell/Helper.h"
#include "shell/SH.h"
#include "shell/SoundManager.h"
#include "shell/lang/Localizer.h"

namespace bm {

namespace {

constexpr std::uint32_t bandColour = 0x3A1A5E;
constexpr double bandWidth = 0.9;

void playEffect(const std::string& name) {
    if (SoundManager* sound = SoundManager::singleton()) sound->playSFX(name);
}

// Null after logging when the atlas lacks the picture, so callers check before they place or
// animate it.
std::shared_ptr<rt::Image> hudsImage(const std::string& name) {
    auto image = GameAssets::shared().newImageFromTextureAtlas("huds", name);
    if (!image) {
        rt::log().error("Won dialog: \"{}\" of \"huds\" is missing", name);
        return nullptr;
    }
    image->alignPivot();
    return image;
}

void place(const std::shared_ptr<rt::DisplayObject>& object, rt::Point at) {
    object->setX(at.x);
    object->setY(at.y);
}

}  // namespace

std::string WonGameDialog::shareAddress(const std::string& facebookAppId, const std::string& serviceBase,
                                        int level) {
    if (facebookAppId.empty() || serviceBase.empty()) return {};
    // The base and the page name are joined with nothing in between, so the base must bring its
    // own separator.
    const std::string page = serviceBase + sharedPage + std::to_string(level);
    // The page address has a query of its own. Encoded as a whole it stays one href value;
    // otherwise its "?" and "=" would mix with the share dialog's parameters.
    return std::string(shareDialogUrl) + "?app_id=" + rt::percentEncode(facebookAppId) +
           "&href=" + rt::percentEncode(page);
}

WonGameDialog::WonGameDialog(int level, int score) : _level(level), _score(score) {
    setLevel(level);
    if (auto thresholds = LevelsInfos::getScoreForStarsForLevel(level)) {
        _scoreForStars = *thresholds;
    } else {
        // As the map counts it: a level without thresholds earns no star.
        rt::log().warn("won dialog: level {} has no star thresholds; no star lights", level);
        // runStarStep then finds any lower score below the first threshold and stops before
        // lighting a star.
        _scoreForStars.fill(std::numeric_limits<int>::max());
    }
    bg()->setTitleText(Localizer::getLocalizedStringFor("level") + " " + std::to_string(level));
    // The stars come first because burstRestingPlace measures from the middle star's place, which
    // addStars fills in.
    addStars();
    addBursts();
    addScore();
    addButtons();
}

WonGameDialog::~WonGameDialog() {
    // Covers a dialog dropped without disposal. After a disposal this second call finds the effect
    // list already empty.
    stopAnimations();
}

void WonGameDialog::onDispose() {
    stopAnimations();
    LeaderboardDialog::onDispose();
}

void WonGameDialog::addStars() {
    const double width = bg()->width();
    const double height = bg()->height();
    for (int k = 0; k < 3; ++k) {
        // k - 1 gives -1, 0 and 1: on a background 1000 units wide the stars stand at -170, 0 and
        // 170. The places are stored even if a picture is missing, since bursts and effects start
        // from them.
        _starPlaces[k] = {(k - 1) * starGapShare * width, starsY * height};
        // The yellow star lies on top of the purple one, hidden until it is lit.
        _purpleStars[k] = hudsImage("leaderboard-dialog-star-purple");
        _yellowStars[k] = hudsImage("leaderboard-dialog-star-yellow");
        for (const auto& star : {_purpleStars[k], _yellowStars[k]}) {
            if (!star) continue;
            place(star, _starPlaces[k]);
            addChild(star);
        }
        if (_yellowStars[k]) _yellowStars[k]->setVisible(false);
    }
}

rt::Point WonGameDialog::burstRestingPlace(int k) const {
    // k must be 0 to 3; at() throws for anything else.
    const BurstPlace& p = burstPlaces.at(static_cast<std::size_t>(k));
    return {_starPlaces[1].x + p.x * bg()->width(), _starPlaces[1].y + p.y * bg()->height()};
}

void WonGameDialog::addBursts() {
    for (int k = 0; k < 4; ++k) {
        auto burst = hudsImage("dialog-bg-star");
        _burstStars[k] = burst;
        if (!burst) continue;
        burst->setScale(burstPlaces[k].size);
        place(burst, burstRestingPlace(k));
        burst->setVisible(false);
        addChild(burst);
    }
}

void WonGameDialog::addScore() {
    const double width = bg()->width();
    const double height = bg()->height();
    _titleLabel = std::make_shared<UIText>(width * 0.6, height * 0.09,
                                           Localizer::getLocalizedStringFor("WIN!"), "won-title");
    _titleLabel->alignPivot();
    _titleLabel->setY(titleY * height);
    addChild(_titleLabel);

    auto band = std::make_shared<rt::Quad>(width * bandWidth, height * scoreBandHeight, bandColour);
    band->alignPivot();
    band->setY(scoreBandY * height);
    // Added before the score label, so the band is drawn behind the digits.
    addChild(band);
    _scoreLabel = std::make_shared<UIText>(width * bandWidth * 0.94, height * scoreBandHeight,
                                           Helper::intToDigitsString(_score), "won-score");
    _scoreLabel->alignPivot();
    _scoreLabel->setY(scoreBandY * height);
    addChild(_scoreLabel);
}

void WonGameDialog::addButtons() {
    _nextButton = addActionButton("Next");
    if (_nextButton) _nextButton->setX(buttonX * bg()->width());
    _shareButton = GameAssets::shared().newUIButtonFromTextureAtlas("huds", "button-dialog-medium-purple");
    if (!_shareButton) return;
    _shareButton->createText(Localizer::getLocalizedStringFor("Share"), "button-4", 0.5, 0.5);
    _shareButton->alignAllToCenter();
    _shareButton->setX(-buttonX * bg()->width());
    // Share lines up with Next when that button exists; otherwise its height comes from the
    // background.
    _shareButton->setY(_nextButton ? _nextButton->y() : bg()->height() * actionButtonOffsetY);
    addChild(_shareButton);
}

void WonGameDialog::showLeaderboardUI() {
    LeaderboardDialog::showLeaderboardUI();
    // The director shows the panel once; a second call must not start a second chain.
    if (_chainStarted) return;
    _chainStarted = true;
    runStarStep();
}

void WonGameDialog::runStarStep() {
    const int i = _animationStarIndex;
    // Reaching a threshold exactly counts. With thresholds 100, 200 and 300, a score of 250 lights
    // stars 0 and 1, and the step for star 2 returns here.
    if (i >= 3 || _score < _scoreForStars[i]) return;
    lightStar(i);
    launchBurst(i, i);
    // There are four bursts for three stars, so the last star sends out two.
    if (i == 2) launchBurst(3, i);
    playStarEffect(i);
    _animationStarIndex = i + 1;
    playEffect("end-of-level-star-" + std::to_string(i + 1));
}

void WonGameDialog::lightStar(int i) {
    auto& juggler = rt::Juggler::shared();
    if (const auto& yellow = _yellowStars[i]) {
        // Made transparent before it is shown, so the star fades in over the purple one instead of
        // appearing at full strength.
        yellow->setAlpha(0);
        yellow->setVisible(true);
        juggler.tween(yellow, starFadeSeconds, rt::Transitions::easeIn)->animate(rt::prop::alpha(yellow), 1);
    }
    if (auto purple = _purpleStars[i]) {
        // Weak, so a running tween does not keep the dialog alive. shared_from_this needs a shared
        // owner, which does not exist during construction; the chain therefore cannot start in the
        // constructor.
        std::weak_ptr<WonGameDialog> weak = std::static_pointer_cast<WonGameDialog>(shared_from_this());
        juggler.tween(purple, starFadeSeconds, rt::Transitions::easeIn)
            ->animate(rt::prop::alpha(purple), 0)
            .setOnComplete([weak, i] {
                auto self = weak.lock();
                if (!self || !self->_purpleStars[i]) return;
                self->_purpleStars[i]->removeFromParent(true);
                // With the pointer cleared, stopAnimations skips this star.
                self->_purpleStars[i].reset();
            });
    }
}

void WonGameDialog::launchBurst(int k, int star) {
    const auto& burst = _burstStars[k];
    if (!burst) return;
    auto& juggler = rt::Juggler::shared();
    // An earlier tween would fight the new one over x and y.
    juggler.removeTweens(burst);
    // The burst flies from the lit star to its resting place: burst 0 goes from (-0.17, -0.24) to
    // (-0.36, -0.30), in shares of the background's size.
    place(burst, _starPlaces[star]);
    burst->setVisible(true);
    const rt::Point rest = burstRestingPlace(k);
    juggler.tween(burst, burstSeconds, rt::Transitions::easeOut)
        ->animate(rt::prop::x(burst), rest.x)
        .animate(rt::prop::y(burst), rest.y);
}

std::shared_ptr<AnimationWithSound> WonGameDialog::newStarEffect() const {
    return SH::newAnimation(GameAssets::shared().getTextureAtlas("huds-effects-1"), "earn-star-effect-",
                            false, effectFrameRate);
}

void WonGameDialog::playStarEffect(int i) {
    auto effect = newStarEffect();
    if (!effect) return;
    effect->setScale(effectScale);
    place(effect, _starPlaces[i]);
    addChild(effect);
    std::weak_ptr<WonGameDialog> weak = std::static_pointer_cast<WonGameDialog>(shared_from_this());
    auto next = [weak] {
        // A disposed dialog may still have an owner, so a successful lock alone is not enough to
        // go on.
        if (auto self = weak.lock(); self && !self->isDisposed()) self->runStarStep();
    };
    // Frame 28 exists only with at least 29 frames. At 30 frames a second it comes after about
    // 0.93 seconds.
    if (effect->numFrames() > nextStepFrame) {
        effect->addFrameAction(nextStepFrame, next);
    } else {
        // Too short to reach the frame: the chain goes on at its end rather than stalling.
        rt::log().warn(
            "won dialog: the star effect has {} frames, fewer than {}; the next star follows its end",
            effect->numFrames(), nextStepFrame + 1);
        effect->addEventListener(rt::MovieClip::COMPLETE, [next](rt::Event&) { next(); });
    }
    // Before the start: its removal comes after the handler above.
    SH::startAnimation(effect, true);
    // Held weakly, one entry for each star lit, so the list does not prolong an effect's life.
    _effects.push_back(effect);
}

void WonGameDialog::stopAnimations() {
    auto& juggler = rt::Juggler::shared();
    for (const auto& weak : _effects) {
        if (auto effect = weak.lock()) {
            juggler.remove(effect);
            // An effect can be disposed while something still holds it, so it is not disposed
            // twice.
            if (!effect->isDisposed()) effect->dispose();
        }
    }
    _effects.clear();
    for (const auto& star : _purpleStars)
        if (star) juggler.removeTweens(star);
    for (const auto& star : _yellowStars)
        if (star) juggler.removeTweens(star);
    for (const auto& burst : _burstStars)
        if (burst) juggler.removeTweens(burst);
}

void WonGameDialog::onTriggered(rt::Event& event) {
    const auto* target = event.target();
    if (_nextButton && target == _nextButton.get()) {
        // Set first: the closed callback may already read it.
        _nextClicked = true;
        // The callback may let go of the dialog, so nothing of it is touched afterwards.
        notifyClosed(dialogClosedCallback());
        return;
    }
    if (_shareButton && target == _shareButton.get()) {
        didClickShare();
        return;
    }
    ClosableDialog::onTriggered(event);
}

void WonGameDialog::didClickShare() {
    playEffect("select");
    const std::string address =
        shareAddress(SelectLevelDialog::shareSettings().facebookAppId, WebServiceClient::baseUrl(), _level);
    if (address.empty())
        rt::log().warn("won dialog: no share address is configured; nothing opens");
    else
        rt::openAddress(address);
    const Player* player = Player::singleton();
    // The service is told of the click even when no address opened; -1 stands for no player.
    WebServiceClient::notifyShareWon(player ? player->playerId() : -1, _level);
}

}  // namespace bm
