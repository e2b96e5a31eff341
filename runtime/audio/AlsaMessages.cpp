#include "runtime/audio/AlsaMessages.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>

#include "runtime/core/Log.h"

namespace rt {

namespace {

// libasound's snd_lib_error_handler_t.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                                  const char* format, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

extern "C" void logAlsaMessage(const char* /*file*/, int /*line*/, const char* function, int /*error*/,
                               const char* format, ...) {
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    log().debug("ALSA: {}: {}", function ? function : "?", text);
}

}  // namespace

void routeAlsaMessagesToLog() {
    // Loaded here and never closed: the handler lives in the library, which SDL loads and unloads itself.
    static void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!library) return;
    auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(library, "snd_lib_error_set_handler"));
    if (set) set(&logAlsaMessage);
}

}  // namespace rt
