#pragma once

#include <deque>
#include <functional>
#include <string>
#include <tuple>
#include <utility>

#include "player/FacebookUIResult.h"
#include "player/PlatformCallback.h"
#include "player/ResultCode.h"

namespace bm {

// The host callbacks registered by name. Only the two receivers below are kept; a later registration
// under the same name replaces the earlier one. A result that arrives while its receiver is missing is
// held and handed over, in arrival order, as soon as one is registered: a purchase is never dropped.
class CallbackRegistry {
  public:
    static constexpr const char* purchaseGoldFeedbackName = "onPurchaseGoldFeedback";
    static constexpr const char* facebookUICallbackName = "onFacebookUICallback";

    void add(const std::string& name, PlatformCallback callback);

    // Results from the platform services.
    // `onHandled` runs after the receiver has taken the result: a completed purchase is consumed only then.
    void purchaseGoldFeedback(int gold, ResultCode code, std::function<void()> onHandled = {});
    void facebookUICallback(const FacebookUIResult& result);

  private:
    template <class... Args>
    class Receiver {
      public:
        void set(std::function<void(Args...)> fn) {
            _fn = std::move(fn);
            flush();
        }
        // `onHandled` runs once the receiver has returned from this result.
        void deliver(Args... args, std::function<void()> onHandled = {}) {
            _held.push_back({std::tuple<std::decay_t<Args>...>(std::move(args)...), std::move(onHandled)});
            flush();
        }

      private:
        // A result produced while the receiver runs waits until it returns, so results stay in order.
        void flush();

        std::function<void(Args...)> _fn;
        struct Held {
            std::tuple<std::decay_t<Args>...> args;
            std::function<void()> onHandled;
        };
        std::deque<Held> _held;
        bool _flushing = false;
    };

    Receiver<int, ResultCode> _purchaseGold;
    Receiver<const FacebookUIResult&> _facebookUI;
};

template <class... Args>
void CallbackRegistry::Receiver<Args...>::flush() {
    if (_flushing) return;
    _flushing = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{_flushing};
    while (_fn && !_held.empty()) {
        Held held = std::move(_held.front());
        _held.pop_front();
        auto fn = _fn;  // the receiver may replace itself while it runs
        std::apply(fn, held.args);
        if (held.onHandled) held.onHandled();
    }
}

}  // namespace bm
