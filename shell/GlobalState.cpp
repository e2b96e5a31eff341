#include "shell/GlobalState.h"

namespace bm {

double GlobalState::screenWidth = 0;
double GlobalState::screenHeight = 0;
double GlobalState::realScreenWidth = 1920;
double GlobalState::realScreenHeight = 1080;
bool GlobalState::isVertical = false;
double GlobalState::resolutionRatio = 1;
int GlobalState::level = -1;
bool GlobalState::gotNewLevel = false;
std::string GlobalState::locale = "en_US";

void GlobalState::resetForTests() {
    screenWidth = 0;
    screenHeight = 0;
    realScreenWidth = 1920;
    realScreenHeight = 1080;
    isVertical = false;
    resolutionRatio = 1;
    level = -1;
    gotNewLevel = false;
    locale = "en_US";
}

}  // namespace bm
