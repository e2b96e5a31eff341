#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace rt {

// Hands work back to the main thread. Worker threads (decoders, HTTP, audio callbacks) post closures;
// main-thread services register pollers. The main loop drains both in its "completions" step.
class CompletionQueue {
  public:
    using PollerId = std::uint64_t;

    static CompletionQueue& shared();

    // Any thread.
    void post(std::function<void()> fn);

    // Main thread. Pollers run on every drain, in the order added.
    PollerId addPoller(std::function<void()> fn);
    void removePoller(PollerId id);

    // Main thread: runs every poller, then every posted closure in posting order. Closures posted while
    // draining run on the next drain, so a handler that posts again cannot spin the loop.
    void drain();

    // Drops the posted closures not yet run (tests, exit). Pollers stay: they belong to live services.
    void clear();

  private:
    std::mutex _mutex;
    std::vector<std::function<void()>> _posted;
    std::vector<std::pair<PollerId, std::function<void()>>> _pollers;
    PollerId _nextPollerId = 1;
};

}  // namespace rt
