/*
 * Turns a clip description and a list of rings into frame actions on one animation. The own cell
 * is hit at the sound frame and each ring at its own frame, then the base class handles done and
 * removal. Every action gives up once the effect has reported done.
 */
#include "board/BombArea.h"

#include <string>

#include "board/BoardArt.h"
#include "board/Tile.h"
#include "runtime/display/Image.h"
#include "shell/SH.h"

namespace bm {

BombArea::BombArea(const std::shared_ptr<Table>& table, const std::shared_ptr<Tile>& startTile, int colour)
    : BombEffect(table, startTile), _bombMatchIndex(colour) {}

void BombArea::goOffWith(const Clip& clip, std::span<const Ring> rings) {
    auto start = getStartTile();
    // An existing animation means the bomb already went off, and a missing start tile leaves no
    // centre to hit.
    if (!start || _bombBody) return;
    const int r = start->getRow();
    const int c = start->getColumn();
    if (_wasCreatedByTimeBomb && !_body) {
        _body = BoardArt::centredImage("jewels", "jewel-" + std::to_string(_bombMatchIndex));
        if (_body) addChild(_body);
    }
    _bombBody = SH::newAnimation(BoardArt::atlas(clip.atlas), clip.prefix);
    _bombBody->setScale(clip.scale);
    addChild(_bombBody);
    auto weak = weakSelf<BombArea>();
    _bombBody->addFrameAction(clip.soundFrame, [weak, r, c] {
        auto effect = weak.lock();
        if (!effect || effect->hasReportedDone()) return;
        effect->bombAt(r, c);
        effect->playStartSound();
    });
    for (std::size_t i = 0; i < rings.size(); ++i) {
        // The span copies only a pointer and a length, so the offsets must still exist when the
        // frame plays.
        _bombBody->addFrameAction(rings[i].frame, [weak, r, c, offsets = rings[i].offsets, first = i == 0] {
            auto effect = weak.lock();
            if (!effect || effect->hasReportedDone()) return;
            for (const auto& [dr, dc] : offsets)
                effect->bombAt(r + dr, c + dc);
            if (first) effect->removeBody();
        });
    }
    driveBy(_bombBody, clip.doneFrame, clip.className);
    SH::startAnimation(_bombBody, true);
}

void BombArea::removeBody() {
    if (!_body) return;
    _body->removeFromParent(true);
    _body.reset();
}

}  // namespace bm
