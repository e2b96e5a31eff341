/*
 * Feeds the path resolver, the picture header reader and the font and atlas parsers with small
 * in-memory inputs, with no manager or canvas involved. Two kinds of failure are kept apart: input
 * that is unusable as a whole gives no result, while a single bad entry is skipped, counted among
 * the problems and leaves its neighbours intact. The tests share no state and can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/assets/AssetPath.h"
#include "runtime/assets/AtlasLayout.h"
#include "runtime/assets/FntParser.h"
#include "runtime/assets/PictureDecoder.h"

namespace {

// Taking ints lets character literals and values such as 0x89 stand in one list without narrowing
// errors.
std::vector<std::byte> bytesOf(std::initializer_list<int> values) {
    std::vector<std::byte> out;
    for (int v : values)
        out.push_back(std::byte(v));
    return out;
}

TEST(AssetPath, PathsStayUnderTheRoot) {
    const std::filesystem::path root = "/game/g3";
    // A null second member means the path must be refused. Going up is allowed while the result
    // stays inside: "textures/../json/a.json" climbs one level from one folder down, but
    // "textures/../../a.png" climbs two. "textures/.." ends at the root itself, which is no file.
    const std::pair<const char*, const char*> cases[] = {
        {"textures/a.png", "/game/g3/textures/a.png"},
        {"./textures//a.png", "/game/g3/textures/a.png"},
        {"textures/../json/a.json", "/game/g3/json/a.json"},
        {"../a.png", nullptr},
        {"textures/../../a.png", nullptr},
        {"/etc/passwd", nullptr},
        {"", nullptr},
        {"textures/..", nullptr},
    };
    for (const auto& [relative, expected] : cases) {
        SCOPED_TRACE(relative);
        auto resolved = rt::resolveUnderRoot(root, relative);
        if (expected) {
            ASSERT_TRUE(resolved.path) << resolved.refusal;
            EXPECT_EQ(*resolved.path, std::filesystem::path(expected));
        } else {
            EXPECT_FALSE(resolved.path);
            // A refusal must carry a reason that callers can report.
            EXPECT_FALSE(resolved.refusal.empty());
        }
    }
}

// Sizes are big-endian in both formats. The PNG width is 0x01 * 256 + 0x2C = 300. The JPEG frame
// gives height before width: 0x01E0 = 480, then 0x0280 = 640. A reader that swaps them fails here.
TEST(PictureDecoder, HeadersAreReadFromTheContent) {
    // PNG: signature, IHDR of 300 x 20.
    auto png = bytesOf({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13,
                        'I',  'H', 'D', 'R', 0,    0,    1,    0x2C, 0, 0, 0, 20});
    // JPEG: SOI, an APP0 segment of 16 bytes, then SOF2 (progressive) of 640 x 480.
    auto jpeg = bytesOf({0xFF, 0xD8, 0xFF, 0xE0, 0, 16,   'J',  'F', 'I', 'F', 0,    1,    1,    0,    0,
                         1,    0,    1,    0,    0, 0xFF, 0xC2, 0,   17,  8,   0x01, 0xE0, 0x02, 0x80, 3});
    // Start of scan (0xDA) comes straight after the file's opening marker, so no frame header has
    // given a size by then.
    auto jpegWithoutFrame = bytesOf({0xFF, 0xD8, 0xFF, 0xDA, 0, 8, 1, 2, 3, 4, 5, 6});
    // A JPEG segment length counts its own two bytes, so 1 is impossible, and a reader must not
    // step on by it.
    auto jpegBadLength = bytesOf({0xFF, 0xD8, 0xFF, 0xE0, 0, 1, 0, 0});
    struct Case {
        const char* what;
        std::vector<std::byte> bytes;
        std::optional<rt::PictureHeader> expected;
    };
    // The cut PNG keeps 20 of its 24 bytes: the width at offsets 16 to 19 is there, the height is
    // gone. In the whole JPEG, the APP0 length of 16 leads from the length field exactly to the
    // 0xFF of the frame marker.
    const Case cases[] = {
        {"png", png, rt::PictureHeader{rt::PictureFormat::Png, 300, 20}},
        {"png cut in its header", {png.begin(), png.begin() + 20}, std::nullopt},
        {"jpeg", jpeg, rt::PictureHeader{rt::PictureFormat::Jpeg, 640, 480}},
        {"jpeg whose data starts before a frame", jpegWithoutFrame, std::nullopt},
        {"jpeg with a segment length below 2", jpegBadLength, std::nullopt},
        {"gif", bytesOf({'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}), std::nullopt},
        {"nothing", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto header = rt::PictureDecoder::readHeader(c.bytes);
        // Stops on a mismatch, so the field checks below run only when both sides hold a header.
        ASSERT_EQ(header.has_value(), c.expected.has_value());
        if (!header) continue;
        EXPECT_EQ(header->format, c.expected->format);
        EXPECT_EQ(header->width, c.expected->width);
        EXPECT_EQ(header->height, c.expected->height);
    }
}

TEST(FntParser, ReadsTheTextFormat) {
    // The lines end in CRLF, and the face contains a space, so values must be read by their quotes
    // and not split at blanks.
    auto result = rt::FntParser::parse(
        "info face=\"Nunito Black\" size=-56 bold=0 charset=\"\" padding=0,0,0,0\r\n"
        "common lineHeight=70 base=52 scaleW=512 scaleH=256 pages=2\r\n"
        "page id=0 file=\"NunitoBlack-v0001-sd.png\"\r\n"
        "page id=1 file=\"second.png\"\r\n"
        "chars count=4\r\n"
        "char id=65   x=2 y=3 width=30 height=40 xoffset=-1 yoffset=12 xadvance=31 page=0 chnl=15\r\n"
        "char id=233 x=40 y=3 width=20 height=44 xoffset=1 yoffset=8 xadvance=24 page=0 chnl=15\r\n"
        "char id=66 x=0 y=0 width=10 height=10 xoffset=0 yoffset=0 xadvance=10 page=1 chnl=15\r\n"
        "char id=67 x=oops y=0 width=10 height=10 xadvance=10\r\n"
        "kernings count=1\r\n"
        "kerning first=65 second=233 amount=-4\r\n");
    ASSERT_TRUE(result.font) << result.error;
    const auto& f = *result.font;
    EXPECT_EQ(f.face, "Nunito Black");
    // The file says -56; the parser keeps the magnitude.
    EXPECT_EQ(f.size, 56);
    EXPECT_EQ(f.lineHeight, 70);
    EXPECT_EQ(f.base, 52);
    // Only page 0 supplies the picture, which is why characters on another page cannot be used.
    EXPECT_EQ(f.pageFile, "NunitoBlack-v0001-sd.png");
    ASSERT_EQ(f.chars.size(), 2u);  // B is on page 1, C is malformed
    const auto& a = f.chars.at(U'A');
    EXPECT_EQ(std::tie(a.x, a.y, a.width, a.height, a.xOffset, a.yOffset, a.xAdvance),
              std::make_tuple(2, 3, 30, 40, -1, 12, 31));
    EXPECT_TRUE(f.chars.contains(U'\u00E9'));
    // The key is the ordered pair (first, second).
    EXPECT_EQ(f.kernings.at({U'A', U'\u00E9'}), -4);
    // Skipped lines are counted while the font itself still stands.
    EXPECT_EQ(result.problems.size(), 3u);
}

// Numbers past the int range would wrap into plausible glyph boxes; each such line is refused on its own.
TEST(FntParser, RefusesNumbersBeyondTheIntRange) {
    // 4294967296 is 2^32, which would wrap to 0 as an x or as a page. The id 4294967361 is 2^32 +
    // 65 and would wrap to 'A', colliding with the valid glyph. 2147483648 is one past the largest
    // int.
    auto result = rt::FntParser::parse(
        "common lineHeight=10 base=8\n"
        "page id=0 file=\"a.png\"\n"
        "char id=65 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=5\n"
        "char id=66 x=4294967296 y=0 width=4 height=4 xadvance=5\n"
        "char id=67 x=0 y=0 width=2147483648 height=4 xadvance=5\n"
        "char id=68 x=0 y=0 width=4 height=4 xoffset=99999999999 xadvance=5\n"
        "char id=69 x=0 y=0 width=4 height=4 yoffset=-4294967295 xadvance=5\n"
        "char id=70 x=0 y=0 width=4 height=4 xadvance=5 page=4294967296\n"
        "char id=4294967361 x=0 y=0 width=4 height=4 xadvance=5\n"
        "kerning first=65 second=66 amount=4294967297\n");
    ASSERT_TRUE(result.font) << result.error;
    EXPECT_EQ(result.font->chars.size(), 1u);
    EXPECT_TRUE(result.font->chars.contains(U'A'));
    EXPECT_TRUE(result.font->kernings.empty());
    // Six character lines and one kerning line are refused.
    EXPECT_EQ(result.problems.size(), 7u);
}

TEST(FntParser, RefusesWhatIsNoFont) {
    // Each text fails for the reason beside it. The lineHeight case has neither page nor
    // characters, so the common line must be judged before those.
    const std::pair<const char*, const char*> cases[] = {
        {"", "no common line"},
        {"info face=\"X\" size=10\ncommon lineHeight=0 base=1\n", "no valid lineHeight"},
        {"common lineHeight=10 base=8\nchar id=65 x=0 y=0 width=1 height=1 xadvance=1\n", "no page 0"},
        {"common lineHeight=10 base=8\npage id=0 file=\"a.png\"\n", "no characters"},
        {"\x89PNG\r\n\x1a\n binary bytes", "no common line"},
    };
    for (const auto& [text, reason] : cases) {
        SCOPED_TRACE(reason);
        auto result = rt::FntParser::parse(text);
        EXPECT_FALSE(result.font);
        // Matches a fragment, which leaves the rest of the message free to change.
        EXPECT_NE(result.error.find(reason), std::string::npos) << result.error;
    }
}

TEST(AtlasLayout, SkipsBadEntriesAndKeepsTheRest) {
    std::string error;
    // Two of the seven entries are usable. The others have no name, a negative x, a word for a
    // number, a frame with only one of its four values, and a rotation.
    auto layout = rt::AtlasLayout::parse(
        R"(<TextureAtlas imagePath="jewels-v0014.png">
             <SubTexture name="ok" x="1" y="2" width="3" height="4"/>
             <SubTexture name="trimmed" x="0" y="0" width="10" height="10" frameX="-1" frameY="-2" frameWidth="12" frameHeight="14"/>
             <SubTexture x="0" y="0" width="1" height="1"/>
             <SubTexture name="negative" x="-1" y="0" width="1" height="1"/>
             <SubTexture name="words" x="left" y="0" width="1" height="1"/>
             <SubTexture name="half-frame" x="0" y="0" width="1" height="1" frameX="0"/>
             <SubTexture name="rotated" x="0" y="0" width="1" height="1" rotated="true"/>
           </TextureAtlas>)",
        error);
    ASSERT_TRUE(layout) << error;
    EXPECT_EQ(layout->imagePath, "jewels-v0014.png");
    ASSERT_EQ(layout->regions.size(), 2u);
    EXPECT_EQ(layout->regions[0].name, "ok");
    EXPECT_EQ(layout->regions[0].region, (rt::Rectangle{1, 2, 3, 4}));
    EXPECT_FALSE(layout->regions[0].frame);
    // Frame offsets may be negative, unlike region positions: the 10 x 10 region sits 1 right and
    // 2 down inside a 12 x 14 frame, leaving 1 empty column and 2 empty rows after it.
    EXPECT_EQ(layout->regions[1].frame, (rt::Rectangle{-1, -2, 12, 14}));
    EXPECT_EQ(layout->problems.size(), 5u);
}

}  // namespace
