/*
 * Gives the asset tests a silent audio engine, ready-made manager options, a bounded wait for a
 * load and a way to read back drawn pixels. Setup and teardown bracket each test, because the
 * completion queue, font registry and audio engine are shared by the process.
 */
#include "AssetTestFixture.h"

#include <algorithm>
#include <chrono>

#include "runtime/audio/AudioEngine.h"
#include "runtime/core/CompletionQueue.h"
#include "runtime/display/FontRegistry.h"
#include "runtime/display/Image.h"
#include "runtime/display/Stage.h"
#include "support/runtime/PumpUntil.h"

namespace bm::test {

// Also true when nothing was reported, so it means something only after a wait.
bool ProgressLog::allOnThisThread() const {
    auto self = std::this_thread::get_id();
    return std::all_of(_state->threads.begin(), _state->threads.end(), [&](auto id) { return id == self; });
}

void AssetTestFixture::SetUp() {
    rt::AudioEngine::shared().open(rt::AudioOutput::Silent);
}

void AssetTestFixture::TearDown() {
    // Completions left by an unfinished load must not run in the next test.
    rt::CompletionQueue::shared().clear();
    rt::FontRegistry::shared().resetForTests();
    rt::AudioEngine::shared().close();
}

rt::AssetManagerOptions AssetTestFixture::options() const {
    rt::AssetManagerOptions o;
    o.root = tree.root();
    o.renderer = canvas.renderer();
    return o;
}

// A failed assertion here ends only this helper; the calling test carries on with its checks.
void AssetTestFixture::waitFor(const ProgressLog& progress) const {
    ASSERT_TRUE(pumpUntil([&] { return progress.finished(); }, std::chrono::seconds(10)))
        << "the load never reported 1";
}

// Draws the texture alone on a new stage, so canvas coordinates are also those of its untrimmed
// frame.
SDL_Color AssetTestFixture::colourAt(const std::shared_ptr<rt::Texture>& texture, int x, int y) {
    rt::Stage stage(canvas.width(), canvas.height());
    stage.addChild(std::make_shared<rt::Image>(texture));
    canvas.render(stage);
    return canvas.pixel(x, y);
}

}  // namespace bm::test
