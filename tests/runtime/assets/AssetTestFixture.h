#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "AssetTree.h"
#include "runtime/assets/AssetManager.h"
#include "support/runtime/SoftwareCanvas.h"
#include "support/runtime/TempDir.h"

namespace bm::test {

// What a load reported, shared with its handler so either may go first.
class ProgressLog {
  public:
    rt::AssetManager::ProgressHandler handler() const {
        return [state = _state](double ratio) {
            state->reports.push_back(ratio);
            state->threads.push_back(std::this_thread::get_id());
        };
    }
    bool finished() const { return !_state->reports.empty() && _state->reports.back() == 1.0; }
    const std::vector<double>& reports() const { return _state->reports; }
    // Every report came on the calling (main) thread.
    bool allOnThisThread() const;

  private:
    struct State {
        std::vector<double> reports;
        std::vector<std::thread::id> threads;
    };
    std::shared_ptr<State> _state = std::make_shared<State>();
};

// A tree of the test's own under a private folder, a software canvas to upload to, silent audio, and the
// shared queue, font registry and audio engine put back afterwards.
class AssetTestFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    rt::AssetManagerOptions options() const;
    // Drains the completion queue until the load has reported 1 (fails the test after 10 s).
    void waitFor(const ProgressLog& progress) const;
    // The colour a texture shows at (x, y) when drawn at the canvas's origin.
    SDL_Color colourAt(const std::shared_ptr<rt::Texture>& texture, int x, int y);

    TempDir dir;
    AssetTree tree{dir.path() / "g3"};
    rt::test::SoftwareCanvas canvas{64, 64};
};

}  // namespace bm::test
