/*
 * Checks a request dialog and turns it into a list of named parameters. parameters() does not
 * validate, so problem() has to be asked first; optional fields left empty produce no entry.
 */
#include "runtime/services/AppRequestDialog.h"

namespace rt {

std::optional<std::string> AppRequestDialog::problem() const {
    if (message.empty()) return "the dialog has no message";
    for (const auto& id : recipients) {
        // A comma would split one id into two recipients once joined.
        if (id.empty() || id.find(',') != std::string::npos)
            return "a recipient id is empty or holds a comma";
    }
    if (action != AppRequestAction::None && objectId.empty()) return "an action needs an object id";
    return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> AppRequestDialog::parameters() const {
    std::vector<std::pair<std::string, std::string>> result{{"message", message}};
    if (!recipients.empty()) {
        std::string to;
        for (const auto& id : recipients) {
            // Ids "1" and "2" become "1,2"; the test for an empty string relies on no id being
            // empty.
            if (!to.empty()) to += ',';
            to += id;
        }
        result.emplace_back("to", std::move(to));
    }
    if (!filters.empty()) result.emplace_back("filters", filters);
    if (!data.empty()) result.emplace_back("data", data);
    // The two entries go together; with None an objectId is left out.
    if (action != AppRequestAction::None) {
        result.emplace_back("action_type", action == AppRequestAction::Send ? "send" : "askfor");
        result.emplace_back("object_id", objectId);
    }
    return result;
}

}  // namespace rt
