#pragma once

#include "runtime/services/FacebookSession.h"

#include <string>

namespace rt {

enum class FacebookLoginStatus { Success, Cancelled, Failed };

// How a login ended. session is set only on success; error only on failure.
struct FacebookLoginResult {
    FacebookLoginStatus status = FacebookLoginStatus::Failed;
    FacebookSession session;
    std::string error;

    static FacebookLoginResult success(FacebookSession session) {
        return {FacebookLoginStatus::Success, std::move(session), {}};
    }
    static FacebookLoginResult cancelled() { return {FacebookLoginStatus::Cancelled, {}, {}}; }
    static FacebookLoginResult failed(std::string error) {
        return {FacebookLoginStatus::Failed, {}, std::move(error)};
    }
};

}  // namespace rt
