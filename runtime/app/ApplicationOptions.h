#pragma once

#include "runtime/app/RendererChoice.h"

#include <optional>
#include <string>
#include <string_view>

namespace rt {

struct WindowSize {
    int width = 0;
    int height = 0;
    bool operator==(const WindowSize&) const = default;
};

// How the application starts, read from the command line:
//   --window WxH   window size in pixels (default 1280x720), e.g. --window 600x1024 for portrait
//   --frames N     run N frames, then exit (smoke runs, CI)
//   --renderer R   software, gpu or auto (default: the GPU only when it is hardware accelerated)
// A bad or unknown argument is logged and ignored; the defaults stay.
struct ApplicationOptions {
    static constexpr int maxWindowSide = 16384;
    // Without a display to measure (headless), the largest side a window gets.
    static constexpr int maxHeadlessWindowSide = 8192;

    WindowSize window{1280, 720};
    std::optional<long> frameLimit;
    RendererPreference renderer = RendererPreference::Auto;
    std::string title = "Brightmoss";

    static ApplicationOptions fromArguments(int argc, const char* const* argv);
    // "600x1024" -> {600, 1024}; nullopt unless both sides are whole numbers in 1..maxWindowSide.
    static std::optional<WindowSize> parseWindowSize(std::string_view text);
    // `requested` cut side by side to the display's usable area, or to maxHeadlessWindowSide without one.
    static WindowSize fitWindowSize(WindowSize requested, std::optional<WindowSize> usable);
};

}  // namespace rt
