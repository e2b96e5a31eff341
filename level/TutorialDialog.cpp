#include "level/TutorialDialog.h"

#include <string>

#include "runtime/display/Quad.h"
#include "shell/GameConfig.h"
#include "shell/lang/Localizer.h"

namespace bm {

namespace {

std::map<int, int> shippedTable() {
    std::map<int, int> table;
    for (const auto& entry : GameConfig::tutorialAssignments)
        table[entry.level] = entry.tutorial;
    return table;
}

std::map<int, int>& tutorialTable() {
    static std::map<int, int> table = shippedTable();
    return table;
}

}  // namespace

void TutorialDialog::assignTutorial(int level, int tutorial) {
    tutorialTable()[level] = tutorial;
}

int TutorialDialog::tutorialFor(int level) {
    const auto& table = tutorialTable();
    const auto found = table.find(level);
    return found == table.end() ? 0 : found->second;
}

bool TutorialDialog::hasTutorial(int level) {
    return tutorialFor(level) != 0;
}

void TutorialDialog::resetTutorialsForTests() {
    tutorialTable() = shippedTable();
}

TutorialDialog::TutorialDialog(int level)
    : ClosableDialog(DialogSize::Medium), _level(level), _tutorialType(tutorialFor(level)) {
    bg()->setTitleText(Localizer::getLocalizedStringFor("Tutorial"));
    const double width = bg()->width();
    const double height = bg()->height();
    _boardLayer = std::make_shared<rt::Sprite>();
    addChild(_boardLayer);
    auto band = std::make_shared<rt::Quad>(width, height * bandHeightShare, bandColour);
    band->alignPivot();
    band->setY(height * bandOffsetY);
    addChild(band);
    _line = std::make_shared<UIText>(
        width * lineWidthShare, height * bandHeightShare,
        Localizer::getLocalizedStringFor("tutorial" + std::to_string(_tutorialType)), "description-1");
    _line->alignPivot();
    _line->setY(height * bandOffsetY);
    addChild(_line);
    _playButton = addActionButton("Play!", playButtonOffsetY);
}

void TutorialDialog::playTutorial() {
    // The demonstration board and its loop come with the lessons themselves.
}

void TutorialDialog::onTriggered(rt::Event& event) {
    if (isCloseButton(event) || (_playButton && event.target() == _playButton.get()))
        notifyClosed(dialogClosedCallback());
}

}  // namespace bm
