/*
 * Checks images that show a placeholder from a texture atlas until their picture arrives over
 * HTTPS from a server on the loopback address. The fixture fixes the random number behind the
 * cache number, starts the shared image system and supplies the placeholder lookup before a node
 * is made. Each test then registers replies on the peer, creates nodes and steps the application
 * until the picture arrives or a time-out passes. Nodes share downloaded pictures by name, so the
 * peer's request count is the main evidence of what was really fetched.
 */
#include "shell/WebImage.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "runtime/app/Random.h"
#include "runtime/display/Stage.h"
#include "runtime/display/SurfacePtr.h"
#include "shell/GlobalStrings.h"
#include "support/game/GlobalsGuard.h"
#include "support/runtime/HeadlessApp.h"
#include "support/runtime/LogCapture.h"
#include "support/runtime/LoopbackPeer.h"
#include "support/runtime/PeerClientOptions.h"
#include "support/runtime/TestCertificate.h"

namespace bm::test {
namespace {

using namespace std::chrono_literals;

// A PNG file of one colour.
std::string pngOf(int width, int height, SDL_Color color) {
    rt::SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_FillRect(surface.get(), nullptr, SDL_MapRGBA(surface->format, color.r, color.g, color.b, color.a));
    std::string bytes;
    // The memory stream has a fixed size of 65536 bytes and cannot grow. A picture that did not
    // fit would make the save fail, which the check below reports.
    std::vector<char> buffer(1 << 16);  // far more than a small one-colour picture needs
    SDL_RWops* mem = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    // The 0 leaves the stream open after saving, because its position is still needed and it is
    // closed by hand below.
    if (IMG_SavePNG_RW(surface.get(), mem, 0) != 0) ADD_FAILURE() << IMG_GetError();
    // The position after saving is the length of the file; the rest of the buffer is unused and
    // must not be served.
    bytes.assign(buffer.data(), static_cast<size_t>(SDL_RWtell(mem)));
    SDL_RWclose(mem);
    return bytes;
}

// Profile pictures fetched over HTTPS from a loopback Graph host, shown on the headless application's
// stage, with the placeholder "player-icon-default" of "huds" (20 x 20) and a cache number of 123456.
class WebImageTest : public ::testing::Test {
  protected:
    GlobalsGuard globals;  // first: every global fresh, and fresh again after the test
    void SetUp() override {
        // Must come before the image system starts, which then takes 123456 as its cache number:
        // the first six decimals of this value.
        rt::Random::shared().script({0.1234567});
        rt::AssetManagerOptions options;
        // The client gets the path of the same certificate the peer is built with, so both ends of
        // the connection match.
        options.http = test::peerClientOptions(3s, certificate.certificatePath());
        WebImage::initializeWebImageSystem(options);
        placeholder = solid(20, 20);
        // Only this one pair of names yields a texture. Other names give null, which the test
        // without a placeholder relies on. The lambda holds the fixture's address and reads the
        // member at each call, so it must not be called once the fixture is gone.
        WebImage::setPlaceholderLookup([this](const std::string& atlas, const std::string& name) {
            return atlas == "huds" && name == "player-icon-default" ? placeholder : nullptr;
        });
    }

    // The texture belongs to the application's renderer, so it can be made only while the
    // application exists.
    std::shared_ptr<rt::Texture> solid(int width, int height) {
        rt::SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
        SDL_FillRect(surface.get(), nullptr, SDL_MapRGBA(surface->format, 0, 0, 255, 255));
        return rt::Texture::fromSurface(app.app().renderer(), surface.get());
    }
    std::string pictureUrl(const char* id) const {
        return GlobalStrings::facebookProfilePictureUrl(id, peer.url("/"));
    }
    // The path has to equal the one in pictureUrl(): id 1001 is served at
    // /v2.6/1001/picture/1001.png. The cache number travels in the query and is not part of the
    // path registered here.
    void servePicture(const char* id, int width, int height) {
        std::string path = std::string("/v2.6/") + id + "/picture/" + id + ".png";
        peer.on("GET", path, PeerReply::respond(200, pngOf(width, height, {255, 0, 0, 255}), "image/png"));
    }
    // The texture name is derived from the id, so two nodes made with the same id share one
    // picture. Pass false to keep the node off the stage, where it does not watch for arrivals.
    std::shared_ptr<WebImage> profile(const char* id, bool onStage = true) {
        auto image = std::make_shared<WebImage>(pictureUrl(id), std::string("fbpp-") + id, "huds",
                                                "player-icon-default");
        if (onStage) app.app().stage().addChild(image);
        return image;
    }
    // Frames of the application, with real time passing for the transfers, until done() or the time-out.
    bool stepUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 5s) {
        auto end = std::chrono::steady_clock::now() + timeout;
        // The condition is tested before the clock, so one that already holds succeeds without a
        // single frame.
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            app.step();
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    void stepFor(std::chrono::milliseconds duration) {
        // The condition never holds, so this runs for the whole duration and the false result is
        // expected.
        stepUntil([] { return false; }, duration);
    }
    // Asks the shared store and not a node, so it also works when no displayed node is waiting.
    bool arrived(const char* id) const { return WebImage::assets()->hasTexture(std::string("fbpp-") + id); }

    rt::test::HeadlessApp app;
    TestCertificate certificate;
    // Members are built in the order they are declared, so the certificate has to stand above the
    // peer that takes it.
    LoopbackPeer peer{certificate};
    // Declared after the application, so the fixture's reference to the texture is dropped before
    // the application and its renderer go.
    std::shared_ptr<rt::Texture> placeholder;
};

TEST_F(WebImageTest, PlaceholderAtOnceThenThePictureStretchedToItsSize) {
    servePicture("1001", 7, 5);
    auto image = profile("1001");
    image->setScale(3);  // sized by the caller, as the map does
    ASSERT_TRUE(image->image());
    EXPECT_EQ(image->image()->texture(), placeholder);
    EXPECT_FALSE(image->completed());
    // Half the placeholder's width of 20: the image is centred on the node's origin.
    EXPECT_DOUBLE_EQ(image->image()->pivotX(), 10);

    ASSERT_TRUE(stepUntil([&] { return image->completed(); }));
    auto picture = WebImage::assets()->texture("fbpp-1001");
    ASSERT_TRUE(picture);
    EXPECT_EQ(image->image()->texture(), picture);
    // The picture takes the placeholder's place; it is not added on top of it.
    EXPECT_EQ(image->numChildren(), 1);
    EXPECT_TRUE(placeholder && !placeholder->isDisposed());  // the game's own texture stays
    // The 7 x 5 picture is stretched to the placeholder's 20 x 20 and stays centred, so it runs
    // from -10 to 10. With the caller's scale of 3 the node is 60 wide.
    rt::Rectangle shown = image->image()->getBounds(image.get());
    EXPECT_DOUBLE_EQ(shown.x, -10);
    EXPECT_DOUBLE_EQ(shown.y, -10);
    EXPECT_DOUBLE_EQ(shown.width, 20);
    EXPECT_DOUBLE_EQ(shown.height, 20);
    EXPECT_DOUBLE_EQ(image->width(), 60);

    ASSERT_EQ(peer.requestCount(), 1u);
    EXPECT_EQ(peer.requests()[0].field("random"), "123456");
}

TEST_F(WebImageTest, OnePictureFetchedOnceForEveryNodeOfItsName) {
    servePicture("1002", 8, 6);
    auto first = profile("1002");
    auto second = profile("1002");
    // Nothing is served at this address, so the node can complete only through the name it shares
    // with the others. The two final arguments switch off the cache number and the fetch at
    // creation.
    auto lazy = std::make_shared<WebImage>("https://127.0.0.1:1/never-asked.png", "fbpp-1002", "huds",
                                           "player-icon-default", false, false);
    app.app().stage().addChild(lazy);
    auto offStage = profile("1002", false);
    // The name is recorded as soon as the picture is asked for, before it arrives; that is what
    // stops a second request.
    EXPECT_EQ(WebImage::loadedImageNames().count("fbpp-1002"), 1u);

    ASSERT_TRUE(stepUntil([&] { return first->completed() && second->completed() && lazy->completed(); }));
    EXPECT_EQ(first->image()->texture(), second->image()->texture());
    EXPECT_EQ(lazy->image()->texture(), first->image()->texture());
    // Nodes watch only while displayed.
    EXPECT_FALSE(offStage->completed());
    app.app().stage().addChild(offStage);
    app.step();
    EXPECT_TRUE(offStage->completed());

    // Made after the arrival: the picture at once, at its own size.
    auto late = profile("1002");
    EXPECT_TRUE(late->completed());
    EXPECT_DOUBLE_EQ(late->width(), 8);
    EXPECT_DOUBLE_EQ(late->height(), 6);
    // Asking again for a picture that is already there must not reach the peer, so the count below
    // stays at 1.
    late->loadImageFromUrl();
    stepFor(50ms);
    EXPECT_EQ(peer.requestCount(), 1u);
}

TEST_F(WebImageTest, ALazyNodeFetchesOnlyWhenAskedTo) {
    servePicture("1011", 6, 6);
    auto lazy = std::make_shared<WebImage>(pictureUrl("1011"), "fbpp-1011", "huds", "player-icon-default",
                                           false, false);
    app.app().stage().addChild(lazy);
    // Leaves time for an unwanted request to reach the peer before the count is checked.
    stepFor(100ms);
    EXPECT_EQ(peer.requestCount(), 0u);
    EXPECT_FALSE(lazy->completed());
    lazy->loadImageFromUrl();
    ASSERT_TRUE(stepUntil([&] { return lazy->completed(); }));
    ASSERT_EQ(peer.requestCount(), 1u);
    EXPECT_EQ(peer.requests()[0].target, "/v2.6/1011/picture/1011.png");  // no cache number
}

TEST_F(WebImageTest, ARedirectedPictureArrives) {
    peer.on("GET", "/v2.6/1003/picture/1003.png", PeerReply::redirect("/cdn/abc.png"));
    peer.on("GET", "/cdn/abc.png", PeerReply::respond(200, pngOf(4, 4, {0, 255, 0, 255}), "image/png"));
    auto image = profile("1003");
    ASSERT_TRUE(stepUntil([&] { return image->completed(); }));
    // One request for the original address and one for the address it redirects to.
    EXPECT_EQ(peer.requestCount(), 2u);
}

TEST_F(WebImageTest, APictureThatNeverComesOrFailsKeepsThePlaceholderAndIsNotAskedAgain) {
    peer.on("GET", "/v2.6/1004/picture/1004.png", PeerReply::never());
    peer.on("GET", "/v2.6/1005/picture/1005.png", PeerReply::respond(404, "gone"));
    auto waiting = profile("1004");
    auto missing = profile("1005");
    stepFor(300ms);
    EXPECT_FALSE(waiting->completed());
    EXPECT_EQ(waiting->image()->texture(), placeholder);
    EXPECT_FALSE(missing->completed());
    EXPECT_EQ(missing->image()->texture(), placeholder);

    peer.stop();  // the held request fails too
    // Waits until both requests have ended, so the nodes made next meet failed pictures and not
    // one still on its way.
    ASSERT_TRUE(stepUntil([] { return !WebImage::assets()->isLoading(); }));
    auto again = profile("1004");
    auto againMissing = profile("1005");
    // Neither a new node nor an explicit call may repeat a failed request. The count below stays
    // at the two first attempts.
    again->loadImageFromUrl();
    stepFor(50ms);
    for (auto& node : {waiting, missing, again, againMissing}) {
        EXPECT_FALSE(node->completed());
        EXPECT_EQ(node->image()->texture(), placeholder);
    }
    EXPECT_EQ(peer.requestCount(), 2u);
}

TEST_F(WebImageTest, ANodeDisposedBeforeItsPictureArrivesIsLeftAlone) {
    peer.on("GET", "/v2.6/1006/picture/1006.png",
            PeerReply::respond(200, pngOf(5, 5, {255, 255, 0, 255}), "image/png").after(100ms));
    auto image = profile("1006");
    // True also disposes the node. The local pointer keeps the object itself alive, so its state
    // can still be read after the picture arrives.
    image->removeFromParent(true);
    // The disposed node is not expected to complete, so the wait is on the shared store.
    ASSERT_TRUE(stepUntil([&] { return arrived("1006"); }));
    app.step();
    EXPECT_FALSE(image->completed());
    // The picture was kept although its first node had gone, so a new node is complete at once.
    EXPECT_TRUE(profile("1006")->completed());
}

TEST_F(WebImageTest, AddressesThatAreNotFetched) {
    LogCapture log;
    struct Case {
        std::string url;
        const char* name;
        const char* logged;  // nullptr: silently, as with no Graph host configured
    };
    // The first row swaps the five letters of "https" for "http" and keeps the peer's host and
    // port, so a request made in spite of the rule would show up in the count.
    const Case cases[] = {
        {peer.url("/v2.6/1007/picture/1007.png").replace(0, 5, "http"), "fbpp-1007", "not an https address"},
        {"ftp://127.0.0.1/1008.png", "fbpp-1008", "not an https address"},
        {pictureUrl("10/../../me"), "fbpp-bad", "is not a number"},
        {GlobalStrings::facebookProfilePictureUrl("1009", ""), "fbpp-1009", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        auto image = std::make_shared<WebImage>(c.url, c.name, "huds", "player-icon-default");
        app.app().stage().addChild(image);
        EXPECT_EQ(image->image()->texture(), placeholder);
        // A refused address must not leave its name behind as if the picture had been asked for.
        EXPECT_EQ(WebImage::loadedImageNames().count(c.name), 0u);
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged)) << log.text();
        }
    }
    // The message about the bad id must not repeat the id itself.
    EXPECT_FALSE(log.contains("10/../../me")) << log.text();
    stepFor(100ms);
    EXPECT_EQ(peer.requestCount(), 0u);
}

TEST_F(WebImageTest, CacheNumberIsOnePerRunAndOnlyWithCacheBust) {
    EXPECT_EQ(WebImage::cacheSeed(), 123456);
    struct Case {
        std::string given;
        bool cacheBust;
        std::string expected;
    };
    // The number is joined with "?" when the address has no query and with "&" when it already has
    // one.
    const Case cases[] = {
        {"https://a.test/p.png", true, "https://a.test/p.png?random=123456"},
        {"https://a.test/p.png", false, "https://a.test/p.png"},
        {"https://a.test/p.png?size=50", true, "https://a.test/p.png?size=50&random=123456"},
    };
    for (const Case& c : cases) {
        WebImage image(c.given, "fbpp-x", "huds", "player-icon-default", c.cacheBust, false);
        EXPECT_EQ(image.imageUrl(), c.expected);
    }
    // A second initialisation keeps the first system and its number.
    rt::Random::shared().script({0.5});
    // Had the number been drawn again, 0.5 would have changed it, so 123456 below shows that the
    // second call kept the first system.
    auto* first = WebImage::assets();
    WebImage::initializeWebImageSystem();
    EXPECT_EQ(WebImage::assets(), first);
    EXPECT_EQ(WebImage::cacheSeed(), 123456);
    rt::Random::shared().clearScript();
}

TEST_F(WebImageTest, WithoutAPlaceholderThePictureShowsAtItsOwnSize) {
    servePicture("1010", 9, 3);
    LogCapture log;
    auto image = std::make_shared<WebImage>(pictureUrl("1010"), "fbpp-1010", "huds", "missing-icon");
    app.app().stage().addChild(image);
    EXPECT_FALSE(image->image());
    EXPECT_TRUE(log.contains("missing-icon")) << log.text();
    ASSERT_TRUE(stepUntil([&] { return image->completed(); }));
    // With no placeholder there is no size to stretch to, so the 9 x 3 picture keeps its own.
    EXPECT_DOUBLE_EQ(image->width(), 9);
    EXPECT_DOUBLE_EQ(image->height(), 3);
}

}  // namespace
}  // namespace bm::test
