// Combo praise: a word over the board window after a move that scored many times.
#include <algorithm>

#include "level/GamePlayScene.h"
#include "level/GreatMoveAnimation.h"
#include "runtime/app/Random.h"

namespace bm {

void GamePlayScene::checkGreatMove() {
    if (!_startedTheGame || _scoreCombo < greatMoveMinCombo || _geningBomb) return;
    auto banner =
        std::make_shared<GreatMoveAnimation>(chooseGreatMoveType(_scoreCombo, _previousGreatMoveType));
    banner->setX(_constantTableMaskX + _constantTableMaskWidth / 2);
    banner->setY(_constantTableMaskY + _constantTableMaskHeight / 2);
    banner->setScale(_constantTableMaskScale);
    _greatMoveLayer->addChild(banner);
    banner->beginAnimation();
}

int GamePlayScene::chooseGreatMoveType(int combo, int& previous) {
    if (combo > greatMoveSecondBandTop) {
        // After the strongest word any word may follow.
        previous = -1;
        return 6;
    }
    const int first = combo <= greatMoveFirstBandTop ? 0 : 4;
    const int count = combo <= greatMoveFirstBandTop ? 4 : 2;
    int number = 0;
    do {
        number = first + std::min(count - 1, static_cast<int>(rt::Random::shared().next() * count));
    } while (number == previous);
    previous = number;
    return number;
}

}  // namespace bm
