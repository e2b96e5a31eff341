#include "runtime/app/LeakCheckSupport.h"

#if defined(__SANITIZE_ADDRESS__)

#include <dlfcn.h>
#include <link.h>

#include <string_view>

// Mesa's DRI drivers (swrast_dri.so and its siblings) keep about 240 bytes that they never free; SDL
// unloads them at exit, so the leak check would see frames of no module and fail every run on a real X
// display. The suppression names only those modules; keepGraphicsDriversMappedForLeakCheck makes them
// nameable.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:_dri.so\n";
}

namespace rt {

void keepGraphicsDriversMappedForLeakCheck() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
            // RTLD_NODELETE on a module already loaded: a later dlclose leaves it mapped.
            if (name.ends_with("_dri.so")) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

}  // namespace rt

#else

namespace rt {

void keepGraphicsDriversMappedForLeakCheck() {}

}  // namespace rt

#endif
