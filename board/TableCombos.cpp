/*
 * Starts the colour and recolour bomb combos and the full-board bomb, and finishes recolour
 * effects. A trigger builds its effect, adds victims from the focus window, then hands it to
 * startComboEffect, which lists it as running, sets it off and scores it. Victims are chosen
 * before that hand-over because goOff runs inside it. When a recolour effect ends, one of the two
 * done handlers takes it off the running list and starts whatever bombs were queued meanwhile.
 */
#include <algorithm>

#include "board/BombOneColour.h"
#include "board/BombOneRecolour.h"
#include "board/BombTwoColour.h"
#include "board/Ore.h"
#include "board/Table.h"
#include "board/Tile.h"
#include "runtime/app/Random.h"
#include "runtime/core/Log.h"

namespace bm {

namespace {

// Null both for an empty cell and for a piece that is not a jewel, so callers test the result.
std::shared_ptr<Ore> oreIn(const Tile& tile) {
    return std::dynamic_pointer_cast<Ore>(tile.getTileObject());
}

// An empty cell gives -1, which lies outside the colour range 1 to numOfColours.
int matchIndexIn(const Tile& tile) {
    auto piece = tile.getTileObject();
    return piece ? piece->matchIndex() : -1;
}

}  // namespace

// A null argument excludes nothing, since board cells are dereferenced here and so are never null.
// The result shares ownership of the jewels, so they outlive any change to their cells while the
// caller walks the list.
std::vector<std::shared_ptr<Ore>> Table::focusedOresOutside(const Tile* first, const Tile* second) const {
    std::vector<std::shared_ptr<Ore>> ores;
    for (const auto& tile : _tiles) {
        if (tile.get() == first || tile.get() == second || !isTileInFocus(*tile)) continue;
        if (auto ore = oreIn(*tile)) ores.push_back(std::move(ore));
    }
    return ores;
}

void Table::startComboEffect(const std::shared_ptr<BombEffect>& effect, int score) {
    // Holds the table until return, because goOff and the score callback may drop its last outside
    // owner.
    auto keep = weak_from_this().lock();
    if (effect->parent() != _bombEffectLayer.get()) _bombEffectLayer->addChild(effect);
    // Listed before goOff, so an effect that ends inside that call already has an entry for its
    // done handler to erase.
    _processingBombs.push_back(effect);
    effect->goOff();
    increaseScore(score);
}

std::optional<int> Table::drawOtherAllowedColour(int colour) {
    const auto& excluded = Ore::getExcludeOreColours();
    bool another = false;
    // Proves that a different colour can be drawn before the loop below starts. If the exclusions
    // leave only colour 3 and `colour` is 3, `another` stays false and the function returns none;
    // without this test the redraw would never end.
    for (int c = 1; c <= Ore::numOfColours && !another; ++c)
        another =
            c != colour && (!excluded || std::find(excluded->begin(), excluded->end(), c) == excluded->end());
    if (!another) {
        rt::log().warn("recolour bomb: no allowed colour but {} to take; it takes no victims", colour);
        return std::nullopt;
    }
    int drawn = Ore::getRandomOreColoursWithoutExcludeColours();
    while (drawn == colour)
        drawn = Ore::getRandomOreColoursWithoutExcludeColours();
    return drawn;
}

void Table::triggerOneColourBombCombo(const std::shared_ptr<Tile>& bombTile,
                                      const std::shared_ptr<Tile>& otherTile, BombType bombType) {
    if (!bombTile || !otherTile) return;
    auto effect =
        std::make_shared<BombOneColour>(std::static_pointer_cast<Table>(shared_from_this()), bombTile);
    effect->setToBombType(bombType);
    const int colour = matchIndexIn(*otherTile);
    // Only the bomb's own cell is left out, so the jewel in the other cell is a victim too.
    for (const auto& ore : focusedOresOutside(bombTile.get(), nullptr))
        if (ore->matchIndex() == colour) effect->addVictim(ore);
    startComboEffect(effect, oneColourComboScore);
}

void Table::triggerOneColourBomb(const std::shared_ptr<Tile>& bombTile,
                                 const std::shared_ptr<Tile>& otherTile) {
    triggerOneColourBombCombo(bombTile, otherTile, BombType::None);
}

void Table::triggerFullBoardBomb(const std::shared_ptr<Tile>& firstTile,
                                 const std::shared_ptr<Tile>& secondTile, int damage, int score) {
    if (!firstTile || !secondTile) return;
    auto effect = std::make_shared<BombTwoColour>(std::static_pointer_cast<Table>(shared_from_this()),
                                                  firstTile, secondTile, damage);
    // Takes cells rather than jewels, so empty cells and other pieces in the window are included.
    for (const auto& tile : _tiles)
        if (tile != firstTile && tile != secondTile && isTileInFocus(*tile)) effect->addVictimTile(tile);
    startComboEffect(effect, score);
    _lockedByBombTwoColour = true;
}

void Table::triggerTwoColourBomb(const std::shared_ptr<Tile>& firstTile,
                                 const std::shared_ptr<Tile>& secondTile) {
    triggerFullBoardBomb(firstTile, secondTile, 1, twoBombComboScore);
}

void Table::triggerThreeColourBomb(const std::shared_ptr<Tile>& firstTile,
                                   const std::shared_ptr<Tile>& secondTile) {
    triggerFullBoardBomb(firstTile, secondTile, 2, threeColourComboScore);
}

void Table::triggerOneRecolourBomb(const std::shared_ptr<Tile>& bombTile,
                                   const std::shared_ptr<Tile>& otherTile, int forcedColour) {
    if (!bombTile || !otherTile) return;
    const int own = matchIndexIn(*bombTile);
    const auto other = oreIn(*otherTile);
    const BombType type = other ? other->getBombType() : BombType::None;
    auto effect =
        std::make_shared<BombOneRecolour>(std::static_pointer_cast<Table>(shared_from_this()), bombTile);
    effect->setToBombType(type);
    effect->setToOreColour(own);
    // With a bomb of colour 2, a plain jewel of colour 5 makes 5 the victim colour. A plain jewel
    // of colour 2 would match the bomb itself, so a forced colour of 4 gives 4, and a forced
    // colour of 0 gives a drawn one.
    std::optional<int> victimColour = matchIndexIn(*otherTile);
    if (type == BombType::None && victimColour == own)
        victimColour = forcedColour > 0 ? std::optional<int>(forcedColour) : drawOtherAllowedColour(own);
    if (victimColour) {
        for (const auto& ore : focusedOresOutside(bombTile.get(), nullptr)) {
            const int index = ore->matchIndex();
            // When the other jewel is itself a bomb, both colours are hit: colours 2 and 5 in the
            // example above.
            if (index == *victimColour || (type != BombType::None && index == own)) effect->addVictim(ore);
        }
    }
    startComboEffect(effect, oneColourComboScore);
}

void Table::triggerTwoRecolourBomb(const std::shared_ptr<Tile>& firstTile,
                                   const std::shared_ptr<Tile>& secondTile) {
    if (!firstTile || !secondTile) return;
    auto effect = std::make_shared<BombOneRecolour>(std::static_pointer_cast<Table>(shared_from_this()),
                                                    firstTile, secondTile);
    effect->setToOreColour(matchIndexIn(*firstTile));
    for (const auto& ore : focusedOresOutside(firstTile.get(), secondTile.get()))
        effect->addVictim(ore);
    startComboEffect(effect, twoBombComboScore);
}

void Table::setUpQueuedRecolourBomb(BombOneRecolour& effect, const Tile& startTile) const {
    const auto ore = oreIn(startTile);
    // The 0 for a cell without a jewel fails the range test below, so a random allowed colour is
    // used instead.
    const int colour = ore ? ore->matchIndex() : 0;
    effect.setToOreColour(colour >= 1 && colour <= Ore::numOfColours
                              ? colour
                              : Ore::getRandomOreColoursWithoutExcludeColours());
}

void Table::chainOneRecolourBomb(const std::shared_ptr<BombOneRecolour>& effect) {
    if (!effect) return;
    auto start = effect->getStartTile();
    // With no other colour allowed, the effect still starts and scores, with no victims.
    if (const auto victimColour = drawOtherAllowedColour(effect->getToOreColour())) {
        for (const auto& ore : focusedOresOutside(start.get(), nullptr))
            if (ore->matchIndex() == *victimColour) effect->addVictim(ore);
    }
    startComboEffect(effect, oneColourComboScore);
}

void Table::doneRecolourBomb(BombEffect& effect) {
    auto keep = weak_from_this().lock();
    // Erasing may release the effect's last owner, so `effect` must not be used after this.
    std::erase_if(_processingBombs, [&effect](const auto& running) { return running.get() == &effect; });
    retrieveAndMarkAllMatches();
    clearAllMatchedMark();
    // Pending matches outlast the clearing of the marks. They are performed before the refill so
    // that the cells they empty are filled in the same pass, and before the queue so that bombs
    // they set off start below.
    if (hasAnyPendingMatches()) performAllPendingMatches();
    startResolvingNullTileObjects();
    performAllBombs();
}

void Table::doneRecolourBombBombType(BombEffect& effect) {
    auto keep = weak_from_this().lock();
    std::erase_if(_processingBombs, [&effect](const auto& running) { return running.get() == &effect; });
    performAllBombs();
}

}  // namespace bm
