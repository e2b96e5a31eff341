/*
 * Alternates between draining a completion queue on the calling thread and testing a condition;
 * pumpFor() reuses the loop with a condition that never holds.
 */
#include "support/runtime/PumpUntil.h"

#include <thread>

namespace bm::test {

bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout,
               rt::CompletionQueue& queue) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        queue.drain();
        // Tested before the deadline, so even a zero time-out gets one drain and one check.
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void pumpFor(std::chrono::milliseconds duration, rt::CompletionQueue& queue) {
    pumpUntil([] { return false; }, duration, queue);
}

}  // namespace bm::test
