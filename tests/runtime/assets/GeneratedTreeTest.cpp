/*
 * Queues the files of the build's asset tree into one manager, loads them in a single pass and
 * then looks up assets by name. The log capture is in place before loading starts, so loader
 * messages are seen, and the lookups wait until the last report has arrived.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "AssetTestFixture.h"
#include "runtime/audio/SoundEffect.h"
#include "runtime/display/FontRegistry.h"
#include "support/runtime/LogCapture.h"
#include "support/runtime/PumpUntil.h"

namespace {

namespace fs = std::filesystem;
using bm::test::LogCapture;
using bm::test::ProgressLog;

class GeneratedTreeTest : public bm::test::AssetTestFixture {};

// The build's own g3/ tree (art and sounds from the generators, data from the source tree), at full size,
// loads without one failure, and the names the game asks for are there.
TEST_F(GeneratedTreeTest, TheFullSizeTreeLoadsWhole) {
    const fs::path g3 = BM_TEST_G3_DIR;
    ASSERT_TRUE(fs::is_directory(g3 / "textures")) << g3 << " has no textures: the build makes them";
    // Only the root differs from the fixture's options.
    auto o = options();
    o.root = g3;
    rt::AssetManager assets(o);
    std::set<std::string> atlases;
    int queued = 0;
    for (const char* folder : {"textures", "fonts", "sounds", "json", "levels"}) {
        if (!fs::is_directory(g3 / folder)) continue;
        for (const auto& entry : fs::directory_iterator(g3 / folder)) {
            std::string stem = entry.path().stem().string();
            // Both suffixes need a test, since a stem ending in "-ssd" does not end in "-sd".
            // Files of a kind the manager does not know are passed over too.
            if (stem.ends_with("-sd") || stem.ends_with("-ssd") || !rt::assetKindOf(entry.path())) continue;
            if (entry.path().extension() == ".xml") atlases.insert(stem);
            assets.enqueue(fs::relative(entry.path(), g3).string());
            ++queued;
        }
    }
    // Missing folders are skipped above, so this keeps a nearly empty tree from passing unnoticed.
    ASSERT_GT(queued, 100);
    LogCapture log;
    ProgressLog progress;
    assets.loadQueue(progress.handler());
    // A full tree takes longer than the fixture's 10 s wait allows.
    ASSERT_TRUE(bm::test::pumpUntil([&] { return progress.finished(); }, std::chrono::seconds(120)));
    EXPECT_FALSE(log.contains("assets:")) << log.text();

    for (const auto& name : atlases)
        EXPECT_TRUE(assets.textureAtlas(name)) << name;
    auto fsb = assets.textureAtlas("fsb-v0002");
    ASSERT_TRUE(fsb);
    // The two prefixes differ only by the hyphen. The first lookup must accept digits alone after
    // its prefix, so that names of the hyphenated series do not slip into it.
    auto main = fsb->namesWithPrefixAndDigits("full-screen-bomb");
    auto booms = fsb->namesWithPrefixAndDigits("full-screen-bomb-");
    EXPECT_FALSE(main.empty());
    EXPECT_FALSE(booms.empty());
    for (const auto& name : main)
        EXPECT_TRUE(name.starts_with("full-screen-bomb0")) << name;

    for (const char* face : {"NunitoBlack", "NunitoMedium"}) {
        SCOPED_TRACE(face);
        auto font = assets.bitmapFont(face);
        ASSERT_TRUE(font);
        // Loading a font also registers it under its face, and both lookups must give the same
        // object.
        EXPECT_EQ(rt::FontRegistry::shared().bitmapFont(face), font);
        // Covers the 95 printable ASCII characters, 0x20 to 0x7E.
        for (char32_t c = 0x20; c < 0x7F; ++c)
            EXPECT_TRUE(font->glyph(c)) << "U+" << std::hex << unsigned(c);
    }
    EXPECT_TRUE(assets.sound("select-v0005"));
    EXPECT_TRUE(assets.json("level-node-positions-v0015"));
    // Found by bare name in whichever atlas holds them.
    EXPECT_EQ(assets.texture("button-close-dialog"),
              assets.textureAtlas("huds-v0056")->getTexture("button-close-dialog"));
    EXPECT_TRUE(assets.texture("player-icon-default"));
}

}  // namespace
