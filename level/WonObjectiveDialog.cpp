/*
 * Assembles the won banner from a background, a label and two pictures that share one spot, then
 * swaps the pictures with a pair of tweens. The constructor leaves the mark at scale 0, so it
 * stays invisible until the animation runs. A missing symbol or mark is logged and skipped, and
 * the rest still works.
 */
#include "level/WonObjectiveDialog.h"

#include "level/ObjectiveDialog.h"
#include "runtime/anim/Juggler.h"
#include "runtime/anim/Property.h"
#include "runtime/anim/Transitions.h"
#include "runtime/core/Log.h"
#include "shell/GameAssets.h"
#include "shell/lang/Localizer.h"

namespace bm {

namespace {

constexpr const char* symbolAtlas = "huds";
constexpr const char* markAtlas = "ingame-ui-1";
constexpr const char* markName = "ingame-symbol-won";
constexpr double fallbackHeight = 200;
// The symbol's centre stands a fifth of its own height above the background's top edge.
constexpr double symbolRaiseShare = 0.2;

std::shared_ptr<rt::Image> centredImage(const char* atlas, const std::string& name) {
    auto image = GameAssets::shared().newImageFromTextureAtlas(atlas, name);
    if (!image) {
        rt::log().error("Won banner: no picture \"{}\" in atlas \"{}\"", name, atlas);
        return nullptr;
    }
    image->alignPivot();
    return image;
}

// Reads the horizontal scale but writes both axes, so it suits pictures that are scaled evenly.
rt::Property scaleOf(const std::shared_ptr<rt::Image>& image) {
    return rt::Property::of(
        image, [](const rt::DisplayObject& o) { return o.scaleX(); },
        [](rt::DisplayObject& o, double v) { o.setScale(v); });
}

}  // namespace

WonObjectiveDialog::WonObjectiveDialog(int levelType, int colour) {
    _background = ObjectiveDialog::addBackground(*this);
    const std::string type = std::to_string(levelType);
    _label = ObjectiveDialog::addLabel(*this, _background.get(),
                                       Localizer::getLocalizedStringFor("wonObjectiveTitle" + type), 0);
    _symbolName = "objective-symbol-" + type;
    // Zero and negative colours add no suffix: type 3 with colour 2 gives "objective-symbol-3-2",
    // with -1 just "objective-symbol-3".
    if (colour > 0) _symbolName += "-" + std::to_string(colour);
    // The background is centred on the origin, so its top edge lies at minus half its height. With
    // the fallback of 200 that is -100, and a symbol 50 high is centred at -110.
    const double top = -(_background ? _background->height() : fallbackHeight) / 2;
    _symbol = centredImage(symbolAtlas, _symbolName);
    if (_symbol) {
        _symbol->setY(top - symbolRaiseShare * _symbol->height());
        addChild(_symbol);
    }
    _wonMark = centredImage(markAtlas, markName);
    if (_wonMark) {
        _wonMark->setY(_symbol ? _symbol->y() : top);
        _wonMark->setScale(0);
        addChild(_wonMark);
    }
}

void WonObjectiveDialog::playAnimation() {
    auto& juggler = rt::Juggler::shared();
    if (_symbol)
        juggler.tween(_symbol, symbolShrinkSeconds, rt::Transitions::easeIn)
            ->animate(scaleOf(_symbol), 0)
            .setDelay(symbolShrinkDelaySeconds);
    // Both tweens share the delay, so they overlap: the symbol is gone at 0.9 seconds and the mark
    // reaches full size at 1.0.
    if (_wonMark)
        juggler.tween(_wonMark, markGrowSeconds, rt::Transitions::easeOutBounce)
            ->animate(scaleOf(_wonMark), 1)
            .setDelay(symbolShrinkDelaySeconds);
}

}  // namespace bm
