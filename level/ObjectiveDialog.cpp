/*
 * Builds the goal banner from atlas pictures and localized text, with static helpers for the parts
 * another banner can share. The constructor adds the background first, because the label and the
 * symbol take their measures from it and are drawn over it. A missing picture is logged and left
 * out, and fixed measures then stand in for the background's.
 */
#include "level/ObjectiveDialog.h"

#include "runtime/core/Log.h"
#include "shell/GameAssets.h"
#include "shell/lang/Localizer.h"

namespace bm {

namespace {

constexpr const char* backgroundAtlas = "ingame-ui-1";
constexpr const char* backgroundName = "ingame-dialog-bg-small";
constexpr const char* symbolAtlas = "huds";
constexpr double labelWidthShare = 0.9;
constexpr double labelHeightShare = 0.5;
constexpr const char* labelStyle = "description-4";
// The banner keeps a readable size when its background is missing.
constexpr double fallbackWidth = 600;
constexpr double fallbackHeight = 200;

std::shared_ptr<rt::Image> centredImage(const char* atlas, const std::string& name, const char* what) {
    auto image = GameAssets::shared().newImageFromTextureAtlas(atlas, name);
    if (!image) {
        rt::log().error("{}: no picture \"{}\" in atlas \"{}\"", what, name, atlas);
        return nullptr;
    }
    image->alignPivot();
    return image;
}

}  // namespace

std::shared_ptr<rt::Image> ObjectiveDialog::addBackground(rt::Sprite& banner) {
    auto background = centredImage(backgroundAtlas, backgroundName, "In-level banner");
    if (background) banner.addChild(background);
    return background;
}

// Without a background the label measures 540 by 100, which is 0.9 of 600 and 0.5 of 200. offsetY
// is a share of the height as well, measured from the banner's origin.
std::shared_ptr<UIText> ObjectiveDialog::addLabel(rt::Sprite& banner, const rt::Image* background,
                                                  std::string text, double offsetY) {
    const double width = background ? background->width() : fallbackWidth;
    const double height = background ? background->height() : fallbackHeight;
    auto label = std::make_shared<UIText>(width * labelWidthShare, height * labelHeightShare, std::move(text),
                                          labelStyle);
    label->alignPivot();
    label->setY(height * offsetY);
    banner.addChild(label);
    return label;
}

ObjectiveDialog::ObjectiveDialog(int levelType, int subLevelType) {
    _background = addBackground(*this);
    const std::string type = std::to_string(levelType);
    _label = addLabel(*this, _background.get(), Localizer::getLocalizedStringFor("objectiveTitle" + type),
                      objectiveLabelOffsetY);
    _symbolName = "objective-symbol-" + type;
    // Type 8 with colour 2 gives "objective-symbol-8-2"; a colour of 0 or -1 adds no suffix.
    if (subLevelType > 0) _symbolName += "-" + std::to_string(subLevelType);
    _symbol = centredImage(symbolAtlas, _symbolName, "Objective banner");
    if (_symbol) {
        const double height = _background ? _background->height() : fallbackHeight;
        // At the default share and the fallback height this is -104, above the centre.
        _symbol->setY(height * objectiveSymbolOffsetY);
        addChild(_symbol);
    }
}

}  // namespace bm
