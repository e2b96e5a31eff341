/*
 * Feeds argument lists to the option parser and checks the window size, frame limit and renderer
 * that come out. Malformed or missing values fall back to the defaults instead of failing, and
 * they must not swallow the option after them. Cutting a size to the display is a separate step,
 * tested directly through fitWindowSize with no parsing involved.
 */
#include "runtime/app/ApplicationOptions.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// Puts a program name in front, as in a real argv, so an empty list still arrives as one argument.
// The vector is taken by value, which lets the insert leave the caller's row untouched.
rt::ApplicationOptions parse(std::vector<const char*> args) {
    args.insert(args.begin(), "brightmoss");
    return rt::ApplicationOptions::fromArguments(int(args.size()), args.data());
}

TEST(ApplicationOptions, CommandLineSetsWindowAndFrameLimitAndBadValuesKeepDefaults) {
    struct Case {
        std::vector<const char*> args;
        rt::WindowSize window;
        std::optional<long> frames;
    };
    const rt::WindowSize standard{1280, 720};
    // Both "--name value" and "--name=value" are accepted, in either order. The bad sizes fail for
    // different reasons: "600" has no height, "0x100" has a zero side, "-5x100" a negative one,
    // "100x100x" has text left over and 99999 is too large. In the last row "--windowed" must not
    // match as "--window" merely because it begins the same way.
    const Case cases[] = {
        {{}, standard, std::nullopt},
        {{"--window", "600x1024"}, {600, 1024}, std::nullopt},
        {{"--window=320x480", "--frames=60"}, {320, 480}, 60},
        {{"--frames", "5", "--window", "800x600"}, {800, 600}, 5},
        {{"--window", "600"}, standard, std::nullopt},
        {{"--window", "0x100"}, standard, std::nullopt},
        {{"--window", "-5x100"}, standard, std::nullopt},
        {{"--window", "100x100x"}, standard, std::nullopt},
        {{"--window", "99999x100"}, standard, std::nullopt},
        {{"--window"}, standard, std::nullopt},
        {{"--frames", "0"}, standard, std::nullopt},
        {{"--frames", "ten"}, standard, std::nullopt},
        {{"--frames"}, standard, std::nullopt},
        {{"--windowed", "--unknown", "--window", "640x360"}, {640, 360}, std::nullopt},
    };
    for (const auto& c : cases) {
        auto options = parse(c.args);
        std::string joined;
        // The joined arguments identify the failing row, which a bare size mismatch would not.
        for (auto* a : c.args)
            joined += std::string(a) + " ";
        EXPECT_EQ(options.window, c.window) << joined;
        EXPECT_EQ(options.frameLimit, c.frames) << joined;
    }
}

TEST(ApplicationOptions, AValueIsNotMistakenForTheNextOption) {
    // "--window --frames 3" must not eat "--frames" as the size and then lose the frame count.
    auto options = parse({"--window", "--frames", "3"});
    EXPECT_EQ(options.window, (rt::WindowSize{1280, 720}));
    EXPECT_EQ(options.frameLimit, 3);
}

TEST(ApplicationOptions, AWindowIsCutToTheDisplayOrTheHeadlessLimit) {
    using rt::WindowSize;
    struct Case {
        WindowSize requested;
        std::optional<WindowSize> usable;
        WindowSize expected;
    };
    // The sides are cut independently and the aspect ratio is not kept: 600x4000 on a 1920x1050
    // display becomes 600x1050. Without a usable display the bound is 8192 a side, and a side of
    // exactly 8192 passes unchanged.
    const Case cases[] = {
        {{1280, 720}, WindowSize{1920, 1050}, {1280, 720}},
        {{16384, 16384}, WindowSize{1920, 1050}, {1920, 1050}},
        {{600, 4000}, WindowSize{1920, 1050}, {600, 1050}},
        {{16384, 16384}, std::nullopt, {8192, 8192}},
        {{9000, 100}, WindowSize{0, 0}, {8192, 100}},  // a display that reports nothing counts as none
        {{8192, 8192}, std::nullopt, {8192, 8192}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.requested.width << "x" << c.requested.height);
        EXPECT_EQ(rt::ApplicationOptions::fitWindowSize(c.requested, c.usable), c.expected);
    }
}

TEST(ApplicationOptions, RendererIsChosenByNameAndAnUnknownNameLeavesTheChoiceAutomatic) {
    EXPECT_EQ(parse({}).renderer, rt::RendererPreference::Auto);
    EXPECT_EQ(parse({"--renderer", "software"}).renderer, rt::RendererPreference::Software);
    EXPECT_EQ(parse({"--renderer=gpu", "--frames", "2"}).renderer, rt::RendererPreference::Gpu);
    EXPECT_EQ(parse({"--renderer", "opengl"}).renderer, rt::RendererPreference::Auto);
    // A missing renderer name must leave "--frames" to be read as an option of its own.
    EXPECT_EQ(parse({"--renderer", "--frames", "2"}).frameLimit, 2);
}

}  // namespace
