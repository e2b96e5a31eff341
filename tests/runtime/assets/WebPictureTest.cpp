/*
 * Loads pictures over HTTP from a local peer into an asset manager and checks what ends up under
 * their names. Each test scripts the peer's replies, queues addresses, starts the load and drains
 * the completion queue before it looks at textures or the log. The peer and the canvas belong to
 * the fixture, so they outlive the manager made inside the test.
 */
#include <gtest/gtest.h>

#include <string>

#include "AssetTestFixture.h"
#include "support/runtime/LogCapture.h"
#include "support/runtime/LoopbackPeer.h"
#include "support/runtime/PeerClientOptions.h"

namespace {

using bm::test::LogCapture;
using bm::test::LoopbackPeer;
using bm::test::PeerReply;
using bm::test::ProgressLog;

// The length is passed on because picture data contains zero bytes, which would end a C string
// early.
std::string asString(const std::vector<std::byte>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The downloaded-picture manager: addresses queued under names, fetched from a loopback peer.
class WebPictureTest : public bm::test::AssetTestFixture {
  protected:
    // Adds the peer's HTTP client settings to the fixture's options.
    rt::AssetManagerOptions webOptions() const {
        auto o = options();
        o.http = bm::test::peerClientOptions(std::chrono::seconds(5));
        return o;
    }

    LoopbackPeer peer;
};

TEST_F(WebPictureTest, PicturesAreDecodedByContentWhateverTheAddressSays) {
    // Address and content type disagree with the bytes on purpose: a PNG is served as .jpg and
    // image/jpeg, a JPEG as .png and text/plain.
    peer.on("GET", "/pictures/1001.jpg",
            PeerReply::respond(200, asString(tree.pngBytes(7, 5, {255, 0, 0, 255})), "image/jpeg"));
    peer.on("GET", "/pictures/1002.png",
            PeerReply::respond(200, asString(tree.jpegBytes(9, 4, {0, 0, 255, 255})), "text/plain"));
    peer.on("GET", "/moved/1003", PeerReply::redirect("/pictures/1001.jpg"));
    peer.on("GET", "/pictures/1004.png", PeerReply::respond(200, "<html>not a picture</html>", "image/png"));

    LogCapture log;
    rt::AssetManager pictures(webOptions());
    // The reply is registered without the query, yet it answers this address.
    pictures.enqueueUrl(peer.url("/pictures/1001.jpg?random=123456"), "fbpp-1001");
    pictures.enqueueUrl(peer.url("/pictures/1002.png"), "fbpp-1002");
    pictures.enqueueUrl(peer.url("/moved/1003?access_token=secret"), "fbpp-1003");
    // No reply is registered for this path, so it ends as the 404.
    pictures.enqueueUrl(peer.url("/missing/1005.png"), "fbpp-1005");
    pictures.enqueueUrl(peer.url("/pictures/1004.png"), "fbpp-1004");
    ProgressLog progress;
    pictures.loadQueue(progress.handler());
    waitFor(progress);
    // One report for each address, failures and the redirected one included; otherwise the load
    // would not reach 1.
    EXPECT_EQ(progress.reports().size(), 5u);

    struct Expected {
        const char* name;
        int width, height;
        std::uint8_t r, b;
    };
    for (const auto& e : {Expected{"fbpp-1001", 7, 5, 255, 0}, Expected{"fbpp-1002", 9, 4, 0, 255},
                          Expected{"fbpp-1003", 7, 5, 255, 0}}) {
        SCOPED_TRACE(e.name);
        auto texture = pictures.texture(e.name);
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->width(), e.width);
        EXPECT_EQ(texture->height(), e.height);
        // (2, 2) lies inside both picture sizes, 7 x 5 and 9 x 4.
        SDL_Color c = colourAt(texture, 2, 2);
        // The margin absorbs JPEG loss; the PNG pictures share the same check.
        EXPECT_NEAR(c.r, e.r, 12);
        EXPECT_NEAR(c.b, e.b, 12);
    }
    // A 404 and a body that is no picture leave nothing under their names.
    EXPECT_FALSE(pictures.hasTexture("fbpp-1005"));
    EXPECT_FALSE(pictures.hasTexture("fbpp-1004"));
    EXPECT_TRUE(log.contains("'fbpp-1005'")) << log.text();
    EXPECT_TRUE(log.contains("'fbpp-1004'")) << log.text();
    EXPECT_TRUE(log.contains("neither a PNG nor a JPEG")) << log.text();
    // Queries (cache seeds, tokens) and bodies stay out of the log.
    EXPECT_FALSE(log.contains("secret")) << log.text();
    EXPECT_FALSE(log.contains("random=")) << log.text();
    EXPECT_FALSE(log.contains("<html>")) << log.text();

    auto requests = peer.requests();
    EXPECT_EQ(requests.size(), 6u);  // five addresses and one redirect
}

TEST_F(WebPictureTest, OnlyWebAddressesAreFetched) {
    LogCapture log;
    rt::AssetManager pictures(webOptions());
    pictures.enqueueUrl("file:///etc/passwd", "fbpp-1");
    pictures.enqueueUrl("ftp://127.0.0.1/picture.png", "fbpp-2");
    // Other schemes are refused when queued, before any load starts.
    EXPECT_EQ(pictures.queuedCount(), 0u);
    EXPECT_TRUE(log.contains("only http and https are fetched")) << log.text();
    // Without a name, the address's file name less its extension.
    pictures.enqueueUrl(peer.url("/p/portrait.jpg?x=1"));
    // The reply must be in place before loadQueue starts the fetch.
    peer.on("GET", "/p/portrait.jpg", PeerReply::respond(200, asString(tree.pngBytes(3, 3, {0, 0, 0, 255}))));
    ProgressLog progress;
    pictures.loadQueue(progress.handler());
    waitFor(progress);
    // The query goes first, then the extension: "portrait.jpg?x=1" becomes "portrait".
    EXPECT_TRUE(pictures.hasTexture("portrait"));
}

}  // namespace
