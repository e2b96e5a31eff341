/*
 * Keeps the displayed body in step with the blocker's level: the constructor and both level
 * changes rebuild its name from the number, so level 2 shows "fire-2".
 */
#include "board/Fire.h"

#include <string>

namespace bm {

Fire::Fire(int level) : Blocker("fires", level) {
    setBody("fire-" + std::to_string(level));
}

void Fire::decreaseLevel() {
    Blocker::decreaseLevel();
    setBody("fire-" + std::to_string(getLevel()));
}

void Fire::increaseLevel() {
    setLevel(getLevel() + 1);
    setBody("fire-" + std::to_string(getLevel()));
}

void Fire::playAppearAnimation() {
    playAppear("fire-appear-" + std::to_string(getLevel()) + "-", "fire-appear");
}

}  // namespace bm
