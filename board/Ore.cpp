/*
 * Holds a jewel's colour, water and bomb state and keeps its picture and match index in step with
 * them. Changes go through the setters, which end in `redraw`, and that asks `pictureName` for the
 * picture of the current state. The static part draws random colours against one exclusion list
 * shared by all jewels, so a change to that list affects later draws everywhere but not jewels
 * already coloured.
 */
#include "board/Ore.h"

#include "board/Tile.h"

#include <algorithm>
#include <array>
#include <functional>

#include "runtime/anim/Juggler.h"
#include "runtime/anim/Property.h"
#include "runtime/app/Random.h"
#include "runtime/core/Log.h"

namespace bm {

std::optional<std::vector<int>> Ore::_excludeOreColours;

namespace {

constexpr double combineScale = 1.25;
constexpr double combineSeconds = 0.125;
constexpr int colourBombIndexSpan = 1000;

// Picture suffix by bomb code 0 to 6; the colour bomb has one picture for every colour.
constexpr std::array<const char*, 7> bombSuffixes{"", "-r", "-c", "-f", "-n", "", "-rc"};

bool listed(const std::vector<int>& list, int colour) {
    return std::find(list.begin(), list.end(), colour) != list.end();
}

bool sitsOnJewel(BombType type) {
    return bombTypeCode(type) <= bombTypeCode(BombType::BombOneRecolour);
}

std::vector<int> excludedOrEmpty() {
    return Ore::getExcludeOreColours().value_or(std::vector<int>{});
}

}  // namespace

void Ore::setExcludeOreColours(std::vector<int> colours) {
    _excludeOreColours = std::move(colours);
}

void Ore::decreaseExcludeOreColoursByOne() {
    // Entries leave from the front, so the order given to `setExcludeOreColours` decides which
    // colour is released first.
    if (!_excludeOreColours || _excludeOreColours->empty()) return;
    _excludeOreColours->erase(_excludeOreColours->begin());
}

bool Ore::leavesAColour(const std::vector<int>& list) {
    for (int colour = 1; colour <= numOfColours; ++colour)
        if (!listed(list, colour)) return true;
    return false;
}

int Ore::drawColour() {
    // Maps a draw from 0 up to but not including 1 onto the colours: with eight of them, 0.5 gives
    // 0.5 * 8 + 1 = 5.
    return static_cast<int>(rt::Random::shared().next() * numOfColours + 1);
}

int Ore::getRandomOreColoursWithoutExcludeColoursList(const std::vector<int>& list) {
    // This test also guarantees that the last loop below ends, since it has no upper limit of its
    // own.
    if (!leavesAColour(list)) {
        rt::log().warn("colour draw: every colour is excluded; drawing from all {}", numOfColours);
        return drawColour();
    }
    for (int tries = 0; tries < maxDrawTries; ++tries) {
        int colour = drawColour();
        if (!listed(list, colour)) return colour;
    }
    // Only a broken random source gets here.
    rt::log().error("colour draw: no allowed colour in {} tries; taking the first allowed", maxDrawTries);
    for (int colour = 1;; ++colour)
        if (!listed(list, colour)) return colour;
}

int Ore::getRandomOreColoursWithoutExcludeColours() {
    return getRandomOreColoursWithoutExcludeColoursList(excludedOrEmpty());
}

int Ore::getRandomOreColoursWithoutExcludeColoursWithIncludeList(const std::vector<int>& include) {
    std::vector<int> list;
    // The include list only lifts exclusions; it does not limit the draw to its colours. With 2
    // and 5 excluded and 5 included, only 2 stays excluded.
    for (int colour : excludedOrEmpty())
        if (!listed(include, colour)) list.push_back(colour);
    return getRandomOreColoursWithoutExcludeColoursList(list);
}

int Ore::getRandomOreColourOtherThan(int colour) {
    auto list = excludedOrEmpty();
    list.push_back(colour);
    if (leavesAColour(list)) return getRandomOreColoursWithoutExcludeColoursList(list);
    rt::log().warn("colour draw: no allowed colour but {}; drawing from the others", colour);
    // The exclusions are dropped here, but the given colour is still avoided.
    return getRandomOreColoursWithoutExcludeColoursList({colour});
}

Ore::Ore() {
    setMovable(1);
    setSwappable(1);
    setMatchable(1);
}

void Ore::setOreColour(int colour) {
    if (colour < 1 || colour > numOfColours) {
        rt::log().warn("jewel colour {} is not 1..{}, ignored", colour, numOfColours);
        return;
    }
    _oreColour = colour;
    setMatchIndex(colour);
    redraw();
}

void Ore::beWaterOre() {
    _watering = 1;
    redraw();
}

void Ore::quitBeingWaterOre() {
    _watering = 0;
    redraw();
}

void Ore::setBombTypeNeedAnimation(BombType type, bool animate) {
    if (!sitsOnJewel(type)) {
        rt::log().warn("bomb type {} cannot sit on a jewel, ignored", bombTypeCode(type));
        return;
    }
    if (isWaterOre()) quitBeingWaterOre();
    _bombType = type;
    // `pictureName` builds the name from the match index, so the plain colour must be back in
    // place before `redraw`.
    setMatchIndex(_oreColour);
    redraw();
    // Moves the match index past the real colours, to 9 through 1008 with eight colours, so a
    // colour bomb matches no plain jewel and seldom another bomb.
    if (type == BombType::BombOneColour)
        setMatchIndex(numOfColours + 1 + static_cast<int>(rt::Random::shared().next() * colourBombIndexSpan));
    if (type != BombType::None) _newBomb = true;
    auto owner = getOwnerTile();
    // The bomb is fully set by now; without an owner tile only the animation is skipped.
    if (!animate || !owner || isDisposed()) return;
    owner->playGenBombAnimation();
    auto self = std::static_pointer_cast<Ore>(weak_from_this().lock());
    if (!self) return;
    // The tween's callback holds the jewel weakly, so it does not keep it alive and does nothing
    // once it is gone.
    std::weak_ptr<Ore> weak = self;
    rt::Juggler::shared()
        .tween(self, combineSeconds, rt::Transitions::easeOut)
        ->animate(rt::Property::of(self, &Ore::scaleX, &Ore::setScaleX), combineScale)
        .animate(rt::Property::of(self, &Ore::scaleY, &Ore::setScaleY), combineScale)
        .setOnComplete([weak] {
            if (auto live = weak.lock()) live->continueCombineTween();
        });
}

void Ore::continueCombineTween() {
    auto self = std::static_pointer_cast<Ore>(weak_from_this().lock());
    // The jewel may have been disposed while it was growing, in which case the shrink back to
    // normal size is skipped.
    if (!self || isDisposed()) return;
    rt::Juggler::shared()
        .tween(self, combineSeconds, rt::Transitions::easeOut)
        ->animate(rt::Property::of(self, &Ore::scaleX, &Ore::setScaleX), 1)
        .animate(rt::Property::of(self, &Ore::scaleY, &Ore::setScaleY), 1);
}

std::optional<std::string> Ore::pictureName() const {
    // Colour 0 means no colour has been set yet, so there is nothing to show.
    if (_oreColour == 0) return std::nullopt;
    if (_bombType == BombType::BombOneColour && !isWaterOre()) return "jewel-oc";
    std::string name = "jewel-" + std::to_string(matchIndex());
    if (isWaterOre()) return name + "-w";
    return name + bombSuffixes[static_cast<std::size_t>(bombTypeCode(_bombType))];
}

void Ore::redraw() {
    // The old picture goes first, so a disposed or colourless jewel ends with none.
    if (_body) _body->removeFromParent(true);
    _body.reset();
    if (isDisposed()) return;
    if (auto name = pictureName()) _body = addPicture(*name);
}

}  // namespace bm
