/*
 * The set remembers reported code points, so a text laid out repeatedly logs a missing glyph once.
 */
#include "runtime/display/Font.h"

#include "runtime/core/Log.h"

namespace rt {

void Font::reportMissingGlyph(char32_t codePoint) const {
    if (!_reportedMissing.insert(codePoint).second) return;
    log().warn("font '{}' ({}): no glyph for U+{:04X}; skipped", face(), nativeSize(),
               static_cast<unsigned>(codePoint));
}

}  // namespace rt
