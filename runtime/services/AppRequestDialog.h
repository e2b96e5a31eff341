#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rt {

enum class AppRequestAction { None, Send, AskFor };

// The "apprequests" dialog: what the player is asked to send and to whom.
struct AppRequestDialog {
    std::string message;
    std::vector<std::string> recipients;  // ids; empty lets the player choose (within filters)
    std::string filters;                  // e.g. "app_non_users"; empty: none
    std::string data;                     // handed back to the game with the request
    std::string objectId;                 // required with an action
    AppRequestAction action = AppRequestAction::None;

    // Why the dialog can't open, or nothing when it can.
    std::optional<std::string> problem() const;

    // The dialog's text parameters as the SDK takes them; recipients comma-joined under "to".
    std::vector<std::pair<std::string, std::string>> parameters() const;
};

}  // namespace rt
