#pragma once

#include "tools/art/Frame.h"

#include <string>
#include <vector>

namespace art {

struct Resolution {
    std::string suffix;
    double ratio;
};

enum class SpriteKind { Still, Anim };

// Which edges of a frame a soft effect fades out at, so no glow is cut by the frame: all of them; all but
// the right end, where a beam's copies meet; or the long sides of a strip whose ends tile.
enum class Fade { None, Around, Beam, Strip };

// One picture or animation of an atlas. An animation's frames are named prefix + four digits.
struct SpriteEntry {
    std::string atlas;
    std::string name;  // the still's name, or the animation's prefix
    SpriteKind kind;
    int minFrames;  // fewest frames the game needs (1 for stills)
    int frames;     // frames drawn
    int width;      // full-size canvas, shared by every frame
    int height;
    PaintFn paint;
    int variant;
    bool optional;  // drawn although no screen needs it
    Fade fade = Fade::None;
};

struct AtlasEntry {
    std::string name;
    std::string version;
};

enum class ImageGroup { Loading, Dialog, Start, Offer, Map, MapSoon, Ingame, Title, MoreGame };

// One single picture (background, map, dialog board, logo).
struct ImageEntry {
    std::string name;  // asset name, e.g. "bg-start-h"
    std::string version;
    ImageGroup group;
    int width;
    int height;
    PaintFn paint;
    int variant;  // episode for maps and in-level backgrounds
};

// A bitmap font rendered from a TrueType source.
struct BitmapFontEntry {
    std::string face;  // name the text styles use
    std::string stem;  // file stem under fonts/
    std::string sourceFile;
    int pixelSize;       // full-size em height
    double roundStroke;  // outline widening with round joins, in em (0 = none)
};

// An outline font the application ships as it is.
struct OutlineFontEntry {
    std::string face;
    std::string sourceFile;
    std::string fileName;  // under fonts/
};

// A text style the game sets on a picture: the art must keep the caption readable in the style's colour.
struct CaptionEntry {
    std::string sprite;  // a still of some atlas, or a picture
    std::string style;   // text style name of the game's configuration
    std::string sample;  // a caption the game shows there
    double x = 0.5;      // caption centre as a share of the picture
    double y = 0.5;
    double width = 0.9;  // share of the picture's width the caption may fill
};

// The checklist of every asset the art tool makes. Generator and tests read the same table.
class Catalog {
  public:
    static const std::vector<Resolution>& resolutions();
    static const std::vector<AtlasEntry>& atlases();
    static const std::vector<SpriteEntry>& sprites();
    static const std::vector<ImageEntry>& images();
    static const std::vector<BitmapFontEntry>& bitmapFonts();
    static const std::vector<OutlineFontEntry>& outlineFonts();
    // Every caption style with the picture it is drawn on.
    static const std::vector<CaptionEntry>& captions();
    static const SpriteEntry* findSprite(const std::string& name);
    static const ImageEntry* findImage(const std::string& name);
    // Code points both bitmap fonts must hold.
    static const std::vector<char32_t>& glyphs();

    static std::vector<const SpriteEntry*> spritesOf(const std::string& atlas);
    // Sub-texture names of an entry: the still's own name or prefix + 0000, 0001, ...
    static std::vector<std::string> frameNames(const SpriteEntry& entry);
    static std::string frameName(const std::string& prefix, int index);
    // "textures/jewels-v0014-sd" (no extension) and the like.
    static std::string atlasStem(const AtlasEntry& atlas, const Resolution& res);
    static std::string imageStem(const ImageEntry& image, const Resolution& res);
    static std::string fontStem(const BitmapFontEntry& font, const Resolution& res);
    static const AtlasEntry* findAtlas(const std::string& name);

    // Highest shell and magitek levels drawn; level files must stay within them.
    static constexpr int maxShellLevel = 5;
    static constexpr int maxMagitekLevel = 5;
};

}  // namespace art
