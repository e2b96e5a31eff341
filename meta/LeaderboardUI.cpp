/*
 * Builds a ranked list of score rows for one level and scrolls it inside a clip window. setLevel
 * stores the level and polls the friends' holder, and onFrame repeats the poll until
 * buildLeaderBoard has made the rows, sorted them and put them in _rowLayer. Every place derives
 * from the background shown for the orientation, so updateSize recomputes them all and returns the
 * rows to the start. Touches feed _scroller, whose steps move _rowLayer in onFrame, and the slider
 * dots follow from that layer's x.
 */
#include "meta/LeaderboardUI.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "director/AppDirector.h"
#include "player/LevelsInfos.h"
#include "player/Player.h"
#include "player/PlayerScoresHolder.h"
#include "runtime/core/Log.h"
#include "runtime/display/TouchEvent.h"
#include "shell/GameAssets.h"
#include "shell/GlobalState.h"
#include "shell/SoundManager.h"
#include "shell/lang/Localizer.h"

namespace bm {

namespace {

void playEffect(const char* name) {
    if (SoundManager* sound = SoundManager::singleton()) sound->playSFX(name);
}

// Returns null when the atlas gives no button, so each use of the two panel buttons tests the
// pointer first.
std::shared_ptr<UIButton> newPanelButton(const char* picture, const char* captionKey) {
    auto button = GameAssets::shared().newUIButtonFromTextureAtlas("huds", picture);
    if (!button) return nullptr;
    button->createText(Localizer::getLocalizedStringFor(captionKey), "button-5", 0.5, 0.5);
    button->alignAllToCenter();
    return button;
}

// The rivals' scores follow the level's star thresholds, whatever the service holds for their uids.
std::optional<int> rivalScore(const std::string& uid, const LevelsInfos::Thresholds& thresholds) {
    // With thresholds {1, 1001, 2000} oflp3 scores 2000, oflp2 1001 and oflp1 500, the integer
    // division rounding down. Any other uid gets no value and is looked up in the holder's scores.
    if (uid == "oflp3") return thresholds[2];
    if (uid == "oflp2") return thresholds[1];
    if (uid == "oflp1") return thresholds[1] / 2;
    return std::nullopt;
}

}  // namespace

LeaderboardUI::LeaderboardUI() {
    _bgH = GameAssets::shared().newImage("bg-dialog-board-h");
    _bgV = GameAssets::shared().newImage("bg-dialog-board-v");
    for (const auto& bg : {_bgH, _bgV}) {
        if (bg)
            addChild(bg);
        else
            rt::log().error("Leaderboard panel: a background picture is not loaded");
    }
    const std::string title = Localizer::getLocalizedStringFor("Highscore");
    // The title boxes are measured from their backgrounds. A missing picture leaves a box of 1 by
    // 1, so the labels exist either way and later code can use them without a test.
    _titleH = std::make_shared<UIText>(_bgH ? _bgH->width() : 1, _bgH ? _bgH->height() * 0.08 : 1, title,
                                       "dialog-title-3");
    _titleV = std::make_shared<UIText>(_bgV ? _bgV->width() * 0.4 : 1, _bgV ? _bgV->height() * 0.12 : 1,
                                       title, "dialog-title-3");
    for (const auto& label : {_titleH, _titleV}) {
        label->alignPivot();
        addChild(label);
    }

    // The mask is a child of the panel and not of the row layer, so it stays in place while the
    // rows scroll beneath it. Its size of 1 by 1 lasts only until updateSize.
    _clipMask = std::make_shared<rt::Quad>(1, 1);
    addChild(_clipMask);
    _rowLayer->setMask(_clipMask);
    addChild(_rowLayer);

    _loadingText =
        std::make_shared<UIText>(400 * GlobalState::resolutionRatio, 60 * GlobalState::resolutionRatio,
                                 Localizer::getLocalizedStringFor("Loading..."), "description-1");
    _loadingText->alignPivot();
    addChild(_loadingText);

    _inviteButton = newPanelButton("button-dialog-board-purple", "Invite friends");
    _connectButton = newPanelButton("button-connect", "Connect!");
    for (const auto& button : {_inviteButton, _connectButton})
        if (button) addChild(button);

    addEventListener(rt::Event::TRIGGERED, [this](rt::Event& event) { onTriggered(event); });
    addEventListener(rt::Event::TOUCH, [this](rt::Event& event) { onTouch(event); });
    addEventListener(rt::Event::ENTER_FRAME, [this](rt::Event&) { onFrame(); });
    // Has to come last: it uses the titles, the mask and the loading text without null tests.
    updateSize();
}

const std::shared_ptr<rt::Image>& LeaderboardUI::shownBg() const {
    return GlobalState::isVertical ? _bgV : _bgH;
}

double LeaderboardUI::bgWidth() const {
    return shownBg() ? shownBg()->width() : 0;
}

double LeaderboardUI::bgHeight() const {
    return shownBg() ? shownBg()->height() : 0;
}

rt::Rectangle LeaderboardUI::clipWindow() const {
    const Window& w = GlobalState::isVertical ? verticalWindow : horizontalWindow;
    // For a landscape background of 1000 by 600 the window starts at (270, 102) and measures 680
    // by 351. Without a background it is empty.
    return {w.left * bgWidth(), w.top * bgHeight(), w.width * bgWidth(), w.height * bgHeight()};
}

void LeaderboardUI::setLevel(int level) {
    // Stored before the poll, which asks the holder for _level.
    _level = level;
    pollScores();
}

void LeaderboardUI::pollScores() {
    // Rows are appended by buildLeaderBoard, so a second run would list everybody twice.
    if (_builtLeaderBoard) return;
    const Player* player = Player::singleton();
    auto holder = player ? player->getFriendScoresHolder() : nullptr;
    if (!holder) return;
    // The map handed out is the holder's own cache: read, never written.
    if (auto scores = holder->getFriendScoresFromStageId(_level)) buildLeaderBoard(*scores);
}

void LeaderboardUI::buildLeaderBoard(const FriendScoresHolder::StageScores& scores) {
    const Player* player = Player::singleton();
    if (!player) return;
    // For a level without thresholds the fallback gives all three rivals a score of 0.
    const LevelsInfos::Thresholds thresholds =
        LevelsInfos::getScoreForStarsForLevel(_level).value_or(LevelsInfos::Thresholds{1, 0, 0});
    // A rival's computed score goes before the holder's, and a friend found in neither is listed
    // with 0.
    for (const std::string& uid : player->getFriendUidsAtLevel(_level)) {
        int score = 0;
        if (auto rival = rivalScore(uid, thresholds))
            score = *rival;
        else if (auto found = scores.find(uid); found != scores.end())
            score = found->second;
        _leaderboardSlots.push_back(std::make_shared<LeaderBoardSlot>(uid, score));
    }
    auto own = player->getScoresHolder();
    // The player's own row is added whether or not there is a score; without a scores holder it
    // carries -1.
    _leaderboardSlots.push_back(
        std::make_shared<LeaderBoardSlot>(player->getFacebookUid(), own ? own->getScoreAtStage(_level) : -1));

    // Ranks and places both come from the index, so sorting precedes them: the row at index 0 gets
    // rank 1.
    sortByScore(_leaderboardSlots);
    for (std::size_t i = 0; i < _leaderboardSlots.size(); ++i) {
        _leaderboardSlots[i]->setRank(static_cast<int>(i) + 1);
        _rowLayer->addChild(_leaderboardSlots[i]);
    }
    repositioningLeaderBoardSlots();
    // Ends the polling in onFrame and lets canScroll look at the content size.
    _builtLeaderBoard = true;
    _loadingText->setVisible(false);
    updateSliderDots();
}

// Scores 3, 9, 5 become the heap 9, 3, 5, then ascending 3, 5, 9, and leave as 9, 5, 3.
void LeaderboardUI::sortByScore(std::vector<std::shared_ptr<LeaderBoardSlot>>& slots) {
    const int n = static_cast<int>(slots.size());
    if (n <= 1) return;
    auto score = [&](int i) { return slots[i]->getScore(); };
    auto siftDown = [&](int i, int end) {
        // The children of i sit at 2i+1 and 2i+2. The entry sinks, trading places with its larger
        // child, until neither child up to end beats it.
        while (2 * i + 1 <= end) {
            int m = i;
            if (score(m) < score(2 * i + 1)) m = 2 * i + 1;
            if (2 * i + 2 <= end && score(m) < score(2 * i + 2)) m = 2 * i + 2;
            if (m == i) return;
            std::swap(slots[i], slots[m]);
            i = m;
        }
    };
    // Starts at the last entry that has a child: with 5 rows that is index 1, whose children are 3
    // and 4.
    for (int i = (n - 2) / 2; i >= 0; --i)
        siftDown(i, n - 1);
    // The largest score moves behind the shrinking heap, and the entry that took the top sinks to
    // its place.
    for (int end = n - 1; end >= 1; --end) {
        std::swap(slots[0], slots[end]);
        siftDown(0, end - 1);
    }
    std::reverse(slots.begin(), slots.end());
}

void LeaderboardUI::repositioningLeaderBoardSlots() {
    const rt::Rectangle window = clipWindow();
    const double gap = slotGap * GlobalState::resolutionRatio;
    const int n = static_cast<int>(_leaderboardSlots.size());
    if (!GlobalState::isVertical) {
        double h = 0;
        for (int i = 0; i < n; ++i) {
            auto& slot = _leaderboardSlots[i];
            h = slot->rowHeight();
            slot->setX(window.x + window.width / 2);
            // Half a row is added to reach the row's centre. Rows 80 high with a gap of 10 stand
            // at 40, 130 and 220 below the window's top.
            slot->setY(window.y + (i + 0.5) * h + gap * i);
        }
        _leaderboardWidth = window.width;
        // Uses the last row's height for all, so the rows are taken to be equally high. The gap
        // after the last row counts too.
        _leaderboardHeight = n * (h + gap);
        return;
    }
    double w = 0;
    for (int i = 0; i < n; ++i) {
        auto& slot = _leaderboardSlots[i];
        w = slot->rowWidth();
        const double h = slot->rowHeight();
        const int c = i / numOfSlotsPerColumn;
        const int r = i % numOfSlotsPerColumn;
        slot->setX(window.x + (c + 0.5) * w + gap * c);
        slot->setY(window.y + (r + 0.5) * h + gap * r);
    }
    // Rounds up to whole columns: 5 rows need (5 - 1) / 2 + 1 = 3. Zero rows are handled apart,
    // because the formula would still count one column.
    _leaderboardWidth = n == 0 ? 0 : ((n - 1) / numOfSlotsPerColumn + 1) * (w + gap);
    _leaderboardHeight = window.height;
}

void LeaderboardUI::updateSize() {
    const bool vertical = GlobalState::isVertical;
    if (_bgH) _bgH->setVisible(!vertical);
    if (_bgV) _bgV->setVisible(vertical);
    _titleH->setVisible(!vertical);
    _titleV->setVisible(vertical);
    const double w = bgWidth();
    const double h = bgHeight();
    const rt::Rectangle window = clipWindow();
    // In landscape the left of the panel lies behind the dialog: centre on the part that shows.
    _titleH->setX(window.x + window.width / 2);
    _titleH->setY(h * titleY);
    _titleV->setX(w * verticalTitleX);
    _titleV->setY(h * verticalBottomY);

    _clipMask->setX(window.x);
    _clipMask->setY(window.y);
    _clipMask->setWidth(window.width);
    _clipMask->setHeight(window.height);
    _loadingText->setX(window.x + window.width / 2);
    _loadingText->setY(window.y + window.height / 2);

    const Player* player = Player::singleton();
    // Without a player the panel counts as not connected and offers the Connect button.
    const bool connected = player && player->isConnected();
    for (const auto& button : {_inviteButton, _connectButton}) {
        if (!button) continue;
        button->setX(vertical ? w * verticalButtonX : window.x + window.width / 2);
        button->setY(h * (vertical ? verticalBottomY : buttonY));
    }
    if (_inviteButton) _inviteButton->setVisible(connected);
    if (_connectButton) _connectButton->setVisible(!connected);

    // Rows take their new size first, since the placement reads rowWidth and rowHeight.
    for (const auto& slot : _leaderboardSlots)
        slot->updateSize();
    repositioningLeaderBoardSlots();
    _rowLayer->setX(0);
    _rowLayer->setY(0);
    // Movement begun in the old layout must not carry the rows away from the start.
    _scroller.reset();
    updateSliderDots();
}

bool LeaderboardUI::canScroll() const {
    if (!_builtLeaderBoard) return false;
    const rt::Rectangle window = clipWindow();
    return GlobalState::isVertical ? _leaderboardWidth >= window.width : _leaderboardHeight >= window.height;
}

void LeaderboardUI::onTouch(rt::Event& event) {
    // The cast holds because this handler is registered for TOUCH alone.
    const auto& touchEvent = static_cast<rt::TouchEvent&>(event);
    const rt::Touch* touch = touchEvent.getTouch(*this);
    if (!touch) return;
    _scroller.follow(*touch, canScroll());
}

void LeaderboardUI::onFrame() {
    // _level starts at -1, so the polling waits until setLevel has given a positive level.
    if (!_builtLeaderBoard && _level > 0) pollScores();
    if (!_scroller.moving()) return;
    const rt::Rectangle window = clipWindow();
    if (GlobalState::isVertical)
        _rowLayer->setX(
            _scroller.step(KineticScroller::Axis::X, _rowLayer->x(), window.width, _leaderboardWidth));
    else
        _rowLayer->setY(
            _scroller.step(KineticScroller::Axis::Y, _rowLayer->y(), window.height, _leaderboardHeight));
    updateSliderDots();
}

void LeaderboardUI::updateSliderDots() {
    const rt::Rectangle window = clipWindow();
    std::optional<int> index;
    // Strictly wider, which keeps the divisor below above zero.
    if (GlobalState::isVertical && _leaderboardWidth > window.width) {
        // Share of the scroll range covered. Rows 900 wide in a window of 300 with the layer at
        // -240 give 240 / 600 = 0.4, hence picture 1.
        const double f = std::abs(_rowLayer->x()) / (_leaderboardWidth - window.width);
        index = f < 0.34 ? 0 : f < 0.67 ? 1 : 2;
    }
    // Nothing to do while the same dots stay up. If an index is set but its picture was missing,
    // the code goes on and tries the atlas again.
    if (index == _sliderDotsIndex && (!index || _sliderDots)) return;
    if (_sliderDots) _sliderDots->removeFromParent(true);
    _sliderDots = nullptr;
    _sliderDotsIndex = index;
    if (!index) return;
    _sliderDots = GameAssets::shared().newImageFromTextureAtlas(
        "huds", "leaderboard-vertical-slider-dots-" + std::to_string(*index));
    if (!_sliderDots) {
        rt::log().error("Leaderboard panel: slider dots {} of \"huds\" are missing", *index);
        return;
    }
    _sliderDots->alignPivot();
    _sliderDots->setX(bgWidth() / 2);
    _sliderDots->setY(bgHeight() * sliderDotsY);
    addChild(_sliderDots);
}

void LeaderboardUI::onTriggered(rt::Event& event) {
    // The listener sits on the panel, so the target tells which of the two buttons was pressed.
    const auto* target = event.target();
    AppDirector* director = AppDirector::singleton();
    if (_inviteButton && target == _inviteButton.get()) {
        if (director) director->showInviteFriendsDialog();
        playEffect("select");
    } else if (_connectButton && target == _connectButton.get()) {
        playEffect("select");
        if (director) director->loginFacebook();
    }
}

}  // namespace bm
