/*
 * Builds the shop's rows from the package table and turns a tap on a buy button into a purchase
 * request. The constructor adds the rows in package order, so a button's index in _buyButtons is
 * also its package number. onTriggered depends on that match when it passes the index to the
 * director and then reports the dialog closed. Prices are worked out while the rows are built,
 * from the listed cents and the platform's rate.
 */
#include "meta/GoldShopDialog.h"

#include <cmath>

#include "director/AppDirector.h"
#include "player/PlatformWrapper.h"
#include "runtime/core/Log.h"
#include "runtime/display/Quad.h"
#include "shell/GameAssets.h"
#include "shell/Helper.h"
#include "shell/lang/Localizer.h"

namespace bm {

namespace {

// Shares of the background: the rows fill the band below the title.
constexpr double firstRowY = -0.29;
// Row centres are 0.145 apart and strips 0.13 high, which leaves a gap of 0.015 of the
// background's height.
constexpr double rowStep = 0.145;
constexpr double rowWidth = 0.86;
constexpr double rowHeight = 0.13;
constexpr double tagX = -0.38;
constexpr double coinX = -0.27;
constexpr double amountX = -0.04;
constexpr double amountWidth = 0.3;
constexpr double buttonX = 0.28;
constexpr std::array<std::uint32_t, 2> rowColours{0x5B2A8C, 0x4A2175};

// The rate and currency of the platform; the mobile platform's own (1, "USD") when none is installed.
double currencyRate() {
    if (!PlatformWrapper::platform) return 1;
    const double rate = PlatformWrapper::platform->getCurrencyValuePerUSD();
    // NaN and infinity fail the first test, zero and negative rates the second; they all end in
    // the fallback of 1.
    if (std::isfinite(rate) && rate > 0) return rate;
    rt::log().warn("gold shop: currency rate {} is not a positive number; 1 is used", rate);
    return 1;
}

std::string currencyName() {
    return PlatformWrapper::platform ? PlatformWrapper::platform->getCurrencyString() : "USD";
}

// The pivot is left alone here; callers centre the image themselves and skip a null one.
std::shared_ptr<rt::Image> hudImage(const std::string& name) {
    auto image = GameAssets::shared().newImageFromTextureAtlas("huds", name);
    if (!image) rt::log().error("gold shop: no picture \"{}\" in atlas \"huds\"", name);
    return image;
}

}  // namespace

std::string GoldShopDialog::priceText(int package) {
    // The range is checked before the cast, since a negative int would become a huge index.
    if (package < 0 || package >= static_cast<int>(packages.size())) return "";
    // From whole cents, rounded to the cent by the helper: no fraction of a cent shows, whatever the rate.
    const double price = packages[static_cast<std::size_t>(package)].priceCents * currencyRate() / 100.0;
    return Helper::numberToDigitsString(price) + " " + currencyName();
}

GoldShopDialog::GoldShopDialog() : ClosableDialog(DialogSize::Large) {
    bg()->setTitleText(Localizer::getLocalizedStringFor("Buy Gold Bars"));
    for (int i = 0; i < static_cast<int>(packages.size()); ++i)
        addRow(i);
    // Above the rows, where the top row reaches the title band.
    if (closeButton()) setChildIndex(*closeButton(), numChildren() - 1);
}

void GoldShopDialog::addRow(int package) {
    const Package& p = packages[static_cast<std::size_t>(package)];
    const double w = bg()->width();
    const double h = bg()->height();
    // This is the row's centre: -0.29 of the height for package 0, 0 for package 2 and 0.29 for
    // package 4.
    const double y = h * (firstRowY + rowStep * package);

    // Added before the row's other parts so that it lies behind them.
    auto strip = std::make_shared<rt::Quad>(
        w * rowWidth, h * rowHeight, rowColours[static_cast<std::size_t>(package) % rowColours.size()]);
    strip->alignPivot();
    strip->setY(y);
    addChild(strip);

    if (auto coin = hudImage("coin-record-coin-" + std::to_string(package))) {
        coin->alignPivot();
        // Coins are shrunk to the row's height but never enlarged.
        if (coin->height() > h * rowHeight) coin->setScale(h * rowHeight / coin->height());
        coin->setX(w * coinX);
        coin->setY(y);
        addChild(coin);
    }

    auto amount =
        std::make_shared<UIText>(w * amountWidth, h * rowHeight, std::to_string(p.gold), "amount-3");
    amount->alignPivot();
    amount->setX(w * amountX);
    amount->setY(y);
    addChild(amount);

    auto button = GameAssets::shared().newUIButtonFromTextureAtlas("huds", "buy-gold-button");
    if (button) {
        button->createText(priceText(package), "amount-6", 0.5, 0.5);
        button->alignAllToCenter();
        button->setX(w * buttonX);
        button->setY(y);
        addChild(button);
    }
    // A null button is stored too; leaving it out would shift the later indices away from their
    // packages.
    _buyButtons.push_back(button);

    // The tag is dereferenced, so it must not be null. Rows without a tag end here, so anything
    // meant for all rows belongs above.
    if (*p.tag == '\0') return;
    if (auto tag = hudImage(p.tag)) {
        tag->alignPivot();
        tag->setX(w * tagX);
        tag->setY(y);
        addChild(tag);
        auto text = std::make_shared<UIText>(tag->width(), tag->height(),
                                             Localizer::getLocalizedStringFor("Best\nValue"), "best");
        text->alignPivot();
        text->setX(tag->x());
        text->setY(y);
        addChild(text);
    }
}

void GoldShopDialog::onTriggered(rt::Event& event) {
    for (int i = 0; i < static_cast<int>(_buyButtons.size()); ++i) {
        const auto& button = _buyButtons[static_cast<std::size_t>(i)];
        if (!button || event.target() != button.get()) continue;
        // The package is handed over before the close is reported, because the director acts on it
        // once the shop has slid out.
        if (AppDirector* director = AppDirector::singleton()) director->gonnaBuyGoldPackage(i);
        // The director slides the shop out and starts the purchase after the slide.
        notifyClosed(dialogClosedCallback());
        return;
    }
    // Taps that match no buy button are left to the base class.
    ClosableDialog::onTriggered(event);
}

}  // namespace bm
