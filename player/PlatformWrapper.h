#pragma once

#include <memory>

#include "player/PlatformInterface.h"

namespace bm {

// Holds the platform layer. Empty until the application entry installs it; never replaced after.
class PlatformWrapper {
  public:
    PlatformWrapper() = delete;

    static inline std::unique_ptr<PlatformInterface> platform;
};

}  // namespace bm
