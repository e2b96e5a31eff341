#pragma once

#include "runtime/net/FormFields.h"
#include "runtime/services/AppRequestDialog.h"
#include "runtime/services/AppRequestResult.h"
#include "runtime/services/FacebookLoginResult.h"
#include "runtime/services/GraphReply.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rt {

// The Facebook SDK as the game uses it: a session opened with read permissions, Graph API requests that
// carry its token, and the "apprequests" dialog. Every answer arrives later on the main thread, never from
// inside the call that asked; each call gets exactly one answer unless the service is destroyed first.
class FacebookService {
  public:
    using LoginHandler = std::function<void(const FacebookLoginResult&)>;
    using GraphHandler = std::function<void(const GraphReply&)>;
    using DialogHandler = std::function<void(const AppRequestResult&)>;
    // Segments below the versioned Graph base ({"me", "friends"}); each is percent-encoded on its own,
    // so an id from outside stays one segment.
    using GraphPath = std::vector<std::string>;
    using GraphQuery = std::vector<std::pair<std::string, std::string>>;

    virtual ~FacebookService() = default;

    virtual void init(std::string appId) = 0;

    // A session is open (possibly kept from an earlier run).
    virtual bool isSessionOpen() const = 0;
    // Empty when no session is open.
    virtual std::string accessToken() const = 0;
    virtual std::string userId() const = 0;

    // Opens a session; answers at once (later) with the open session when there is one.
    virtual void login(std::vector<std::string> readPermissions, LoginHandler onDone) = 0;
    // Closes the session and forgets its token; a login still waiting answers Cancelled.
    virtual void logout() = 0;

    virtual void graphGet(GraphPath path, GraphQuery query, GraphHandler onDone) = 0;
    virtual void graphPost(GraphPath path, FormFields fields, GraphHandler onDone) = 0;

    virtual void openRequestDialog(AppRequestDialog dialog, DialogHandler onDone) = 0;

    // Facebook user ids are decimal digits; anything else from outside is refused.
    static bool isUserId(std::string_view text);
};

}  // namespace rt
