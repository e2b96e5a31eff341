/*
 * Draws one map node: a button whose texture shows its state, with the level number on the body
 * and a star picture above it. setUnlockedState swaps the textures and then has updateStars derive
 * the stars from the player's score for _level, so setLevel must come first. The star picture
 * enlarges the node's bounds upwards, and getOffsetY reports the resulting shift of the centre so
 * that the map can still align the body.
 */
#include "meta/LevelNode.h"

#include <array>
#include <string>

#include "player/LevelsInfos.h"
#include "player/Player.h"
#include "player/PlayerScoresHolder.h"
#include "runtime/core/Log.h"
#include "shell/GameAssets.h"

namespace bm {

namespace {

// Indexed by the state's number; entry 0 only fills the place before state 1.
constexpr std::array<const char*, 4> stateTextures{"", "level-node-locked", "level-node-current",
                                                   "level-node-unlocked"};

int ownScoreAt(int level) {
    const Player* player = Player::singleton();
    const auto scores = player ? player->getScoresHolder() : nullptr;
    // Without a player or a scores holder the level reads as -1, which starsFor takes as not won.
    return scores ? scores->getScoreAtStage(level) : -1;
}

}  // namespace

LevelNode::LevelNode(std::shared_ptr<rt::Texture> texture) : UIButton(std::move(texture)) {
    const rt::Rectangle body = buttonBody()->getBounds(this);
    _label = std::make_shared<UIText>(body.width * 0.9, body.height * 0.9, "", "level-node");
    _label->alignFormat();
    _label->alignPivot();
    _label->setX(body.x + body.width / 2);
    _label->setY(body.y + body.height / 2);
    _label->setTouchable(false);
    addChild(_label);
}

void LevelNode::setLevel(int level) {
    _level = level;
    _label->setText(std::to_string(level));
}

// With 1000 for two stars and 2000 for three, -1 gives 0, 0 gives 1, 1000 gives 2 and 2000 gives
// 3.
int LevelNode::starsFor(int score, int twoStars, int threeStars) {
    if (score < 0) return 0;
    if (score >= threeStars) return 3;
    if (score >= twoStars) return 2;
    return 1;
}

void LevelNode::setUnlockedState(int state) {
    // Tested before the number is cast to the enum and used as an index into stateTextures.
    if (state < 1 || state > 3) {
        rt::log().warn("LevelNode::setUnlockedState: no state {} (level {})", state, _level);
        return;
    }
    _unlockedState = static_cast<UnlockedState>(state);
    if (auto texture = GameAssets::shared().getTextureFromTextureAtlas("huds", stateTextures[state])) {
        setUpState(texture);
        setDownState(texture);
        setOverState(texture);
        setDisabledState(texture);
    }
    updateStars();
}

void LevelNode::updateStars() {
    const int score = ownScoreAt(_level);
    const auto thresholds = LevelsInfos::getScoreForStarsForLevel(_level);
    // Without thresholds a won level still shows its one star.
    _stars = thresholds ? starsFor(score, (*thresholds)[1], (*thresholds)[2]) : (score < 0 ? 0 : 1);
    // Each call replaces the picture, so repeated state changes don't stack stars.
    if (_starImage) {
        _starImage->removeFromParent(true);
        _starImage.reset();
    }
    if (_stars == 0) return;
    _starImage =
        GameAssets::shared().newImageFromTextureAtlas("huds", "level-node-stars-" + std::to_string(_stars));
    if (!_starImage) return;
    const rt::Rectangle body = buttonBody()->getBounds(this);
    _starImage->alignPivot();
    _starImage->setX(body.x + body.width / 2);
    // The stars' centre lies above the body's top edge by 9% of its height.
    _starImage->setY(body.y - 0.09 * body.height);
    _starImage->setTouchable(false);
    addChild(_starImage);
}

double LevelNode::getOffsetY() const {
    if (!_starImage) return 0;
    const rt::Rectangle whole = getBounds(this);
    const rt::Rectangle body = buttonBody()->getBounds(this);
    // Stars reaching 20 above a body 100 high make the whole 120 high, so its centre lies 10
    // higher.
    return (whole.height - body.height) / 2;
}

}  // namespace bm
