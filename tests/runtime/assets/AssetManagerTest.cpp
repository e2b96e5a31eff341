/*
 * Loads small generated asset files through rt::AssetManager and checks what can be looked up
 * afterwards, how progress is reported and what is logged for files that cannot be used. Most
 * tests write files into the fixture's tree, enqueue their paths, start loadQueue() with a
 * ProgressLog handler and pump completions until it reports 1. Loading finishes only while the
 * test pumps, so results are checked after waitFor(), and checks placed before it show that
 * nothing arrives early. The fixture supplies the root folder, the renderer and a silent audio
 * engine.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "AssetTestFixture.h"
#include "runtime/assets/PictureDecoder.h"
#include "runtime/audio/AudioEngine.h"
#include "runtime/audio/SoundEffect.h"
#include "runtime/display/FontRegistry.h"
#include "support/runtime/LogCapture.h"
#include "support/runtime/PumpUntil.h"

namespace {

using namespace std::chrono_literals;
using bm::test::LogCapture;
using bm::test::ProgressLog;
using Names = std::vector<std::string>;

// Packs a colour as 0xRRGGBB and leaves out alpha, so opaque red compares as 0xff0000.
std::uint32_t rgb(SDL_Color c) {
    return (std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b;
}

constexpr SDL_Color red{255, 0, 0, 255};
constexpr SDL_Color blue{0, 0, 255, 255};

// Frame names listed out of order that differ only around the digits: with a dash, without one,
// and with an extra letter. They share one region because the tests using them compare names and
// sub-textures, not pixels.
const char* const frameSubTextures =
    "  <SubTexture name=\"full-screen-bomb-0001\" x=\"0\" y=\"0\" width=\"4\" height=\"4\"/>\n"
    "  <SubTexture name=\"full-screen-bomb0001\" x=\"0\" y=\"0\" width=\"4\" height=\"4\"/>\n"
    "  <SubTexture name=\"full-screen-bomb-0000\" x=\"0\" y=\"0\" width=\"4\" height=\"4\"/>\n"
    "  <SubTexture name=\"full-screen-bomb0000\" x=\"0\" y=\"0\" width=\"4\" height=\"4\"/>\n"
    "  <SubTexture name=\"full-screen-bomb-x0002\" x=\"0\" y=\"0\" width=\"4\" height=\"4\"/>\n";

class AssetManagerTest : public bm::test::AssetTestFixture {};

// --- Kinds and names

TEST_F(AssetManagerTest, LoadsEveryKindUnderItsName) {
    tree.png("textures/bg-start-h-v0001.png", 8, 4, red);
    // The green entry is trimmed: negative frame offsets say how far the 16x16 region sits inside
    // a 20x22 untrimmed frame, here 2 from the left and 3 from the top.
    tree.atlas(
        "textures/huds-v0056",
        "  <SubTexture name=\"button-red\" x=\"0\" y=\"0\" width=\"32\" height=\"32\"/>\n"
        "  <SubTexture name=\"button-green\" x=\"32\" y=\"8\" width=\"16\" height=\"16\" frameX=\"-2\" "
        "frameY=\"-3\" frameWidth=\"20\" frameHeight=\"22\"/>\n");
    tree.font("fonts/NunitoBlack-v0001", "NunitoBlack");
    tree.text("json/level-stars-v0015.json", R"({"sfs": [0, 0, 10, 20]})");
    tree.text("levels/level-1-v0012.lvl", R"({"t": 8, "m": 25})");
    tree.sound("sounds/dialog-in-v0005.mp3");

    rt::AssetManager assets(options());
    // The second argument is the lookup name. Without it the file's stem is used, version suffix
    // included, which is how the picture and layout of "huds-v0056" come to share a name.
    assets.enqueue("textures/bg-start-h-v0001.png", "bg-start-h");
    assets.enqueue("textures/huds-v0056.png");
    assets.enqueue("textures/huds-v0056.xml");
    assets.enqueue("fonts/NunitoBlack-v0001.png");
    assets.enqueue("fonts/NunitoBlack-v0001.fnt");
    assets.enqueue("json/level-stars-v0015.json", "level-stars");
    assets.enqueue("levels/level-1-v0012.lvl", "level-1");
    assets.enqueue("sounds/dialog-in-v0005.mp3", "dialog-in-sfx");
    EXPECT_EQ(assets.queuedCount(), 8u);
    ProgressLog progress;
    assets.loadQueue(progress.handler());
    // Still loading right after the call: the work is completed by the pumping in waitFor(), which
    // also makes the handler run on the test's own thread.
    EXPECT_TRUE(assets.isLoading());
    waitFor(progress);
    EXPECT_FALSE(assets.isLoading());
    EXPECT_TRUE(progress.allOnThisThread());

    auto background = assets.texture("bg-start-h");
    ASSERT_TRUE(background);
    EXPECT_EQ(background->width(), 8);
    EXPECT_EQ(background->height(), 4);
    EXPECT_EQ(rgb(colourAt(background, 2, 2)), 0xff0000u);

    auto huds = assets.textureAtlas("huds-v0056");
    ASSERT_TRUE(huds);
    // Names come back sorted, although the layout lists the red button first.
    EXPECT_EQ(huds->names(), (Names{"button-green", "button-red"}));
    auto green = huds->getTexture("button-green");
    EXPECT_EQ(green->width(), 20);  // trimmed: the untrimmed size
    EXPECT_EQ(green->height(), 22);
    EXPECT_EQ(green->contentRect(), (rt::Rectangle{2, 3, 16, 16}));
    // Pixel 5,5 of the untrimmed frame lies inside the content rectangle. Less the offset it is
    // 3,2 in the region, which is 35,10 on the page.
    EXPECT_EQ(rgb(colourAt(green, 5, 5)), 0x00ff00u);
    // A sub-texture is found by its bare name too; the page is the atlas's, no texture of its own.
    EXPECT_EQ(assets.texture("button-red"), huds->getTexture("button-red"));
    EXPECT_EQ(assets.textureNames(), (Names{"bg-start-h"}));

    // A font is filed under the face name in its description, not under the file's stem, and is
    // registered with the shared font registry too. Its page picture does not become a texture.
    auto font = assets.bitmapFont("NunitoBlack");
    ASSERT_TRUE(font);
    EXPECT_EQ(rt::FontRegistry::shared().bitmapFont("NunitoBlack"), font);
    EXPECT_EQ(font->glyphCount(), 3u);
    EXPECT_EQ(font->kerning('A', 'B'), -3);
    EXPECT_EQ(assets.texture("NunitoBlack-v0001"), nullptr);

    auto stars = assets.json("level-stars");
    ASSERT_TRUE(stars);
    EXPECT_EQ((*stars)["sfs"][3], 20);
    // Level files are parsed as JSON and share the lookup of the .json files.
    auto level = assets.json("level-1");
    ASSERT_TRUE(level);
    EXPECT_EQ((*level)["m"], 25);

    auto sound = assets.sound("dialog-in-sfx");
    ASSERT_TRUE(sound);
    EXPECT_GE(sound->duration(), 120ms);
    EXPECT_EQ(sound->name(), "dialog-in-sfx");

    // Absent names give nothing.
    EXPECT_EQ(assets.texture("nothing"), nullptr);
    // Lookups are exact: the atlas is stored as "huds-v0056", and its version suffix is not
    // stripped to match "huds".
    EXPECT_EQ(assets.textureAtlas("huds"), nullptr);
    EXPECT_EQ(assets.json("nothing"), nullptr);
    EXPECT_EQ(assets.sound("nothing"), nullptr);
    EXPECT_EQ(assets.bitmapFont("NunitoMedium"), nullptr);
}

TEST_F(AssetManagerTest, PicturesAreDecodedByContentNotByExtension) {
    tree.bytes("textures/really-a-jpeg.png", tree.jpegBytes(6, 6, blue));
    tree.bytes("textures/really-a-png.jpg", tree.pngBytes(5, 3, red));
    rt::AssetManager assets(options());
    assets.enqueue("textures/really-a-jpeg.png");
    assets.enqueue("textures/really-a-png.jpg");
    ProgressLog progress;
    assets.loadQueue(progress.handler());
    waitFor(progress);

    auto jpeg = assets.texture("really-a-jpeg");
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->width(), 6);
    SDL_Color c = colourAt(jpeg, 3, 3);
    // JPEG compression is lossy, so the blue is checked within a margin; the PNG below must match
    // exactly.
    EXPECT_LT(c.r, 16);
    EXPECT_GT(c.b, 240);
    auto png = assets.texture("really-a-png");
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width(), 5);
    EXPECT_EQ(rgb(colourAt(png, 1, 1)), 0xff0000u);
}

// A chunk that claims more bytes than are left had the decoder skip up to 2 GiB of nothing, for minutes.
TEST_F(AssetManagerTest, PngsWhoseChunksDoNotFitAreRefusedAtOnce) {
    const std::vector<std::byte> png = tree.pngBytes(5, 3, red);
    // The unchanged picture must decode first, so that the refusals below can only come from the
    // edits.
    ASSERT_TRUE(rt::PictureDecoder::decode(png, 64).surface);
    // Copies the picture and overwrites a four-byte length at the given offset, highest byte first
    // as PNG stores it: 0x41000006 is written as 41, 00, 00, 06.
    auto withLength = [&png](std::size_t at, std::uint32_t length) {
        std::vector<std::byte> bytes = png;
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = std::byte(length >> (24 - 8 * i));
        return bytes;
    };
    struct Case {
        const char* what;
        std::vector<std::byte> bytes;
    };
    // Offset of the second chunk's length field: 8 bytes of signature, then the header chunk with
    // 13 bytes of data and 12 bytes of length, type and checksum, 33 in all.
    const std::size_t afterHeader = 8 + 12 + 13;
    // Of the bytes left after offset 33, 12 go to the chunk's own length, type and checksum, so
    // adding 1 to the rest gives the smallest length that does not fit. The last case cuts off the
    // 12-byte end chunk, which carries no data.
    const Case cases[] = {
        {"a chunk longer than the file", withLength(afterHeader, 0x41000006)},
        {"a chunk one byte longer than what is left",
         withLength(afterHeader, std::uint32_t(png.size() - afterHeader - 12 + 1))},
        {"no end chunk", {png.begin(), png.end() - 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto start = std::chrono::steady_clock::now();
        const rt::DecodedPicture decoded = rt::PictureDecoder::decode(c.bytes, 64);
        EXPECT_EQ(decoded.surface, nullptr);
        EXPECT_NE(decoded.error.find("corrupt PNG"), std::string::npos) << decoded.error;
        // The time limit matters as much as the error: a decoder that tried to skip the claimed
        // length would give the right answer far too late.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    }
}

TEST_F(AssetManagerTest, AnAtlasQueuedAloneReadsThePictureItNames) {
    // The layout names a picture whose name is neither its own nor queued.
    tree.atlas("textures/ingame-v0007",
               "  <SubTexture name=\"jewel-break-0000\" x=\"32\" y=\"0\" width=\"8\" height=\"8\"/>\n",
               "ingame-page.png");
    // The helper writes the page beside the layout under the layout's own stem, so it is moved to
    // the name that the layout gives. Only that name can now lead to the picture.
    std::filesystem::rename(tree.path("textures/ingame-v0007.png"), tree.path("textures/ingame-page.png"));

    rt::AssetManager assets(options());
    assets.enqueue("textures/ingame-v0007.xml", "ingame");
    ProgressLog progress;
    assets.loadQueue(progress.handler());
    waitFor(progress);
    auto atlas = assets.textureAtlas("ingame");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(rgb(colourAt(atlas->getTexture("jewel-break-0000"), 2, 2)), 0x00ff00u);
    // The page was read for the atlas alone and must not show up as a texture of its own.
    EXPECT_TRUE(assets.textureNames().empty());
}

// --- Failures

TEST_F(AssetManagerTest, ProgressReachesOneWhateverFails) {
    tree.png("textures/good-v0001.png", 4, 4, red);
    tree.text("textures/corrupt-v0001.png", "this is not a picture at all");
    // Half of a valid PNG keeps a correct signature, so it is recognised as a PNG and fails later
    // than the text file above, with a different reason.
    auto png = tree.pngBytes(16, 16, red);
    png.resize(png.size() / 2);
    tree.bytes("textures/truncated-v0001.png", png);
    tree.text("json/broken-v0001.json", R"({"sfs": [0, 0,)");
    tree.text("levels/level-9-v0001.lvl", "");
    tree.text("textures/broken-v0001.xml", "<TextureAtlas imagePath=\"x.png\"><SubTexture");
    tree.text("textures/nonsense-v0001.xml", "<Other/>");
    tree.text("fonts/broken-v0001.fnt", "info face=\"Broken\" size=10\nchar id=65 x=0\n");
    tree.text("sounds/noise-v0005.mp3", std::string(4096, 'x'));
    tree.atlas("textures/orphan-v0001", "", "missing-page.png");
    // Removes the page the helper wrote, leaving a layout whose named picture is not on disk.
    std::filesystem::remove(tree.path("textures/orphan-v0001.png"));

    struct Bad {
        std::string path;
        std::string reason;  // part of the logged line
    };
    const std::vector<Bad> bad = {
        {"textures/missing-v0001.png", "no such file"},
        {"textures/corrupt-v0001.png", "neither a PNG nor a JPEG"},
        {"textures/truncated-v0001.png", "corrupt PNG"},
        {"json/broken-v0001.json", "not valid JSON"},
        {"levels/level-9-v0001.lvl", "not valid JSON"},
        {"textures/broken-v0001.xml", "not well-formed XML"},
        {"textures/nonsense-v0001.xml", "no TextureAtlas element"},
        {"fonts/broken-v0001.fnt", "no common line"},
        {"sounds/noise-v0005.mp3", "not a sound"},
        {"textures/orphan-v0001.xml", "no such file"},
    };

    LogCapture log;
    rt::AssetManager assets(options());
    assets.enqueue("textures/good-v0001.png");
    for (const auto& b : bad)
        assets.enqueue(b.path);
    // Queued after all the bad files, and the same path as the first entry under another name:
    // failures must not stop later entries, and one file may be loaded twice.
    assets.enqueue("textures/good-v0001.png", "good-again");
    ProgressLog progress;
    assets.loadQueue(progress.handler());
    waitFor(progress);

    const auto& reports = progress.reports();
    // Each queued file brings one report whether it loads or fails, here ten bad files and two
    // good ones. Ratios never go down, and 1 is reported exactly once.
    EXPECT_EQ(reports.size(), bad.size() + 2);
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    EXPECT_EQ(std::count(reports.begin(), reports.end(), 1.0), 1);
    EXPECT_TRUE(assets.hasTexture("good-v0001"));
    EXPECT_TRUE(assets.hasTexture("good-again"));
    std::vector<std::string> lines;
    std::istringstream logged(log.text());
    for (std::string line; std::getline(logged, line);)
        lines.push_back(line);
    for (const auto& b : bad) {
        SCOPED_TRACE(b.path);
        // Path and reason must stand in the same line; finding them in different lines could pair
        // one file with another's failure.
        bool named = std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(b.path) != std::string::npos && l.find(b.reason) != std::string::npos;
        });
        EXPECT_TRUE(named) << "no log line names the file with '" << b.reason << "':\n" << log.text();
        // The bad files were queued without a name, so the stem is the name they would have been
        // stored under.
        std::string name = std::filesystem::path(b.path).stem().string();
        EXPECT_FALSE(assets.hasTexture(name) || assets.json(name) || assets.textureAtlas(name) ||
                     assets.sound(name));
    }
}

TEST_F(AssetManagerTest, OversizedPicturesAreRefusedFromTheirHeader) {
    tree.png("textures/wide.png", 40, 2, red);
    auto o = options();
    // Only the width is over the limit of 32, which shows that each side is checked and not just
    // the smaller one or the area.
    o.maxPictureSide = 32;
    LogCapture log;
    rt::AssetManager assets(o);
    assets.enqueue("textures/wide.png");
    ProgressLog progress;
    assets.loadQueue(progress.handler());
    waitFor(progress);
    EXPECT_FALSE(assets.hasTexture("wide"));
    EXPECT_TRUE(log.contains("40x2 is larger than the 32 pixels allowed")) << log.text();
}

TEST_F(AssetManagerTest, PathsThatLeaveTheRootAreRefused) {
    // Real files are written outside the manager's root, so a refusal cannot be mistaken for a
    // file that does not exist.
    bm::test::AssetTree outside(dir.path());
    outside.png("secret.png", 2, 2, red);
    outside.text("secret.json", "{}");
    // An atlas inside whose picture path climbs out.
    tree.text("textures/climber.xml", "<TextureAtlas imagePath=\"../../secret.png\"/>");

    LogCapture log;
    rt::AssetManager assets(options());
    // Covers a direct climb, a climb hidden behind a folder, an absolute path and an empty one.
    // They are turned away by enqueue() itself, so the queue stays empty.
    for (const char* path : {"../secret.png", "textures/../../secret.json", "/etc/hostname.json", ""})
        assets.enqueue(path);
    EXPECT_EQ(assets.queuedCount(), 0u);
    EXPECT_TRUE(log.contains("'../secret.png' refused: the path leads out of the root")) << log.text();
    EXPECT_TRUE(log.contains("'/etc/hostname.json' refused: the path is absolute")) << log.text();

    // The layout's own path is fine and is queued. Its picture path is checked only when the
    // layout is read, so the refusal comes during the load.
    assets.enqueue("textures/climber.xml");
    ProgressLog progress;
    assets.loadQueue(progress.handler());
    waitFor(progress);
    EXPECT_EQ(assets.textureAtlas("climber"), nullptr);
    EXPECT_TRUE(log.contains("its picture '../../secret.png' is refused")) << log.text();
    EXPECT_TRUE(assets.textureNames().empty());
}

TEST_F(AssetManagerTest, UnknownKindsAreNotQueued) {
    LogCapture log;
    rt::AssetManager assets(options());
    assets.enqueue("textures/readme.txt");
    // Without an extension the kind cannot be told from the path, so this one is turned away as
    // well.
    assets.enqueue("textures/noextension");
    EXPECT_EQ(assets.queuedCount(), 0u);
    EXPECT_TRUE(log.contains("'textures/readme.txt' is no kind of file that loads")) << log.text();
}

// --- Loads and their progress

TEST_F(AssetManagerTest, AnEmptyLoadReportsOneLaterNotAtOnce) {
    rt::AssetManager assets(options());
    ProgressLog progress;
    assets.loadQueue(progress.handler());
    // The handler must not run inside loadQueue(), even with nothing to do, so a caller can finish
    // its own setup before the first report.
    EXPECT_TRUE(progress.reports().empty());
    waitFor(progress);
    EXPECT_EQ(progress.reports(), (std::vector<double>{1.0}));
}

TEST_F(AssetManagerTest, WorkOnTheCallingThreadStillReportsBetweenFrames) {
    tree.png("textures/picture.png", 4, 4, blue);
    tree.text("json/table.json", R"({"a": 1})");
    tree.text("json/broken.json", "{");
    rt::AssetManagerOptions sameThread = options();
    // Without worker threads the load must look the same from outside: no report and no texture
    // until completions are pumped.
    sameThread.workOnCallingThread = true;
    rt::AssetManager assets(sameThread);
    assets.enqueue("textures/picture.png");
    assets.enqueue("json/table.json");
    assets.enqueue("json/broken.json");
    ProgressLog progress;
    assets.loadQueue(progress.handler());
    EXPECT_TRUE(progress.reports().empty());
    EXPECT_FALSE(assets.hasTexture("picture"));
    waitFor(progress);
    EXPECT_EQ(progress.reports().back(), 1.0);
    EXPECT_EQ(colourAt(assets.texture("picture"), 1, 1).b, 255);
    ASSERT_NE(assets.json("table"), nullptr);
    EXPECT_EQ((*assets.json("table"))["a"], 1);
    // The broken file gives no value but still counts towards the progress, so the load reaches 1.
    EXPECT_EQ(assets.json("broken"), nullptr);
}

TEST_F(AssetManagerTest, OverlappingLoadsEachReachOneAndLoadEverything) {
    for (int i = 0; i < 6; ++i)
        tree.png("textures/map-" + std::to_string(i) + ".png", 32, 32, red);
    tree.text("levels/level-3-v0001.lvl", R"({"t": 2})");
    rt::AssetManager assets(options());
    assets.enqueue("textures/map-0.png");
    assets.enqueue("textures/map-1.png");
    ProgressLog first;
    // Takes the two files queued so far. Files queued later belong to the next load, which is why
    // the first reports are 0.5 and 1 and the second load reports only 1.
    assets.loadQueue(first.handler());
    assets.enqueue("textures/map-2.png");
    ProgressLog second;
    assets.loadQueue(second.handler());
    // A handler that queues and loads again while the others still run.
    ProgressLog third;
    ProgressLog fromHandler;
    assets.enqueue("levels/level-3-v0001.lvl", "level-3");
    // The log's handler is moved into the lambda and called first, so the third load is recorded
    // as finished before a new one starts. Starting a load from inside a handler must work while
    // others are still running.
    assets.loadQueue([&, handler = third.handler()](double ratio) {
        handler(ratio);
        if (ratio < 1.0) return;
        for (int i = 3; i < 6; ++i)
            assets.enqueue("textures/map-" + std::to_string(i) + ".png");
        assets.loadQueue(fromHandler.handler());
    });
    waitFor(first);
    waitFor(second);
    waitFor(third);
    waitFor(fromHandler);
    EXPECT_EQ(first.reports(), (std::vector<double>{0.5, 1.0}));
    EXPECT_EQ(second.reports(), (std::vector<double>{1.0}));
    // The load started from the handler holds three pictures and reports its own progress,
    // separate from the load that started it.
    EXPECT_EQ(fromHandler.reports().size(), 3u);
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(assets.hasTexture("map-" + std::to_string(i))) << i;
    EXPECT_TRUE(assets.json("level-3"));
    EXPECT_FALSE(assets.isLoading());
}

TEST_F(AssetManagerTest, AnAtlasWaitsForItsPictureFromAnotherLoad) {
    tree.atlas("textures/fsb-v0002", frameSubTextures);
    rt::AssetManager assets(options());
    // The layout first, the picture in a later load that is already under way when the layout arrives.
    assets.enqueue("textures/fsb-v0002.xml");
    ProgressLog layout;
    // This load holds the layout without its picture. Whichever of the two loads is done first,
    // the atlas must be built once both parts are there, and the page must not be left behind as a
    // texture.
    assets.loadQueue(layout.handler());
    assets.enqueue("textures/fsb-v0002.png");
    ProgressLog picture;
    assets.loadQueue(picture.handler());
    waitFor(layout);
    waitFor(picture);
    auto atlas = assets.textureAtlas("fsb-v0002");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->names().size(), 5u);
    EXPECT_TRUE(assets.textureNames().empty());
}

TEST_F(AssetManagerTest, DestroyedMidLoadItRunsNoHandler) {
    for (int i = 0; i < 8; ++i)
        tree.png("textures/big-" + std::to_string(i) + ".png", 512, 512, red);
    ProgressLog progress;
    {
        rt::AssetManager assets(options());
        for (int i = 0; i < 8; ++i)
            assets.enqueue("textures/big-" + std::to_string(i) + ".png");
        assets.loadQueue(progress.handler());
        bm::test::pumpUntil([&] { return !progress.reports().empty(); }, 10s);
    }
    auto before = progress.reports().size();
    // Keeps pumping so that completions left over from the destroyed manager get their chance to
    // run; none may reach the handler.
    bm::test::pumpFor(200ms);
    EXPECT_EQ(progress.reports().size(), before);
    EXPECT_FALSE(progress.finished());
}

TEST_F(AssetManagerTest, AHandlerMayDestroyTheManager) {
    tree.png("textures/a.png", 4, 4, red);
    tree.png("textures/b.png", 4, 4, red);
    auto assets = std::make_unique<rt::AssetManager>(options());
    assets->enqueue("textures/a.png");
    assets->enqueue("textures/b.png");
    int calls = 0;
    // The first of two reports destroys the manager that is making the call. The reset comes last,
    // so the handler itself touches nothing afterwards, and the second report must not arrive.
    assets->loadQueue([&](double) {
        ++calls;
        assets.reset();
    });
    ASSERT_TRUE(bm::test::pumpUntil([&] { return calls > 0; }, 10s));
    bm::test::pumpFor(100ms);
    EXPECT_EQ(calls, 1);
}

// --- Lookups

TEST_F(AssetManagerTest, ClipFramesAreExactlyPrefixAndDigits) {
    tree.atlas("textures/fsb-v0002", frameSubTextures);
    rt::AssetManager assets(options());
    assets.enqueue("textures/fsb-v0002.png", "fsb");
    assets.enqueue("textures/fsb-v0002.xml", "fsb");
    ProgressLog progress;
    assets.loadQueue(progress.handler());
    waitFor(progress);
    auto atlas = assets.textureAtlas("fsb");
    ASSERT_TRUE(atlas);
    // What follows the prefix must be digits only. "full-screen-bomb" skips
    // "full-screen-bomb-0001" because a dash follows, and "full-screen" matches nothing because
    // "-bomb" does. Frames are returned in name order, not layout order.
    const std::pair<const char*, Names> cases[] = {
        {"full-screen-bomb", {"full-screen-bomb0000", "full-screen-bomb0001"}},
        {"full-screen-bomb-", {"full-screen-bomb-0000", "full-screen-bomb-0001"}},
        {"full-screen-bomb-x", {"full-screen-bomb-x0002"}},
        {"full-screen", {}},
    };
    for (const auto& [prefix, names] : cases) {
        SCOPED_TRACE(prefix);
        auto frames = assets.atlasFrames("fsb", prefix);
        ASSERT_EQ(frames.size(), names.size());
        for (std::size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(frames[i], atlas->getTexture(names[i]));
    }
    // An unknown atlas gives an empty list, not a failure.
    EXPECT_TRUE(assets.atlasFrames("no-such-atlas", "full-screen-bomb").empty());
}

TEST_F(AssetManagerTest, NameLookupPrefersTexturesThenAtlasesByName) {
    const char* shared = "  <SubTexture name=\"shared\" x=\"0\" y=\"0\" width=\"4\" height=\"4\"/>\n";
    tree.atlas("textures/b-atlas", std::string(shared) +
                                       "  <SubTexture name=\"only-b\" x=\"32\" y=\"0\" "
                                       "width=\"4\" height=\"4\"/>\n");
    tree.atlas("textures/a-atlas", shared);
    tree.png("textures/plain.png", 2, 2, blue);
    rt::AssetManager assets(options());
    for (const char* f :
         {"textures/b-atlas.png", "textures/b-atlas.xml", "textures/a-atlas.png", "textures/a-atlas.xml"})
        assets.enqueue(f);
    // Gives the plain picture the same name as a sub-texture of b-atlas. It is 2 pixels wide and
    // the sub-texture 4, so the width tells which one was found.
    assets.enqueue("textures/plain.png", "only-b");
    ProgressLog progress;
    assets.loadQueue(progress.handler());
    waitFor(progress);
    // Both atlases hold this name. The one from a-atlas wins because atlases are searched by name,
    // although b-atlas was queued first.
    EXPECT_EQ(assets.texture("shared"), assets.textureAtlas("a-atlas")->getTexture("shared"));
    EXPECT_EQ(assets.texture("only-b")->width(), 2);  // the texture of that name, not b's sub-texture
}

TEST_F(AssetManagerTest, RemovingATextureFreesIt) {
    tree.png("textures/map-3-v0005.png", 4, 4, red);
    tree.atlas("textures/huds", "  <SubTexture name=\"icon\" x=\"0\" y=\"0\" width=\"4\" height=\"4\"/>\n");
    rt::AssetManager assets(options());
    assets.enqueue("textures/map-3-v0005.png", "map-3");
    assets.enqueue("textures/huds.png");
    assets.enqueue("textures/huds.xml");
    ProgressLog progress;
    assets.loadQueue(progress.handler());
    waitFor(progress);

    auto map = assets.texture("map-3");
    ASSERT_TRUE(map);
    // The test still holds a pointer to the texture. Removal disposes it all the same and clears
    // its handle, so other holders are left with an object that can no longer be drawn.
    assets.removeTexture("map-3");
    EXPECT_FALSE(assets.hasTexture("map-3"));
    EXPECT_TRUE(map->isDisposed());
    EXPECT_EQ(map->handle(), nullptr);
    assets.removeTexture("map-3");  // absent: nothing
    // The name is found by texture(), but removal looks only at textures loaded on their own, so
    // the atlas's picture is not freed under its other sub-textures.
    assets.removeTexture("icon");   // a sub-texture: not removable, the atlas keeps it
    EXPECT_TRUE(assets.hasTexture("icon"));
    EXPECT_FALSE(assets.texture("icon")->isDisposed());
}

TEST_F(AssetManagerTest, PlaysSoundsByName) {
    tree.sound("sounds/select-v0005.mp3");
    rt::AssetManager assets(options());
    assets.enqueue("sounds/select-v0005.mp3", "select-sfx");
    ProgressLog progress;
    assets.loadQueue(progress.handler());
    waitFor(progress);

    auto& engine = rt::AudioEngine::shared();
    // The engine is shared by all tests, so its record is emptied before events are counted.
    engine.clearHistory();
    EXPECT_TRUE(assets.playSound("select-sfx", 0.5f));
    ASSERT_EQ(engine.history().size(), 1u);
    EXPECT_EQ(engine.history()[0], (rt::AudioEvent{rt::AudioEvent::Kind::EffectStarted, "select-sfx", 0.5f}));

    LogCapture log;
    // A missing sound returns false and starts nothing. It is asked for twice to show that the
    // message is logged only the first time: the first and last match in the log are the same
    // position.
    EXPECT_FALSE(assets.playSound("missing-sfx", 1.0f));
    EXPECT_FALSE(assets.playSound("missing-sfx", 1.0f));
    EXPECT_EQ(engine.history().size(), 1u);
    auto text = log.text();
    EXPECT_NE(text.find("no sound 'missing-sfx'"), std::string::npos);
    EXPECT_EQ(text.find("no sound 'missing-sfx'"), text.rfind("no sound 'missing-sfx'")) << "logged twice";
}

}  // namespace
