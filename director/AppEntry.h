#pragma once

#include <functional>
#include <memory>

#include "director/AppDirector.h"
#include "runtime/core/LifeToken.h"

namespace bm {

class PlatformInterface;

// The entry object: step one builds the configuration, the platform layer and the player; step two, on the
// next frame, the design size, the language table and the director; step three (asked for by the director
// when loading ends) only stops.
class AppEntry {
  public:
    enum class Step { NotStarted, One, Two, Three };
    using PlatformFactory = std::function<std::unique_ptr<PlatformInterface>()>;

    AppEntry(PlatformFactory platform, AppDirector::Options directorOptions);
    ~AppEntry() { _alive.reset(); }
    AppEntry(const AppEntry&) = delete;
    AppEntry& operator=(const AppEntry&) = delete;

    // Step one now, step two on the next frame.
    void launch();
    void stepOne();
    void stepTwo();
    void stepThree();
    Step step() const { return _step; }

  private:
    PlatformFactory _platform;
    AppDirector::Options _directorOptions;
    Step _step = Step::NotStarted;
    rt::LifeToken _alive;
};

}  // namespace bm
