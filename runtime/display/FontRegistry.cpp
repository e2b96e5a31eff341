/*
 * Turns a face name and size into a font, trying a registered bitmap font, then an outline font of
 * that face, then the fallback face. Outline fonts sit in two caches keyed by face and pixel size:
 * a lasting one for layouts and a short list, in order of last use, for sizes that are just drawn.
 * Both also store a failed open as nullptr. Registering a font or setting the directory raises the
 * generation.
 */
#include "runtime/display/FontRegistry.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <system_error>

#include "runtime/app/AppDirectories.h"
#include "runtime/core/Log.h"

namespace rt {

FontRegistry& FontRegistry::shared() {
    static FontRegistry registry;
    return registry;
}

void FontRegistry::registerBitmapFont(std::shared_ptr<BitmapFont> font) {
    if (!font) return;
    // Copied first, because the font is moved from in the next statement.
    std::string face = font->face();
    _bitmapFonts[face] = std::move(font);
    _reportedFallbacks.erase(face);
    ++_generation;
}

std::shared_ptr<BitmapFont> FontRegistry::bitmapFont(const std::string& face) const {
    auto it = _bitmapFonts.find(face);
    return it == _bitmapFonts.end() ? nullptr : it->second;
}

std::shared_ptr<Font> FontRegistry::fontFor(const std::string& face, double size) {
    if (auto bitmap = bitmapFont(face)) return bitmap;
    // A non-finite size counts as 0, since rounding it to an integer has no defined result. The
    // clamp then gives 1; 13.5 becomes 14 and 2000 becomes 512.
    int pixels = std::clamp(int(std::lround(std::isfinite(size) ? size : 0)), 1, maxOutlinePixels);
    if (auto outline = outlineFont(face, pixels)) return outline;
    // When the face is the fallback itself, it was tried just above and is not looked up again.
    auto fallback = face == _fallbackFace ? nullptr : outlineFont(_fallbackFace, pixels);
    if (_reportedFallbacks.insert(face).second) {
        if (fallback) {
            log().info("font '{}' is not loaded (yet); its text is drawn with '{}'", face, _fallbackFace);
        } else {
            log().error(
                "font '{}': no bitmap font of that face and no outline font file ({}); its text is "
                "not drawn",
                face, outlineFontFile(face).string());
        }
    }
    return fallback;
}

std::shared_ptr<OutlineFont> FontRegistry::outlineFont(const std::string& face, int pixelSize) {
    auto key = std::make_pair(face, pixelSize);
    if (auto it = _outlineFonts.find(key); it != _outlineFonts.end()) return it->second;
    std::shared_ptr<OutlineFont> font;
    auto drawn =
        std::find_if(_drawFonts.begin(), _drawFonts.end(), [&](const auto& e) { return e.first == key; });
    // Taking over the drawn font avoids opening the file twice and frees its place among the
    // limited draw sizes.
    if (drawn != _drawFonts.end()) {
        font = drawn->second;  // a layout now needs it too: kept for good
        _drawFonts.erase(drawn);
    } else {
        font = open(face, pixelSize);
    }
    _outlineFonts.emplace(key, font);
    return font;
}

std::shared_ptr<OutlineFont> FontRegistry::drawFont(const std::string& face, int pixelSize) {
    auto key = std::make_pair(face, pixelSize);
    if (auto it = _outlineFonts.find(key); it != _outlineFonts.end()) return it->second;
    auto it =
        std::find_if(_drawFonts.begin(), _drawFonts.end(), [&](const auto& e) { return e.first == key; });
    if (it != _drawFonts.end()) {
        // splice relinks the entry at the back without copying it, so `it` stays valid for the
        // return.
        _drawFonts.splice(_drawFonts.end(), _drawFonts, it);
        return it->second;
    }
    auto font = open(face, pixelSize);
    _drawFonts.emplace_back(key, font);
    // The 17th size pushes out the one unused for longest; text still holding that font keeps it
    // alive through its shared pointer.
    if (_drawFonts.size() > maxDrawSizes) _drawFonts.pop_front();
    return font;
}

std::shared_ptr<OutlineFont> FontRegistry::open(const std::string& face, int pixelSize) {
    auto file = outlineFontFile(face);
    std::error_code error;
    // A face whose file is missing is no outline face: quiet, the caller decides what that means.
    if (!std::filesystem::is_regular_file(file, error) || !startTtf()) return nullptr;
    return OutlineFont::open(file, face, pixelSize);
}

std::filesystem::path FontRegistry::outlineFontDirectory() const {
    return _directory ? *_directory : applicationDirectory() / "g3" / "fonts";
}

void FontRegistry::setOutlineFontDirectory(std::filesystem::path directory) {
    _directory = std::move(directory);
    // Cached fonts and remembered failures belong to the old directory, so both caches must go.
    _outlineFonts.clear();
    _drawFonts.clear();
    _reportedFallbacks.clear();
    ++_generation;
}

std::filesystem::path FontRegistry::outlineFontFile(const std::string& face) const {
    std::string stem = face;
    std::replace(stem.begin(), stem.end(), ' ', '-');
    // A face name is a name, not a path.
    std::erase_if(stem, [](char c) { return c == '/' || c == '\\'; });
    // An empty name or one made of dots alone becomes "-", which gives the file "-.ttf".
    if (stem.empty() || stem.find_first_not_of('.') == std::string::npos) stem = "-";
    return outlineFontDirectory() / (stem + ".ttf");
}

void FontRegistry::resetForTests() {
    _bitmapFonts.clear();
    _outlineFonts.clear();
    _drawFonts.clear();
    _reportedFallbacks.clear();
    _directory.reset();
    _fallbackFace = defaultFallbackFace;
    // The counter goes on instead of restarting at 1, so a text field holding an earlier number
    // still sees a change.
    ++_generation;
}

bool FontRegistry::startTtf() {
    if (TTF_WasInit()) return true;
    // A failed start is remembered, so it is logged once and not tried for each font.
    if (_ttfFailed) return false;
    if (TTF_Init() != 0) {
        log().error("SDL_ttf could not start: {}; outline fonts are not drawn", TTF_GetError());
        _ttfFailed = true;
        return false;
    }
    return true;
}

}  // namespace rt
