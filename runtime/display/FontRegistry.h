#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "runtime/display/BitmapFont.h"
#include "runtime/display/Font.h"
#include "runtime/display/OutlineFont.h"

namespace rt {

// The fonts text fields draw with, by face name. A bitmap face is registered once loaded (the asset manager
// does it). Any other face is an outline font: the TrueType file <directory>/<face, spaces as '-'>.ttf
// ("Ubuntu Light" is fonts/Ubuntu-Light.ttf), opened at each pixel size asked for. A face that is neither
// (a bitmap face not loaded yet) is drawn with the fallback outline face instead. Main thread only.
class FontRegistry {
  public:
    static constexpr const char* defaultFallbackFace = "Ubuntu Light";
    static constexpr int maxOutlinePixels = 512;

    static FontRegistry& shared();

    // Replaces an earlier font of the same face.
    void registerBitmapFont(std::shared_ptr<BitmapFont> font);
    std::shared_ptr<BitmapFont> bitmapFont(const std::string& face) const;

    // The font to draw `face` at `size` with: the bitmap face at its native size (the caller scales), else
    // the outline face at the size rounded to whole pixels (1 to maxOutlinePixels), else the fallback
    // outline face at that size; nullptr (logged once per face) when none of them exists.
    std::shared_ptr<Font> fontFor(const std::string& face, double size);
    // The outline face alone, without fallback; nullptr when its file is missing or unreadable (logged once).
    std::shared_ptr<OutlineFont> outlineFont(const std::string& face, int pixelSize);
    // The outline face at the pixel size a text has on screen, for drawing it 1:1. Sizes no layout asked
    // for are kept maxDrawSizes at most, the least recently used dropped first, so a text drawn at many
    // scales (a dialog scaling in) does not pile up fonts.
    static constexpr std::size_t maxDrawSizes = 16;
    std::shared_ptr<OutlineFont> drawFont(const std::string& face, int pixelSize);
    std::size_t drawSizeCount() const { return _drawFonts.size(); }

    // Where outline fonts are read; by default the application directory's g3/fonts.
    std::filesystem::path outlineFontDirectory() const;
    void setOutlineFontDirectory(std::filesystem::path directory);
    std::filesystem::path outlineFontFile(const std::string& face) const;
    const std::string& fallbackFace() const { return _fallbackFace; }
    void setFallbackFace(std::string face) { _fallbackFace = std::move(face); }

    // Grows whenever a change could give a text another font; text fields lay out again when it moved.
    std::uint64_t generation() const { return _generation; }

    // Test-only: forgets every font, the directory and the fallback.
    void resetForTests();

  private:
    FontRegistry() = default;
    bool startTtf();
    std::shared_ptr<OutlineFont> open(const std::string& face, int pixelSize);

    std::map<std::string, std::shared_ptr<BitmapFont>> _bitmapFonts;
    // nullptr remembers a face whose file could not be opened, so it is not tried every frame.
    std::map<std::pair<std::string, int>, std::shared_ptr<OutlineFont>> _outlineFonts;
    // Fonts only drawn with, in the order of their last use (the most recent at the back).
    std::list<std::pair<std::pair<std::string, int>, std::shared_ptr<OutlineFont>>> _drawFonts;
    std::set<std::string> _reportedFallbacks;
    std::optional<std::filesystem::path> _directory;
    std::string _fallbackFace = defaultFallbackFace;
    std::uint64_t _generation = 1;
    bool _ttfFailed = false;
};

}  // namespace rt
