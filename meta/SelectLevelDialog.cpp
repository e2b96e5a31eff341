/*
 * Puts together the level-start dialog and answers its buttons. The constructor adds the title,
 * the stars, the goal, Play and then the side buttons, which take their height from Play. The
 * stars come from the player's best score and the goal from the "level-types" table; missing data
 * or pictures drop only the part they belong to. Taps arrive in onTriggered(), which starts the
 * level or opens an outside address and sends a notice.
 */
#include "meta/SelectLevelDialog.h"

#include <nlohmann/json.hpp>

#include "Settings.h"
#include "director/AppDirector.h"
#include "player/LevelsInfos.h"
#include "player/Player.h"
#include "player/PlayerScoresHolder.h"
#include "player/WebServiceClient.h"
#include "runtime/app/OpenAddress.h"
#include "runtime/core/Log.h"
#include "runtime/net/UrlEncoding.h"
#include "shell/GameAssets.h"
#include "shell/GameConfig.h"
#include "shell/SoundManager.h"
#include "shell/lang/Localizer.h"

namespace bm {

namespace {

// Shared by the whole process: a value set here stays in force for every later dialog until it is
// replaced or cleared.
std::optional<SelectLevelDialog::ShareSettings> testShareSettings;

void playEffect(const char* name) {
    if (SoundManager* sound = SoundManager::singleton()) sound->playSFX(name);
}

std::shared_ptr<rt::Image> hudsImage(const std::string& name) {
    auto image = GameAssets::shared().newImageFromTextureAtlas("huds", name);
    if (!image) {
        rt::log().error("Level-start dialog: \"{}\" of \"huds\" is missing", name);
        return nullptr;
    }
    image->alignPivot();
    return image;
}

// A player who never logged in has no server id and sends -1.
int playerIdForNotice() {
    // With no player object at all the id is -1 as well.
    const Player* player = Player::singleton();
    return player ? player->playerId() : -1;
}

// The second argument serves only the log line, to tell which address was empty.
void openOutside(const std::string& address, const char* what) {
    if (address.empty()) {
        rt::log().warn("level-start dialog: no {} address is configured; nothing opens", what);
        return;
    }
    rt::openAddress(address);
}

}  // namespace

SelectLevelDialog::ShareSettings SelectLevelDialog::shareSettings() {
    if (testShareSettings) return *testShareSettings;
    return {settings::fanPageUrl, std::string(GameConfig::facebookAppId), settings::canvasPageUrl};
}

void SelectLevelDialog::setShareSettingsForTests(std::optional<ShareSettings> settings) {
    testShareSettings = std::move(settings);
}

std::string SelectLevelDialog::likeAddress(const ShareSettings& settings) {
    // Without this test an empty fan page would give the bare reference, which is not empty and
    // would get past the check in openOutside().
    if (settings.fanPageUrl.empty()) return {};
    return settings.fanPageUrl + likeReference;
}

std::string SelectLevelDialog::shareAddress(const ShareSettings& settings) {
    if (settings.facebookAppId.empty() || settings.canvasPageUrl.empty()) return {};
    // Both values are percent-encoded because an "&" or "#" inside the canvas address would
    // otherwise end the href parameter early.
    return std::string(shareDialogUrl) + "?app_id=" + rt::percentEncode(settings.facebookAppId) +
           "&href=" + rt::percentEncode(settings.canvasPageUrl);
}

std::optional<int> SelectLevelDialog::levelTypeOf(int level) {
    auto table = GameAssets::shared().getJsonObject("level-types");
    const nlohmann::json* types = nullptr;
    if (table && table->is_object()) {
        auto found = table->find("types");
        if (found != table->end() && found->is_array()) types = &*found;
    }
    // The level itself is the index, so level 5 reads the sixth entry and a table of ten serves
    // levels 0 to 9. The range has to be checked first, since indexing a const JSON array past its
    // end is undefined.
    if (!types || level < 0 || level >= static_cast<int>(types->size())) {
        rt::log().warn("level-start dialog: \"level-types\" has no type for level {}", level);
        return std::nullopt;
    }
    const nlohmann::json& entry = (*types)[level];
    // An entry that is not an integer becomes 0 and is refused by the range test below; calling
    // get on a string entry would throw instead.
    const int type = entry.is_number_integer() ? entry.get<int>() : 0;
    if (type < 1 || type > 9) {
        rt::log().warn("level-start dialog: level {} has the unknown type {}", level, entry.dump());
        return std::nullopt;
    }
    return type;
}

SelectLevelDialog::SelectLevelDialog(int level) : _level(level) {
    setLevel(level);
    bg()->setTitleText(Localizer::getLocalizedStringFor("level") + " " + std::to_string(level));
    addStars();
    addGoal();
    // Has to come before addSideButtons(), which reads this button's y.
    _playButton = addActionButton("Play!");
    addSideButtons();
}

void SelectLevelDialog::addStars() {
    const Player* player = Player::singleton();
    auto scores = player ? player->getScoresHolder() : nullptr;
    // Without a player or a scores holder, -1 is looked up in place of a best score.
    const int best = scores ? scores->getScoreAtStage(_level) : -1;
    _stars = LevelsInfos::getStarForScoreAtLevel(best, _level);
    const double width = bg()->width();
    const double height = bg()->height();
    for (int k = 0; k < 3; ++k) {
        // With two stars, pictures 0 and 1 are yellow and picture 2 is purple.
        auto star =
            hudsImage(_stars > k ? "leaderboard-dialog-star-yellow" : "leaderboard-dialog-star-purple");
        // Stored even when null, so that each index keeps meaning the same star.
        _starImages[k] = star;
        if (!star) continue;
        // k - 1 runs over -1, 0 and 1, so the stars sit at -0.17, 0 and 0.17 of the width.
        star->setX((k - 1) * starGapShare * width);
        star->setY(starsY * height);
        addChild(star);
    }
}

void SelectLevelDialog::addGoal() {
    const double width = bg()->width();
    const double height = bg()->height();
    _goalTitle = std::make_shared<UIText>(width * 0.6, height * 0.09,
                                          Localizer::getLocalizedStringFor("GOAL"), "won-title");
    _goalTitle->alignPivot();
    _goalTitle->setY(goalTitleY * height);
    addChild(_goalTitle);

    _levelType = levelTypeOf(_level);
    const double bandY = goalBandY * height;
    _goalBackdrop = hudsImage("objective-bg-purple");
    if (_goalBackdrop) {
        _goalBackdrop->setX(goalSymbolX * width);
        _goalBackdrop->setY(bandY);
        addChild(_goalBackdrop);
    }
    // A level without a valid type keeps the backdrop but gets no symbol, and its goal text below
    // is empty.
    if (_levelType) {
        _goalSymbol = hudsImage("objective-symbol-" + std::to_string(*_levelType));
        if (_goalSymbol) {
            _goalSymbol->setScale(0.5);
            _goalSymbol->setX(goalSymbolX * width);
            _goalSymbol->setY(bandY);
            addChild(_goalSymbol);
        }
    }
    // The text box is as tall as the backdrop so that both fill the same band; without the picture
    // it takes a fifth of the background's height.
    const double textHeight = _goalBackdrop ? _goalBackdrop->height() : height * 0.2;
    const std::string text =
        _levelType ? Localizer::getLocalizedStringFor("objectiveDesc" + std::to_string(*_levelType)) : "";
    // The two edges, -0.17 and 0.43, give a box 0.6 of the background wide.
    _goalText =
        std::make_shared<UIText>((goalTextRight - goalTextLeft) * width, textHeight, text, "description-5");
    _goalText->alignFormat(rt::HAlign::Left, rt::VAlign::Center);
    _goalText->setWordWrap(true);
    _goalText->setX(goalTextLeft * width);
    // The pivot of this label is not centred, so its y is the top edge: a box 80 high starts 40
    // above the band's middle.
    _goalText->setY(bandY - textHeight / 2);
    addChild(_goalText);
}

void SelectLevelDialog::addSideButtons() {
    const double y = _playButton ? _playButton->y() : bg()->height() * actionButtonOffsetY;
    auto make = [&](const char* picture, double x) {
        auto button = GameAssets::shared().newUIButtonFromTextureAtlas("huds", picture);
        // The null ends up in the member, and onTriggered() then skips that button.
        if (!button) return button;
        button->alignAllToCenter();
        button->setX(x * bg()->width());
        button->setY(y);
        addChild(button);
        return button;
    };
    _likeButton = make("button-like", -sideButtonX);
    _shareButton = make("button-share", sideButtonX);
}

void SelectLevelDialog::onTriggered(rt::Event& event) {
    const auto* target = event.target();
    if (_playButton && target == _playButton.get()) {
        didClickPlay();
    } else if (_likeButton && target == _likeButton.get()) {
        didClickLike();
    } else if (_shareButton && target == _shareButton.get()) {
        didClickShare();
    } else {
        // Goes straight to ClosableDialog, so a handler defined in the direct base,
        // LeaderboardDialog, would not run from here.
        ClosableDialog::onTriggered(event);
    }
}

void SelectLevelDialog::didClickPlay() {
    playEffect("select");
    // The map never offers a level past the last one.
    if (_level > GameConfig::maxLevel) {
        rt::log().warn("level-start dialog: level {} is past the last level", _level);
        return;
    }
    if (auto* director = AppDirector::singleton()) director->goToGamePlayLevel(_level);
}

// Like and Share leave the dialog open; their notices are not waited for.
void SelectLevelDialog::didClickLike() {
    playEffect("select");
    openOutside(likeAddress(shareSettings()), "fan page");
    // Sent even when no fan page is configured and nothing was opened.
    WebServiceClient::notifyLevelLike(playerIdForNotice(), _level);
}

void SelectLevelDialog::didClickShare() {
    playEffect("select");
    openOutside(shareAddress(shareSettings()), "share");
    // As with Like, the notice does not depend on an address having been opened.
    WebServiceClient::notifyLevelShare(playerIdForNotice(), _level);
}

}  // namespace bm
