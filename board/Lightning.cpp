/*
 * Rebuilds the body name from the level after a change, so the picture follows the blocker's
 * state.
 */
#include "board/Lightning.h"

#include <string>

namespace bm {

Lightning::Lightning(int level) : Blocker("lightnings", level) {
    setBody("lightning-" + std::to_string(level));
}

void Lightning::decreaseLevel() {
    Blocker::decreaseLevel();
    setBody("lightning-" + std::to_string(getLevel()));
}

void Lightning::increaseLevel() {
    setLevel(getLevel() + 1);
    setBody("lightning-" + std::to_string(getLevel()));
}

// The clip name uses the current level, so growth must be applied before this is called.
void Lightning::playAppearAnimation() {
    // A new field's strike brings its own sound.
    playAppear("lightning-appear-" + std::to_string(getLevel()) + "-",
               getLevel() >= 2 ? "lightning-increase" : "");
}

}  // namespace bm
