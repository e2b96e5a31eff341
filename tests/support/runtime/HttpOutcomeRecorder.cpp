/*
 * Builds the two handlers of a request; each counts its call, notes the thread it ran on and
 * stores the result in the State shared with the recorder.
 */
#include "support/runtime/HttpOutcomeRecorder.h"

namespace bm::test {

rt::HttpClient::CompleteHandler HttpOutcomeRecorder::onComplete() const {
    return [state = _state](const rt::HttpResponse& response) {
        ++state->calls;
        state->thread = std::this_thread::get_id();
        state->response = response;
    };
}

rt::HttpClient::FailureHandler HttpOutcomeRecorder::onFailure() const {
    return [state = _state](const rt::HttpFailure& failure) {
        ++state->calls;
        state->thread = std::this_thread::get_id();
        state->failure = failure;
    };
}

}  // namespace bm::test
