#pragma once

#include <string>
#include <vector>

namespace rt {

enum class AppRequestStatus { Sent, Cancelled, Failed };

// How an "apprequests" dialog closed. requestId and recipients are set when sent; error when failed.
struct AppRequestResult {
    AppRequestStatus status = AppRequestStatus::Failed;
    std::string requestId;
    std::vector<std::string> recipients;
    std::string error;

    static AppRequestResult sent(std::string requestId, std::vector<std::string> recipients) {
        return {AppRequestStatus::Sent, std::move(requestId), std::move(recipients), {}};
    }
    static AppRequestResult cancelled() { return {AppRequestStatus::Cancelled, {}, {}, {}}; }
    static AppRequestResult failed(std::string error) {
        return {AppRequestStatus::Failed, {}, {}, std::move(error)};
    }
};

}  // namespace rt
