#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rt {

// Which SDL renderer the application draws with. A GPU renderer pays off only on real graphics hardware:
// SDL's OpenGL renderer on a software rasteriser (Mesa's llvmpipe, softpipe) costs more than twice what
// SDL's own software renderer does for the same frames.
enum class RendererPreference { Auto, Software, Gpu };

struct RendererChoice {
    bool gpu = false;
    std::string reason;

    // "auto", "software", "gpu"; nullopt for anything else.
    static std::optional<RendererPreference> parsePreference(std::string_view text);
    // The choice made before any GPU renderer is tried, or nullopt when one must be tried first.
    static std::optional<RendererChoice> beforeProbe(RendererPreference preference, bool headless);
    // The choice once a GPU renderer runs: SDL's name for it and, for an OpenGL one, GL's renderer string.
    static RendererChoice afterProbe(RendererPreference preference, std::string_view driver,
                                     std::string_view glRenderer);
    static bool isSoftwareRasteriser(std::string_view glRenderer);
};

}  // namespace rt
