/*
 * Builds the contents of the dialog for a lost level on top of LeaderboardDialog: a title, an
 * energy mark, a band with the goal and its progress, and a retry button. The constructor lays
 * everything out in shares of the background's size, so positions follow from bg() alone.
 * showLeaderboardUI later starts the sound and the energy mark's tweens, which stopAnimations
 * takes out of the shared juggler again when the dialog goes away. A press on retry is recorded in
 * a flag before the closed callback runs.
 */
#include "meta/LoseGameDialog.h"

#include <algorithm>

#include "runtime/anim/DisplayProperties.h"
#include "runtime/anim/Juggler.h"
#include "runtime/anim/Transitions.h"
#include "runtime/core/Log.h"
#include "runtime/display/Quad.h"
#include "shell/GameAssets.h"
#include "shell/SoundManager.h"
#include "shell/lang/Localizer.h"

namespace bm {

namespace {

constexpr std::uint32_t bandColour = 0x3A1A5E;
constexpr double bandWidth = 0.9;

void playEffect(const char* name) {
    if (SoundManager* sound = SoundManager::singleton()) sound->playSFX(name);
}

// Returns null after logging when the atlas lacks the image, so callers test the result and lay
// out the rest without it.
std::shared_ptr<rt::Image> hudsImage(const std::string& name) {
    auto image = GameAssets::shared().newImageFromTextureAtlas("huds", name);
    if (!image) {
        rt::log().error("Lost dialog: \"{}\" of \"huds\" is missing", name);
        return nullptr;
    }
    // The layout places images by their middle, which needs the pivot moved there first.
    image->alignPivot();
    return image;
}

}  // namespace

// The two unnamed numbers are ignored. The progress text is stored in the initialiser list because
// addGoal reads it from the member.
LoseGameDialog::LoseGameDialog(int level, int levelType, int, int, std::string progressText)
    : _level(level), _levelType(levelType), _progressText(std::move(progressText)) {
    setLevel(level);
    bg()->setTitleText(Localizer::getLocalizedStringFor("level") + " " + std::to_string(level));
    const double width = bg()->width();
    const double height = bg()->height();
    _titleLabel = std::make_shared<UIText>(width * 0.6, height * 0.09,
                                           Localizer::getLocalizedStringFor("LOSE"), "won-title");
    _titleLabel->alignPivot();
    _titleLabel->setY(titleY * height);
    addChild(_titleLabel);
    addEnergyMark();
    addGoal();
    _retryButton = addActionButton("Retry");
}

LoseGameDialog::~LoseGameDialog() {
    stopAnimations();
}

void LoseGameDialog::onDispose() {
    stopAnimations();
    LeaderboardDialog::onDispose();
}

void LoseGameDialog::addEnergyMark() {
    const double y = energyMarkY * bg()->height();
    _energySymbol = hudsImage("symbol-energy");
    if (_energySymbol) {
        _energySymbol->setY(y);
        addChild(_energySymbol);
    }
    // Not translated: a number.
    _energyLabel = std::make_shared<UIText>(bg()->width() * 0.2, bg()->height() * 0.12, "-1", "denergy");
    _energyLabel->alignPivot();
    _energyLabel->setY(y);
    // Invisible until showLeaderboardUI fades it in. Label and symbol share the same place until
    // then.
    _energyLabel->setAlpha(0);
    addChild(_energyLabel);
}

void LoseGameDialog::addGoal() {
    const double width = bg()->width();
    const double height = bg()->height();
    const double y = bandY * height;
    // The symbol on its backdrop, the progress right under it; the band holds both.
    auto backdrop = hudsImage("objective-bg-lose");
    // Without the backdrop picture a share of the band's height stands in, so the progress text
    // keeps its place.
    const double backdropHeight = backdrop ? backdrop->height() : height * bandHeight * 0.6;
    const double progressHeight = height * bandHeight * 0.3;
    const double blockHeight = backdropHeight + progressHeight;
    // The band grows when the block would not fit. With no backdrop the block is 0.6 + 0.3 = 0.9
    // of the normal height, and 0.9 * 1.06 = 0.954 leaves the band at its normal size.
    const double bandPixels = std::max(height * bandHeight, blockHeight * 1.06);
    auto band = std::make_shared<rt::Quad>(width * bandWidth, bandPixels, bandColour);
    band->alignPivot();
    band->setY(y);
    addChild(band);

    // The block is centred on y. With a backdrop of 60 and a progress height of 30, the symbol's
    // middle is at y - 45 + 30 = y - 15 and the progress text's at y + 45 - 15 = y + 30.
    const double symbolY = y - blockHeight / 2 + backdropHeight / 2;
    _goalBackdrop = backdrop;
    if (_goalBackdrop) {
        _goalBackdrop->setX(goalSymbolX * width);
        _goalBackdrop->setY(symbolY);
        addChild(_goalBackdrop);
    }
    // The type becomes part of the image name, so 3 asks for "objective-symbol-3". Other types
    // only log a warning, and the band still shows the progress.
    if (_levelType >= 1 && _levelType <= 9) {
        _goalSymbol = hudsImage("objective-symbol-" + std::to_string(_levelType));
        if (_goalSymbol) {
            _goalSymbol->setScale(0.5);
            _goalSymbol->setX(goalSymbolX * width);
            _goalSymbol->setY(symbolY);
            addChild(_goalSymbol);
        }
    } else {
        rt::log().warn("lost dialog: level {} has the unknown type {}; no goal symbol", _level, _levelType);
    }
    _progressLabel = std::make_shared<UIText>(width * 0.26, progressHeight, _progressText, "progress");
    _progressLabel->alignPivot();
    _progressLabel->setX(goalSymbolX * width);
    _progressLabel->setY(y + blockHeight / 2 - progressHeight / 2);
    addChild(_progressLabel);

    const double textHeight = height * bandHeight;
    _encouragementLabel = std::make_shared<UIText>(
        (textRight - textLeft) * width, textHeight,
        Localizer::getLocalizedStringFor("You will get it next time."), "description-5");
    _encouragementLabel->alignFormat(rt::HAlign::Left, rt::VAlign::Center);
    _encouragementLabel->setWordWrap(true);
    _encouragementLabel->setX(textLeft * width);
    // This label keeps its pivot, unlike the others, so half its height is subtracted to centre it
    // on the band.
    _encouragementLabel->setY(y - textHeight / 2);
    addChild(_encouragementLabel);
}

void LoseGameDialog::showLeaderboardUI() {
    LeaderboardDialog::showLeaderboardUI();
    // The targets are relative to the current x, so a second run would push the mark further apart
    // and repeat the sound.
    if (_markStarted) return;
    _markStarted = true;
    playEffect("lose-game");
    auto& juggler = rt::Juggler::shared();
    const double shift = energyMarkShift * bg()->width();
    if (_energyLabel)
        juggler.tween(_energyLabel, energyMarkSeconds, rt::Transitions::easeOut)
            ->animate(rt::prop::x(_energyLabel), _energyLabel->x() + shift)
            .animate(rt::prop::alpha(_energyLabel), 1);
    if (_energySymbol)
        juggler.tween(_energySymbol, energyMarkSeconds, rt::Transitions::easeOut)
            ->animate(rt::prop::x(_energySymbol), _energySymbol->x() - shift);
}

// The juggler is shared, so tweens have to be removed by target. Both onDispose and the destructor
// call this, and either picture may be null.
void LoseGameDialog::stopAnimations() {
    auto& juggler = rt::Juggler::shared();
    if (_energyLabel) juggler.removeTweens(_energyLabel);
    if (_energySymbol) juggler.removeTweens(_energySymbol);
}

void LoseGameDialog::onTriggered(rt::Event& event) {
    if (_retryButton && event.target() == _retryButton.get()) {
        // Set first: the closed callback may already read it.
        _retryClicked = true;
        if (const auto& closed = dialogClosedCallback()) closed();
        playEffect("retry");
        // The retry press ends here and does not reach ClosableDialog, which handles the other
        // events.
        return;
    }
    ClosableDialog::onTriggered(event);
}

}  // namespace bm
