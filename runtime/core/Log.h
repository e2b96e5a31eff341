#pragma once

#include <spdlog/spdlog.h>

namespace rt {

// The one logger of the process. warn: bad input from outside; error: faults. Never log secrets,
// tokens or request bodies.
spdlog::logger& log();

}  // namespace rt
