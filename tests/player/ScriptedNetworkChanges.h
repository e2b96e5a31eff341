/*
 * Lets a test raise a counter that the notifier's source counts down, one poll at a time. The
 * counter is shared by pointer, so notices raised before or after notifier() both count, and the
 * source may outlive this object.
 */
#pragma once

#include <memory>

#include "runtime/services/NetworkChangeNotifier.h"
#include "runtime/services/NetworkChangeSource.h"

namespace bm::test {

// The device's network-change notices on demand: each notice() is reported on a drain of its own.
class ScriptedNetworkChanges {
  public:
    std::unique_ptr<rt::NetworkChangeNotifier> notifier() const {
        return std::make_unique<rt::NetworkChangeNotifier>(std::make_unique<Source>(_pending), nullptr);
    }
    void notice() { ++*_pending; }

  private:
    class Source : public rt::NetworkChangeSource {
      public:
        explicit Source(std::shared_ptr<int> pending) : _pending(std::move(pending)) {}
        Poll poll() override {
            if (*_pending == 0) return Poll::Quiet;
            // Two calls of notice() give Changed, Changed, then Quiet.
            --*_pending;
            return Poll::Changed;
        }
        const char* name() const override { return "scripted"; }

      private:
        std::shared_ptr<int> _pending;
    };

    std::shared_ptr<int> _pending = std::make_shared<int>(0);
};

}  // namespace bm::test
