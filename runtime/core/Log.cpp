/*
 * Creates the shared stderr logger on first use, unless one is already registered under its name.
 */
#include "runtime/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>

namespace rt {

spdlog::logger& log() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto existing = spdlog::get("brightmoss");
        return existing ? existing : spdlog::stderr_color_mt("brightmoss");
    }();
    return *logger;
}

}  // namespace rt
