/*
 * Builds the banner with ObjectiveDialog's helpers, background first because the label call takes
 * it, possibly null.
 */
#include "level/EndGameDialog.h"

#include "level/ObjectiveDialog.h"

namespace bm {

EndGameDialog::EndGameDialog(std::string text) {
    _background = ObjectiveDialog::addBackground(*this);
    _label = ObjectiveDialog::addLabel(*this, _background.get(), std::move(text), 0);
}

}  // namespace bm
