#pragma once

namespace bm {

// Outcome code handed to the receivers of asynchronous results.
enum class ResultCode : int {
    Success = 0,
    Refused = 1,  // refused, failed, or not enough gold
    NetworkError = 2,
};

}  // namespace bm
