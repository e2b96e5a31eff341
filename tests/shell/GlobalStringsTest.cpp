/*
 * Checks the path and address strings built by GlobalStrings and the starting values of
 * GlobalState. The folder paths end in a slash, so a file name can be appended directly. The
 * picture address is either complete or empty, with no partial result in between.
 */
#include "shell/GlobalStrings.h"

#include <gtest/gtest.h>

#include "shell/GlobalState.h"

namespace bm {
namespace {

TEST(GlobalStringsTest, FoldersLieUnderTheResourceRoot) {
    EXPECT_EQ(GlobalStrings::jsonPath(), "g3/json/");
    EXPECT_EQ(GlobalStrings::levelPath(), "g3/levels/");
    EXPECT_EQ(GlobalStrings::soundPath(), "g3/sounds/");
    EXPECT_EQ(GlobalStrings::fontPath(), "g3/fonts/");
    EXPECT_EQ(GlobalStrings::texturePath(), "g3/textures/");
}

TEST(GlobalStringsTest, ProfilePictureAddress) {
    struct Case {
        const char* uid;
        const char* graphBase;
        const char* expected;
    };
    // One trailing slash on the base is dropped, so both spellings give the same address, and "/"
    // alone counts as no base. The id appears twice in the address, which is why path parts, a
    // query, a space or even a minus sign must turn the result into an empty string.
    const Case cases[] = {
        {"1000123", "https://graph.example.test",
         "https://graph.example.test/v2.6/1000123/picture/1000123.png"},
        {"1000123", "https://graph.example.test/",
         "https://graph.example.test/v2.6/1000123/picture/1000123.png"},
        {"42", "https://127.0.0.1:8443", "https://127.0.0.1:8443/v2.6/42/picture/42.png"},
        // No Graph host configured: no address, so the picture keeps its placeholder.
        {"1000123", "", ""},
        {"1000123", "/", ""},
        // Ids from outside that are not numbers make no address at all.
        {"", "https://graph.example.test", ""},
        {"12/../../me", "https://graph.example.test", ""},
        {"42?access_token=x", "https://graph.example.test", ""},
        {"4 2", "https://graph.example.test", ""},
        {"-42", "https://graph.example.test", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GlobalStrings::facebookProfilePictureUrl(c.uid, c.graphBase), c.expected)
            << c.uid << " on " << c.graphBase;
    }
}

// Reads shared static state without resetting it, so it holds only while nothing earlier in the
// same process has changed these values.
TEST(GlobalStateTest, StartsWithTheValuesOthersRelyOn) {
    EXPECT_EQ(GlobalState::level, -1);
    EXPECT_FALSE(GlobalState::gotNewLevel);
    EXPECT_EQ(GlobalState::locale, "en_US");
    EXPECT_DOUBLE_EQ(GlobalState::resolutionRatio, 1);
    EXPECT_DOUBLE_EQ(GlobalState::realScreenWidth, 1920);
    EXPECT_DOUBLE_EQ(GlobalState::realScreenHeight, 1080);
    EXPECT_FALSE(GlobalState::isVertical);
    // A frame lasts a thirtieth of a second; multiplying by 30 avoids writing the fraction as a
    // rounded decimal.
    EXPECT_DOUBLE_EQ(GlobalState::secondPerFrame * 30, 1);
}

}  // namespace
}  // namespace bm
