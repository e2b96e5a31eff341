/*
 * Decides between the GPU and the software renderer and words the reason for it. beforeProbe
 * settles the cases that need no GPU renderer; when it returns nullopt, afterProbe decides from
 * the names the running renderer reports.
 */
#include "runtime/app/RendererChoice.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace rt {

namespace {

struct PreferenceName {
    std::string_view name;
    RendererPreference preference;
};

constexpr std::array<PreferenceName, 3> preferenceNames{{
    {"auto", RendererPreference::Auto},
    {"software", RendererPreference::Software},
    {"gpu", RendererPreference::Gpu},
}};

// What Mesa, SwiftShader and the Windows fallback call their CPU rasterisers, lower case.
constexpr std::array<std::string_view, 5> softwareRasterisers{"llvmpipe", "softpipe", "swrast",
                                                              "software rasterizer", "swiftshader"};

// Taking unsigned char matters: std::tolower is undefined for negative values other than EOF.
std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

}  // namespace

// The match is exact and case-sensitive, so "GPU" gives nullopt.
std::optional<RendererPreference> RendererChoice::parsePreference(std::string_view text) {
    for (const auto& entry : preferenceNames)
        if (entry.name == text) return entry.preference;
    return std::nullopt;
}

std::optional<RendererChoice> RendererChoice::beforeProbe(RendererPreference preference, bool headless) {
    // Checked first, so a headless run gets the software renderer even with "--renderer gpu".
    if (headless) return RendererChoice{false, "the video driver has no display"};
    if (preference == RendererPreference::Software) return RendererChoice{false, "--renderer software"};
    return std::nullopt;
}

RendererChoice RendererChoice::afterProbe(RendererPreference preference, std::string_view driver,
                                          std::string_view glRenderer) {
    std::string gl = glRenderer.empty() ? std::string(driver) : std::string(glRenderer);
    // An explicit request wins over the rasteriser check below, so "gpu" is kept even on llvmpipe.
    if (preference == RendererPreference::Gpu) return {true, "--renderer gpu (" + gl + ")"};
    if (isSoftwareRasteriser(glRenderer))
        return {false, "the GPU renderer runs on " + std::string(glRenderer) + ", a software rasteriser"};
    return {true, "hardware accelerated (" + gl + ")"};
}

// Looks for a known name anywhere in the string, ignoring case. An empty string matches none, so
// under Auto a driver without a GL renderer string counts as hardware accelerated.
bool RendererChoice::isSoftwareRasteriser(std::string_view glRenderer) {
    std::string name = lowered(glRenderer);
    return std::any_of(softwareRasterisers.begin(), softwareRasterisers.end(),
                       [&](std::string_view s) { return name.find(s) != std::string::npos; });
}

}  // namespace rt
