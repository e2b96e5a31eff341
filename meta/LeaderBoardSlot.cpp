/*
 * Builds a leaderboard row and lays it out by the width of whichever background fits the
 * orientation. The constructor creates the parts without real sizes and leaves all placing to
 * updateSize, which setRank calls again because the badge's width moves the picture and the texts.
 * After a change of orientation updateSize has to be called from outside. Missing pictures are
 * tolerated: the row then goes without them, and without a background its size is 0.
 */
#include "meta/LeaderBoardSlot.h"

#include <algorithm>
#include <array>
#include <utility>

#include "director/AppDirector.h"
#include "player/Player.h"
#include "runtime/core/Log.h"
#include "shell/GameAssets.h"
#include "shell/GlobalState.h"
#include "shell/Helper.h"

namespace bm {

namespace {

struct RivalName {
    const char* uid;
    const char* name;
};

// Shown as they stand in every language.
constexpr std::array<RivalName, 4> fixedNames{{
    {"oflp1", "Tobrin"},
    {"oflp2", "Maruk"},
    {"oflp3", "Sivel"},
    {"", "You"},
}};

std::shared_ptr<rt::Image> hudsImage(const std::string& name) {
    auto image = GameAssets::shared().newImageFromTextureAtlas("huds", name);
    if (!image) rt::log().error("Leaderboard row: \"{}\" of \"huds\" is missing", name);
    return image;
}

// The box of a label made before the row knew its size.
void resizeLabel(UIText& label, double width, double height) {
    const auto& field = label.textField();
    // The box is set in the field's own units, before scaling: a width of 200 at a scale of 0.5
    // needs a box of 400.
    field->setBoxSize(width / field->scaleX(), height / field->scaleY());
}

}  // namespace

std::string LeaderBoardSlot::nameFor(const std::string& uid) {
    // The fixed names come first, so the empty uid gives "You" without asking the player.
    for (const auto& entry : fixedNames)
        if (uid == entry.uid) return entry.name;
    const Player* player = Player::singleton();
    return player ? player->getFacebookNameFromFbUid(uid) : std::string();
}

std::string LeaderBoardSlot::scoreText(int score) {
    // Zero is a real score and is written as a number.
    return score < 0 ? "-" : Helper::intToDigitsString(score);
}

LeaderBoardSlot::LeaderBoardSlot(std::string uid, int score) : _uid(std::move(uid)), _score(score) {
    // Both backgrounds are made at once, so a change of orientation only switches their
    // visibility.
    _bgH = hudsImage("leaderboard-slot-bg-h");
    _bgV = hudsImage("leaderboard-slot-bg-v");
    for (const auto& bg : {_bgH, _bgV}) {
        if (!bg) continue;
        bg->alignPivot();
        addChild(bg);
    }
    if (const AppDirector* director = AppDirector::singleton())
        _picture = director->newFacebookProfilePicture(_uid);
    if (_picture) addChild(_picture);
    // The size of 1 by 1 is provisional until updateSize sets the real box.
    _nameLabel = std::make_shared<UIText>(1, 1, nameFor(_uid), "lname");
    _nameLabel->alignFormat(rt::HAlign::Left, rt::VAlign::Center);
    addChild(_nameLabel);
    _scoreLabel = std::make_shared<UIText>(1, 1, scoreText(_score), "lscore");
    _scoreLabel->alignFormat(rt::HAlign::Left, rt::VAlign::Center);
    addChild(_scoreLabel);
    // Must come last, as updateSize uses both labels without a null check.
    updateSize();
}

double LeaderBoardSlot::rowWidth() const {
    const auto& bg = GlobalState::isVertical ? _bgV : _bgH;
    return bg ? bg->width() : 0;
}

double LeaderBoardSlot::rowHeight() const {
    const auto& bg = GlobalState::isVertical ? _bgV : _bgH;
    return bg ? bg->height() : 0;
}

void LeaderBoardSlot::setRank(int rank) {
    _rank = rank;
    // Only the badge picture is limited: rank 7 gets badge 4, while its label still reads 7.
    _badgeNumber = std::clamp(rank, 1, 4);
    // The old badge and label are taken out first, or they would pile up with each new rank.
    if (_rankBadge) _rankBadge->removeFromParent(true);
    if (_rankLabel) _rankLabel->removeFromParent(true);
    _rankBadge = hudsImage("leaderboard-rank-bg-" + std::to_string(_badgeNumber));
    if (_rankBadge) {
        _rankBadge->alignPivot();
        addChild(_rankBadge);
    }
    const double side = _rankBadge ? _rankBadge->width() : 0;
    _rankLabel = std::make_shared<UIText>(side, side, std::to_string(rank), "lrank");
    _rankLabel->alignPivot();
    addChild(_rankLabel);
    updateSize();
}

void LeaderBoardSlot::updateSize() {
    const bool vertical = GlobalState::isVertical;
    if (_bgH) _bgH->setVisible(!vertical);
    if (_bgV) _bgV->setVisible(vertical);
    const double w = rowWidth();
    const double h = rowHeight();
    const double left = -w / 2;

    const double pictureSide = w * pictureWidthShare;
    // Right of most of the badge, so both stay readable.
    const double badgeWidth = _rankBadge ? _rankBadge->width() : 0;
    // For w = 500 and a badge 80 wide, the left edge is -250 and the picture starts at -250 +
    // max(50, 64) = -186.
    const double pictureLeft = left + std::max(w * pictureLeftShare, badgeWidth * 0.8);
    if (_picture) {
        // A downloaded picture keeps the size it is given here. Pictures differ in where their origin lies,
        // so they are placed by their bounds.
        _picture->setWidth(pictureSide);
        _picture->setHeight(pictureSide);
        // Measured after resizing, since the bounds depend on the size. The difference between the
        // wanted and the measured edge is then added to the position: an 85 wide picture at x 0
        // with its origin in the middle has its edge at -42.5 and moves to -143.5.
        const rt::Rectangle bounds = _picture->getBounds(this);
        _picture->setX(_picture->x() + pictureLeft - bounds.x);
        _picture->setY(_picture->y() - pictureSide / 2 - bounds.y);
    }
    if (_rankBadge) {
        // The badge overlaps the picture's left edge, at the row's far left.
        _rankBadge->setX(left + _rankBadge->width() / 2);
        _rankBadge->setY(0);
    }
    if (_rankLabel) {
        _rankLabel->setX(left + (_rankBadge ? _rankBadge->width() / 2 : 0));
        _rankLabel->setY(0);
    }
    const double textLeft = pictureLeft + pictureSide + w * textGapShare;
    // Continuing with w = 500, the texts start at -186 + 85 + 15 = -86 and are 250 - 15 + 86 = 321
    // wide. The minimum of 1 keeps the box positive when the background is missing.
    const double textWidth = std::max(1.0, w / 2 - w * textGapShare - textLeft);
    const double textHeight = std::max(1.0, h * 0.4);
    for (const auto& label : {_nameLabel, _scoreLabel}) {
        resizeLabel(*label, textWidth, textHeight);
        label->setX(textLeft);
    }
    // The labels are placed by their top edge: at h = 100 the name spans -42 to -2 and the score 2
    // to 42.
    _nameLabel->setY(-textHeight - h * 0.02);
    _scoreLabel->setY(h * 0.02);
}

}  // namespace bm
