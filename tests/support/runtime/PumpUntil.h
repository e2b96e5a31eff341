#pragma once

#include "runtime/core/CompletionQueue.h"

#include <chrono>
#include <functional>

namespace bm::test {

// Drains the queue as the main loop would, about once a millisecond, until done() holds or the time-out
// passes. Returns whether done() held.
bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout,
               rt::CompletionQueue& queue = rt::CompletionQueue::shared());

// Drains the queue for the whole duration (to show that something does not happen).
void pumpFor(std::chrono::milliseconds duration, rt::CompletionQueue& queue = rt::CompletionQueue::shared());

}  // namespace bm::test
