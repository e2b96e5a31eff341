#pragma once

#include "runtime/core/CompletionQueue.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace rt {

// Calls a service owes its caller, run later on the main thread, and dropped together when the service goes
// away or cancels them. post() queues a call for the next drain; guard() wraps a handler that someone else
// (the HTTP client) runs later. Main thread only.
class DeferredCalls {
  public:
    explicit DeferredCalls(CompletionQueue& queue = CompletionQueue::shared()) : _queue(queue) {}
    ~DeferredCalls() { dropAll(); }
    DeferredCalls(const DeferredCalls&) = delete;
    DeferredCalls& operator=(const DeferredCalls&) = delete;

    void post(std::function<void()> fn);

    // A handler that does nothing once dropAll() ran or this object is gone.
    template <typename... Args, typename Fn>
    std::function<void(Args...)> guard(Fn fn) {
        return [weak = std::weak_ptr<std::uint64_t>(_generation), current = *_generation,
                fn = std::move(fn)](Args... args) {
            auto alive = weak.lock();
            if (!alive || *alive != current) return;
            fn(std::forward<Args>(args)...);
        };
    }

    // Every call posted or guarded so far will not run.
    void dropAll() { ++*_generation; }

  private:
    CompletionQueue& _queue;
    std::shared_ptr<std::uint64_t> _generation = std::make_shared<std::uint64_t>(0);
};

}  // namespace rt
