#include "board/BombNineTiles.h"

#include <array>
#include <utility>

#include "board/BoardArt.h"
#include "board/Tile.h"
#include "runtime/display/Image.h"
#include "shell/SH.h"

namespace bm {
namespace {

// Row and column offsets of the neighbours in direction order 0 to 7.
constexpr std::array<std::pair<int, int>, 8> kNeighbours{
    {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}}};

}  // namespace

int BombNineTiles::numOfNeededStartSFX = 1;

BombNineTiles::BombNineTiles(const std::shared_ptr<Table>& table, const std::shared_ptr<Tile>& startTile,
                             int colour)
    : BombEffect(table, startTile), _bombMatchIndex(colour) {}

void BombNineTiles::goOff() {
    auto start = getStartTile();
    if (!start || _bombBody) return;
    const int r = start->getRow();
    const int c = start->getColumn();
    if (_wasCreatedByTimeBomb && !_body) {
        _body = BoardArt::centredImage("jewels", "jewel-" + std::to_string(_bombMatchIndex));
        if (_body) addChild(_body);
    }
    _bombBody = SH::newAnimation(BoardArt::atlas("bombs-1"), "bomb-nine-tiles-");
    _bombBody->setScale(scale);
    addChild(_bombBody);
    auto weak = weakSelf<BombNineTiles>();
    _bombBody->addFrameAction(soundFrameId, [weak, r, c] {
        auto effect = weak.lock();
        if (!effect || effect->hasReportedDone()) return;
        effect->bombAt(r, c);
        playCountedStartSound(numOfNeededStartSFX, "bomb-nine-tile");
    });
    _bombBody->addFrameAction(bombFrameId, [weak, r, c] {
        auto effect = weak.lock();
        if (!effect || effect->hasReportedDone()) return;
        for (const auto& [dr, dc] : kNeighbours)
            effect->bombAt(r + dr, c + dc);
        effect->removeBody();
    });
    driveBy(_bombBody, doneFrameId, "BombNineTiles");
    SH::startAnimation(_bombBody, true);
}

void BombNineTiles::removeBody() {
    if (!_body) return;
    _body->removeFromParent(true);
    _body.reset();
}

}  // namespace bm
