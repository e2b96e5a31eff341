#include "level/IngameUI.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "player/LevelsInfos.h"
#include "runtime/anim/Juggler.h"
#include "runtime/anim/Property.h"
#include "runtime/anim/Transitions.h"
#include "runtime/core/Log.h"
#include "runtime/display/Image.h"
#include "runtime/display/Quad.h"
#include "shell/GameAssets.h"
#include "shell/GameConfig.h"
#include "shell/GlobalState.h"
#include "shell/Helper.h"
#include "shell/SH.h"
#include "shell/UIText.h"
#include "shell/lang/Localizer.h"

namespace bm {

namespace {

constexpr const char* uiAtlas = "ingame-ui-1";
constexpr const char* hudsAtlas = "huds";
constexpr std::uint32_t gaugeBgColour = 0x2a1540;
constexpr std::uint32_t gaugeFillColour = 0xffc819;
// Shares of the bar, and of a badge's natural size, for what the layout leaves free.
constexpr double portraitBadgeShare = 0.4;
constexpr double portraitGaugeShare = 0.9;
constexpr double marginShare = 0.05;
constexpr double symbolScale = 0.5;
constexpr double symbolRaise = 0.12;
constexpr double wonTickScale = 0.345;
constexpr double fallbackBadgeSize = 100;  // when a picture is missing

std::shared_ptr<rt::Image> centredImage(const std::string& atlas, const std::string& name) {
    auto image = GameAssets::shared().newImageFromTextureAtlas(atlas, name);
    if (image) image->alignPivot();
    return image;
}

rt::Property alphaOf(const std::shared_ptr<rt::DisplayObject>& object) {
    return rt::Property::of(object, &rt::DisplayObject::alpha, &rt::DisplayObject::setAlpha);
}

}  // namespace

IngameUI::IngameUI(int level) : _level(level) {
    if (auto thresholds = LevelsInfos::getScoreForStarsForLevel(level)) {
        _scoreForStars = *thresholds;
    } else {
        // Only the first star can be earned; the gauge stays near empty.
        rt::log().warn("IngameUI: level {} has no star thresholds", level);
        _scoreForStars = {1, INT_MAX, INT_MAX};
    }
    _barH = GameAssets::shared().newImageFromTextureAtlas(uiAtlas, "ingame-bar-bg-h");
    _barV = GameAssets::shared().newImageFromTextureAtlas(uiAtlas, "ingame-bar-bg-v");

    _levelBadge =
        newBadge(uiAtlas, "ingame-bar-level-bg", _levelText,
                 Localizer::getLocalizedStringFor("level") + " " + std::to_string(level), "level-ingame");
    _movesBadge = newBadge(uiAtlas, "ingame-bar-move-bg", _movesText, "", "remaining-move");
    _objectiveBadge = newBadge(hudsAtlas, "objective-bg-purple", _progressText, "", "");
    {
        // The progress text sits in the badge's lower part, under the symbol.
        const double w = _objectiveBadge.naturalWidth, h = _objectiveBadge.naturalHeight;
        _progressText = std::make_shared<UIText>(w, 0.35 * h, "0/0", "progress");
        _progressText->setX(-w / 2);
        _progressText->setY(0.08 * h);
        _objectiveBadge.root->addChild(_progressText);
    }
    _wonTick = centredImage(uiAtlas, "ingame-symbol-won");
    if (_wonTick) {
        _wonTick->setScale(wonTickScale);
        _wonTick->setX(0.32 * _objectiveBadge.naturalWidth);
        _wonTick->setY(0.32 * _objectiveBadge.naturalHeight);
        _wonTick->setVisible(false);
        _objectiveBadge.root->addChild(_wonTick);
    }
    _scoreBadge = newBadge(uiAtlas, "ingame-bar-score-bg", _scoreText, "0", "score");
    _scoreCaption = std::make_shared<UIText>(_scoreBadge.naturalWidth, 0.5 * _scoreBadge.naturalHeight,
                                             Localizer::getLocalizedStringFor("Score"), "score-title");

    const double ratio = GlobalState::resolutionRatio;
    _gauge = std::make_shared<rt::Sprite>();
    _gaugeBg = std::make_shared<rt::Quad>(gaugeWidth * ratio, gaugeHeight * ratio, gaugeBgColour);
    _gaugeFill = std::make_shared<rt::Quad>(gaugeWidth * ratio, gaugeHeight * ratio, gaugeFillColour);
    for (const auto& bar : {_gaugeBg, _gaugeFill}) {
        bar->setY(-gaugeHeight * ratio / 2);
        _gauge->addChild(bar);
    }
    _gaugeFill->setScaleX(0);
    for (std::size_t i = 0; i < 3; ++i) {
        _purpleStars[i] = centredImage(uiAtlas, "ingame-bar-star-purple");
        _yellowStars[i] = centredImage(uiAtlas, "ingame-bar-star-yellow");
        if (_purpleStars[i]) _gauge->addChild(_purpleStars[i]);
        if (_yellowStars[i]) {
            _yellowStars[i]->setVisible(false);
            _gauge->addChild(_yellowStars[i]);
        }
    }
    for (const auto& child : std::initializer_list<std::shared_ptr<rt::DisplayObject>>{
             _levelBadge.root, _movesBadge.root, _objectiveBadge.root, _gauge, _scoreCaption,
             _scoreBadge.root})
        addChild(child);
    updateSize();
}

IngameUI::Badge IngameUI::newBadge(const std::string& atlas, const std::string& image,
                                   std::shared_ptr<UIText>& text, const std::string& content,
                                   const std::string& style) {
    Badge badge{std::make_shared<rt::Sprite>(), fallbackBadgeSize, fallbackBadgeSize};
    if (auto bg = centredImage(atlas, image)) {
        badge.naturalWidth = bg->width();
        badge.naturalHeight = bg->height();
        badge.root->addChild(bg);
    }
    if (style.empty()) return badge;
    text = std::make_shared<UIText>(badge.naturalWidth, badge.naturalHeight, content, style);
    text->setX(-badge.naturalWidth / 2);
    text->setY(-badge.naturalHeight / 2);
    badge.root->addChild(text);
    return badge;
}

void IngameUI::setLevelType(int levelType, int colour) {
    _levelType = levelType;
    _subLevelType = colour;
    if (_objectiveSymbol) _objectiveSymbol->removeFromParent(true);
    std::string name = "objective-symbol-" + std::to_string(levelType);
    if (colour > 0) name += "-" + std::to_string(colour);
    _objectiveSymbol = centredImage(hudsAtlas, name);
    if (_objectiveSymbol) {
        _objectiveSymbol->setScale(symbolScale);
        _objectiveSymbol->setY(-symbolRaise * _objectiveBadge.naturalHeight);
        _objectiveBadge.root->addChild(_objectiveSymbol);
    }
    updateSize();
}

void IngameUI::updateRemainingMove(int moves) {
    _remainingMoves = moves;
    _movesText->setText(std::to_string(moves));
}

void IngameUI::updateScore(int score) {
    _score = score;
    _scoreText->setText(Helper::intToDigitsString(score));
    redrawGauge();
    for (std::size_t i = 0; i < _scoreForStars.size(); ++i)
        if (!isStarEarned(static_cast<int>(i)) && score >= _scoreForStars[i]) earnStar(i);
}

void IngameUI::setMaxProgress(int goal, bool countsUp) {
    _maxProgress = goal;
    _countsUp = countsUp;
    if (!countsUp) _progress = goal;
    refreshProgressText();
}

void IngameUI::forwardProgress() {
    _progress = _countsUp ? std::min(_progress + 1, _maxProgress) : std::max(_progress - 1, 0);
    refreshProgressText();
}

void IngameUI::backwardProgress() {
    // Counting down it may pass the starting goal: fire and lightning can grow.
    _progress = _countsUp ? std::max(_progress - 1, 0) : _progress + 1;
    refreshProgressText();
}

void IngameUI::updateProgressInstantly(int value) {
    _progress = _countsUp ? std::min(value, _maxProgress) : std::max(value, 0);
    refreshProgressText();
}

bool IngameUI::isClosed() const {
    return _countsUp ? std::abs(_progress - _maxProgress) <= 1 : _progress <= 1;
}

std::string IngameUI::getObjectiveCountString() const {
    if (!_countsUp) return std::to_string(_progress);
    return std::to_string(_progress) + "/" + std::to_string(_maxProgress);
}

void IngameUI::refreshProgressText() {
    _progressText->setText(getObjectiveCountString());
}

bool IngameUI::isStarEarned(int index) const {
    return index >= 0 && index < 3 && _earned[static_cast<std::size_t>(index)];
}

double IngameUI::gaugeFractionFor(int score, const std::array<int, 3>& scoreForStars) {
    // A zero divisor (thresholds that are not increasing) counts that half as full.
    const double s = std::max(score, 0);
    const double t2 = scoreForStars[1], t3 = scoreForStars[2];
    const double a = t2 > 0 ? std::min(s / t2, 1.0) * 0.5 : 0.5;
    if (a < 0.5) return a;
    return a + (t3 - t2 > 0 ? std::clamp((s - t2) / (t3 - t2), 0.0, 1.0) * 0.5 : 0.5);
}

void IngameUI::redrawGauge() {
    _gaugeFraction = gaugeFractionFor(_score, _scoreForStars);
    _gaugeFill->setScaleX(_gaugeFraction * _gaugeBg->scaleX());
}

void IngameUI::earnStar(std::size_t index) {
    _earned[index] = true;
    auto& juggler = rt::Juggler::shared();
    if (auto yellow = _yellowStars[index]) {
        yellow->setVisible(true);
        yellow->setAlpha(0);
        juggler.tween(yellow, starFadeSeconds, rt::Transitions::easeIn)->animate(alphaOf(yellow), 1);
    }
    if (auto purple = std::exchange(_purpleStars[index], nullptr)) {
        std::weak_ptr<rt::DisplayObject> weak = purple;
        juggler.tween(purple, starFadeSeconds, rt::Transitions::easeIn)
            ->animate(alphaOf(purple), 0)
            .setOnComplete([weak] {
                if (auto mark = weak.lock()) mark->removeFromParent(true);
            });
    }
    auto effect =
        SH::newAnimation(GameAssets::shared().getTextureAtlas("huds-effects-1"), "earn-star-effect-");
    effect->setScale(2 * _gaugeBg->scaleX());
    effect->setX(starX(index));
    _gauge->addChild(effect);
    SH::startAnimation(effect, true);
    ++_starEffectCount;
}

double IngameUI::starX(std::size_t index) const {
    return 0.5 * static_cast<double>(index) * _gaugeBg->width();
}

void IngameUI::placeStars() {
    for (std::size_t i = 0; i < 3; ++i) {
        if (_purpleStars[i]) _purpleStars[i]->setX(starX(i));
        if (auto& yellow = _yellowStars[i]) {
            yellow->setX(starX(i));
            yellow->setScale(_gaugeBg->scaleX());
        }
    }
}

double IngameUI::getXOfObjectiveSymbol() const {
    const double local = _objectiveSymbol ? _objectiveSymbol->x() : 0;
    return _objectiveBadge.root->x() + local * _objectiveBadge.root->scaleX();
}

double IngameUI::getYOfObjectiveSymbol() const {
    const double local =
        _objectiveSymbol ? _objectiveSymbol->y() : -symbolRaise * _objectiveBadge.naturalHeight;
    return _objectiveBadge.root->y() + local * _objectiveBadge.root->scaleY();
}

void IngameUI::showWon() {
    if (_wonTick) _wonTick->setVisible(true);
    updateSize();
}

const std::shared_ptr<rt::Image>& IngameUI::shownBar() const {
    return GlobalState::isVertical ? _barV : _barH;
}

double IngameUI::width() const {
    const auto& bar = shownBar();
    return bar ? bar->width() : 0;
}

double IngameUI::height() const {
    const auto& bar = shownBar();
    return bar ? bar->height() : 0;
}

void IngameUI::updateSize() {
    for (const auto& bar : {_barH, _barV})
        if (bar) {
            bar->removeFromParent();
            bar->setScale(1);
        }
    for (const Badge* badge : {&_levelBadge, &_movesBadge, &_scoreBadge, &_objectiveBadge})
        badge->root->setScale(1);
    _gaugeBg->setScaleX(1);
    const auto& bar = shownBar();
    if (bar) addChildAt(bar, 0);
    if (GlobalState::isVertical) {
        if (bar) {
            bar->setScaleX(GlobalState::screenWidth / std::max(bar->width(), 1.0));
            bar->setScaleY(GameConfig::ingameUIVerticalRatioY * GlobalState::screenHeight /
                           std::max(bar->height(), 1.0));
        }
        layoutPortrait(bar ? bar->width() : GlobalState::screenWidth,
                       bar ? bar->height() : GameConfig::ingameUIVerticalRatioY * GlobalState::screenHeight);
    } else {
        layoutLandscape(bar ? bar->width() : 0, bar ? bar->height() : 0);
    }
    placeStars();
    redrawGauge();
}

void IngameUI::layoutPortrait(double barWidth, double barHeight) {
    auto fit = [&](const Badge& badge) {
        badge.root->setScale(std::min(portraitBadgeShare * barWidth / badge.naturalWidth,
                                      portraitBadgeShare * barHeight / badge.naturalHeight));
    };
    fit(_levelBadge);
    fit(_movesBadge);
    fit(_scoreBadge);
    _objectiveBadge.root->setScale(_movesBadge.root->scaleX() * _movesBadge.naturalHeight /
                                   _objectiveBadge.naturalHeight);
    const double m = marginShare * barHeight;
    const auto w = [](const Badge& b) { return b.naturalWidth * b.root->scaleX(); };
    const auto h = [](const Badge& b) { return b.naturalHeight * b.root->scaleY(); };
    _levelBadge.root->setX(m + w(_levelBadge) / 2);
    _levelBadge.root->setY(m + h(_levelBadge) / 2);
    _movesBadge.root->setX(m + w(_movesBadge) / 2);
    _movesBadge.root->setY(barHeight - m - h(_movesBadge) / 2);
    _objectiveBadge.root->setX(2 * m + w(_movesBadge) + w(_objectiveBadge) / 2);
    _objectiveBadge.root->setY(_movesBadge.root->y());
    _scoreBadge.root->setX(barWidth - m - w(_scoreBadge) / 2);
    _scoreBadge.root->setY(barHeight - m - h(_scoreBadge) / 2);
    _gaugeBg->setScaleX(portraitGaugeShare * w(_levelBadge) / (gaugeWidth * GlobalState::resolutionRatio));
    // Over the score badge, but with the last mark inside the bar.
    const double starHalf = _purpleStars[2] ? _purpleStars[2]->width() / 2 : 0;
    _gauge->setX(
        std::min(_scoreBadge.root->x() - _gaugeBg->width() / 2, barWidth - m - starHalf - _gaugeBg->width()));
    _gauge->setY(_scoreBadge.root->y() - h(_scoreBadge) / 2 - m);
    _scoreCaption->setVisible(false);
}

void IngameUI::layoutLandscape(double barWidth, double barHeight) {
    const double gap = marginShare * std::max(barHeight, 1.0);
    const double starHeight = _purpleStars[0] ? _purpleStars[0]->height() : gaugeHeight;
    const double captionHeight = _scoreCaption->height();
    // The moves badge and the objective badge share a row; the objective badge matches its height.
    _objectiveBadge.root->setScale(_movesBadge.naturalHeight / _objectiveBadge.naturalHeight);
    const double objectiveWidth = _objectiveBadge.naturalWidth * _objectiveBadge.root->scaleX();
    const double rows[] = {_levelBadge.naturalHeight, _movesBadge.naturalHeight, starHeight, captionHeight,
                           _scoreBadge.naturalHeight};
    double total = 4 * gap;
    for (double row : rows)
        total += row;
    double y = (barHeight - total) / 2;
    const double centre = barWidth / 2;
    auto next = [&](std::size_t row) {
        const double middle = y + rows[row] / 2;
        y += rows[row] + gap;
        return middle;
    };
    _levelBadge.root->setX(centre);
    _levelBadge.root->setY(next(0));
    const double pair = _movesBadge.naturalWidth + gap + objectiveWidth;
    _movesBadge.root->setX(centre - pair / 2 + _movesBadge.naturalWidth / 2);
    _movesBadge.root->setY(next(1));
    _objectiveBadge.root->setX(centre + pair / 2 - objectiveWidth / 2);
    _objectiveBadge.root->setY(_movesBadge.root->y());
    _gauge->setX(centre - _gaugeBg->width() / 2);
    _gauge->setY(next(2));
    _scoreCaption->setVisible(true);
    _scoreCaption->setX(centre - _scoreCaption->width() / 2);
    _scoreCaption->setY(next(3) - captionHeight / 2);
    _scoreBadge.root->setX(centre);
    _scoreBadge.root->setY(next(4));
}

}  // namespace bm
