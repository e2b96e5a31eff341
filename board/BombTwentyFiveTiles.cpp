#include "board/BombTwentyFiveTiles.h"

#include <array>
#include <utility>

#include "board/BoardArt.h"
#include "board/Tile.h"
#include "runtime/display/Image.h"
#include "shell/SH.h"
#include "shell/SoundManager.h"

namespace bm {
namespace {

// Row and column offsets, in the order each ring is hit.
constexpr std::array<std::pair<int, int>, 8> kRing1{
    {{-1, -1}, {0, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}}};
constexpr std::array<std::pair<int, int>, 16> kRing2{{{-2, -2},
                                                      {-1, -2},
                                                      {-2, -1},
                                                      {0, -2},
                                                      {2, -2},
                                                      {1, -2},
                                                      {2, -1},
                                                      {2, 0},
                                                      {2, 1},
                                                      {1, 2},
                                                      {2, 2},
                                                      {0, 2},
                                                      {-1, 2},
                                                      {-2, 1},
                                                      {-2, 2},
                                                      {-2, 0}}};

}  // namespace

BombTwentyFiveTiles::BombTwentyFiveTiles(const std::shared_ptr<Table>& table,
                                         const std::shared_ptr<Tile>& startTile, int colour)
    : BombEffect(table, startTile), _bombMatchIndex(colour) {}

void BombTwentyFiveTiles::goOff() {
    auto start = getStartTile();
    if (!start || _bombBody) return;
    const int r = start->getRow();
    const int c = start->getColumn();
    if (_wasCreatedByTimeBomb && !_body) {
        _body = BoardArt::centredImage("jewels", "jewel-" + std::to_string(_bombMatchIndex));
        if (_body) addChild(_body);
    }
    _bombBody = SH::newAnimation(BoardArt::atlas("bombs-2"), "bomb-twenty-five-tiles-");
    _bombBody->setScale(scale);
    addChild(_bombBody);
    std::weak_ptr<BombTwentyFiveTiles> weak =
        std::static_pointer_cast<BombTwentyFiveTiles>(shared_from_this());
    _bombBody->addFrameAction(soundFrameId, [weak, r, c] {
        auto effect = weak.lock();
        if (!effect || effect->hasReportedDone()) return;
        effect->bombAt(r, c);
        if (auto* sound = SoundManager::singleton()) sound->playSFX("bomb-twenty-five-tile");
    });
    _bombBody->addFrameAction(bomb1FrameId, [weak, r, c] {
        auto effect = weak.lock();
        if (!effect || effect->hasReportedDone()) return;
        for (const auto& [dr, dc] : kRing1)
            effect->bombAt(r + dr, c + dc);
        effect->removeBody();
    });
    _bombBody->addFrameAction(bomb2FrameId, [weak, r, c] {
        auto effect = weak.lock();
        if (!effect || effect->hasReportedDone()) return;
        for (const auto& [dr, dc] : kRing2)
            effect->bombAt(r + dr, c + dc);
    });
    driveBy(_bombBody, doneFrameId, "BombTwentyFiveTiles");
    SH::startAnimation(_bombBody, true);
}

void BombTwentyFiveTiles::removeBody() {
    if (!_body) return;
    _body->removeFromParent(true);
    _body.reset();
}

}  // namespace bm
