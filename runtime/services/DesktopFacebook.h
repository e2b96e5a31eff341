#pragma once

#include "runtime/core/CompletionQueue.h"
#include "runtime/net/HttpClient.h"
#include "runtime/services/DeferredCalls.h"
#include "runtime/services/DesktopFacebookOptions.h"
#include "runtime/services/FacebookService.h"
#include "runtime/services/GraphEndpoint.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rt {

// The Facebook service on a desktop, where no Facebook app can show a login screen or a dialog: a responder
// answers those (by default: unavailable), while Graph requests are real HTTP(S) to the configured base.
class DesktopFacebook : public FacebookService {
  public:
    // Asked when a login needs the user, or a dialog opens; the answer is delivered later.
    using LoginResponder =
        std::function<FacebookLoginResult(const std::vector<std::string>& readPermissions)>;
    using DialogResponder = std::function<AppRequestResult(const AppRequestDialog& dialog)>;

    explicit DesktopFacebook(DesktopFacebookOptions options = {},
                             CompletionQueue& queue = CompletionQueue::shared());

    void init(std::string appId) override;
    const std::string& appId() const { return _appId; }

    bool isSessionOpen() const override { return _session.has_value(); }
    std::string accessToken() const override { return _session ? _session->accessToken : std::string(); }
    std::string userId() const override { return _session ? _session->userId : std::string(); }

    void login(std::vector<std::string> readPermissions, LoginHandler onDone) override;
    void logout() override;

    void graphGet(GraphPath path, GraphQuery query, GraphHandler onDone) override;
    void graphPost(GraphPath path, FormFields fields, GraphHandler onDone) override;

    void openRequestDialog(AppRequestDialog dialog, DialogHandler onDone) override;

    // Empty restores the default answer.
    void setLoginResponder(LoginResponder responder) { _loginResponder = std::move(responder); }
    void setDialogResponder(DialogResponder responder) { _dialogResponder = std::move(responder); }

  private:
    struct PendingLogin {
        LoginHandler onDone;
        // Empty while the responder is being asked.
        std::optional<FacebookLoginResult> answer;
    };

    FacebookLoginResult unavailableLogin() const;
    void finishLogin();
    // The request's address and header, or the error that answers it without sending.
    std::optional<GraphError> prepare(const std::variant<std::string, GraphError>& address,
                                      HttpHeaders& headers);
    void failLater(GraphError error, GraphHandler onDone);
    HttpClient::CompleteHandler onGraphReply(const std::string& url, GraphHandler onDone);
    static HttpClient::FailureHandler onGraphFailure(GraphHandler onDone);

    GraphEndpoint _endpoint;
    std::string _appId;
    std::optional<FacebookSession> _session;
    std::optional<PendingLogin> _pendingLogin;
    bool _dialogOpen = false;
    LoginResponder _loginResponder;
    DialogResponder _dialogResponder;
    DeferredCalls _calls;
    // Last, so it goes first: its in-flight requests are dropped before anything they could reach.
    HttpClient _http;
};

}  // namespace rt
