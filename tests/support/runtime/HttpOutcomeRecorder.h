#pragma once

#include "runtime/net/HttpClient.h"

#include <memory>
#include <optional>
#include <thread>

namespace bm::test {

// Collects what an HttpClient delivers to the handlers of one request. The handlers share its state, so
// they stay safe whichever of client and recorder goes first.
class HttpOutcomeRecorder {
  public:
    rt::HttpClient::CompleteHandler onComplete() const;
    rt::HttpClient::FailureHandler onFailure() const;

    bool done() const { return _state->calls > 0; }
    // Handler calls so far, of either kind; a request must get exactly one.
    int calls() const { return _state->calls; }
    bool ranOnThisThread() const { return _state->thread == std::this_thread::get_id(); }
    const std::optional<rt::HttpResponse>& response() const { return _state->response; }
    const std::optional<rt::HttpFailure>& failure() const { return _state->failure; }

  private:
    struct State {
        int calls = 0;
        std::thread::id thread;
        std::optional<rt::HttpResponse> response;
        std::optional<rt::HttpFailure> failure;
    };
    std::shared_ptr<State> _state = std::make_shared<State>();
};

}  // namespace bm::test
