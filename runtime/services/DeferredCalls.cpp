/*
 * Queues each call under guard(), so dropAll() before the drain silences it.
 */
#include "runtime/services/DeferredCalls.h"

namespace rt {

void DeferredCalls::post(std::function<void()> fn) {
    _queue.post(guard<>(std::move(fn)));
}

}  // namespace rt
