/*
 * Keeps one optional session and answers logins, Graph requests and request dialogs around it.
 * Logins and dialogs take their answer from a responder at once but deliver it through the
 * deferred queue, with a pending mark that holds off a second one until then. Graph requests need
 * an open session: prepare() either adds its token to the headers or yields an error, which is
 * queued instead of sent. Sent requests end in one of two handlers that turn the HTTP outcome into
 * a GraphReply. A login must have been delivered, not just asked for, before its session can be
 * used.
 */
#include "runtime/services/DesktopFacebook.h"

#include "runtime/core/Log.h"
#include "runtime/net/UrlEncoding.h"

#include <algorithm>

namespace rt {

namespace {

// Tokens are printable ASCII; anything else would be a broken or hostile answer.
bool isUsableToken(const std::string& token) {
    // Accepts 0x21 to 0x7E, so spaces and line breaks, which would garble the Authorization
    // header, are refused along with the empty token. Bytes of 0x80 and above fail too: they are
    // negative where char is signed and above the upper bound where it is not.
    return !token.empty() &&
           std::all_of(token.begin(), token.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

}  // namespace

DesktopFacebook::DesktopFacebook(DesktopFacebookOptions options, CompletionQueue& queue)
    : _endpoint(options.graphBaseUrl, options.graphVersion),
      _session(std::move(options.cachedSession)),
      _calls(queue),
      _http(options.http, queue) {
    if (_endpoint.problem()) log().error("Facebook: Graph address refused: {}", *_endpoint.problem());
    // A kept session meets the same two checks as a fresh login in finishLogin(), so whatever
    // _session holds can go into a request header.
    if (_session && (!isUserId(_session->userId) || !isUsableToken(_session->accessToken))) {
        log().warn("Facebook: the kept session is unusable; starting logged out");
        _session.reset();
    }
}

void DesktopFacebook::init(std::string appId) {
    _appId = std::move(appId);
    if (_appId.empty()) log().info("Facebook: no app id; logins will fail");
}

FacebookLoginResult DesktopFacebook::unavailableLogin() const {
    if (_endpoint.isOffline()) return FacebookLoginResult::failed("Facebook is offline: no Graph address");
    return FacebookLoginResult::failed("no Facebook app on this desktop to log in with");
}

void DesktopFacebook::login(std::vector<std::string> readPermissions, LoginHandler onDone) {
    // The second caller gets its own failure; the first login and its handler are left untouched.
    if (_pendingLogin) {
        _calls.post([onDone = std::move(onDone)] {
            if (onDone) onDone(FacebookLoginResult::failed("a login is already in progress"));
        });
        return;
    }
    // Pending before the responder runs, so a login it starts meanwhile is told one is in progress.
    _pendingLogin = PendingLogin{std::move(onDone), std::nullopt};
    FacebookLoginResult answer;
    if (_appId.empty()) {
        answer = FacebookLoginResult::failed("not initialised with an app id");
    } else if (_session) {
        // An open session answers without asking the responder, and readPermissions are not
        // compared with those it was opened with.
        answer = FacebookLoginResult::success(*_session);
    } else {
        answer = _loginResponder ? _loginResponder(readPermissions) : unavailableLogin();
    }
    // A logout from inside the responder has answered it already.
    if (!_pendingLogin->answer) _pendingLogin->answer = std::move(answer);
    _calls.post([this] { finishLogin(); });
}

void DesktopFacebook::finishLogin() {
    if (!_pendingLogin) return;
    // Moved out and cleared before the handler runs, so the handler can start another login
    // without being told one is in progress.
    PendingLogin pending = std::move(*_pendingLogin);
    _pendingLogin.reset();
    FacebookLoginResult result = std::move(pending.answer).value_or(FacebookLoginResult::cancelled());
    if (result.status == FacebookLoginStatus::Success) {
        if (!isUserId(result.session.userId) || !isUsableToken(result.session.accessToken)) {
            log().warn("Facebook: login answered with an unusable user id or token; refused");
            result = FacebookLoginResult::failed("the login answered with an unusable user id or token");
        } else {
            // The session opens here, on the drain, and before the handler, which can therefore
            // send Graph requests at once. Until then isSessionOpen() stays false even when the
            // responder has already answered Success.
            _session = result.session;
        }
    }
    if (result.status == FacebookLoginStatus::Failed) log().info("Facebook: login failed: {}", result.error);
    // Last: the handler may destroy this service.
    if (pending.onDone) pending.onDone(result);
}

void DesktopFacebook::logout() {
    _session.reset();
    // Overwrites an answer that is waiting for its drain. Without this, a login answered Success
    // just before the logout would reopen the session when finishLogin() runs. The queued call
    // stays, so the handler still hears Cancelled.
    if (_pendingLogin) _pendingLogin->answer = FacebookLoginResult::cancelled();
}

// Returns nothing when the request may go out, with the token added to headers. An address error
// wins over a missing session: a bad path while logged out reports the path's error, not
// NotLoggedIn.
std::optional<GraphError> DesktopFacebook::prepare(const std::variant<std::string, GraphError>& address,
                                                   HttpHeaders& headers) {
    if (const auto* error = std::get_if<GraphError>(&address)) return *error;
    if (!_session) return GraphError{GraphErrorKind::NotLoggedIn, 0, "no Facebook session is open"};
    headers.emplace_back("Authorization", "Bearer " + _session->accessToken);
    return std::nullopt;
}

void DesktopFacebook::failLater(GraphError error, GraphHandler onDone) {
    if (error.kind == GraphErrorKind::BadRequest)
        log().warn("Facebook: Graph request not sent: {}", error.message);
    // Queued even though the error is known now, so the handler is not run from inside graphGet()
    // or graphPost().
    _calls.post([error = std::move(error), onDone = std::move(onDone)] {
        if (onDone) onDone(GraphReply{error, {}, {}});
    });
}

// The returned handler captures no pointer to the service, only the loggable form of the address
// and the caller's handler.
HttpClient::CompleteHandler DesktopFacebook::onGraphReply(const std::string& url, GraphHandler onDone) {
    return [where = addressForLog(url), onDone = std::move(onDone)](const HttpResponse& response) {
        GraphReply reply;
        // The last argument turns parse exceptions off; bad input gives a discarded value instead.
        // An empty body counts as bad input, while a bare value such as true is accepted.
        reply.json = nlohmann::json::parse(response.body, nullptr, false);
        if (reply.json.is_discarded()) {
            log().warn("Facebook: Graph reply from {} is not JSON ({} bytes); ignored", where,
                       response.body.size());
            // A discarded value is replaced by null, so the game's handler sees an ordinary JSON
            // value beside the error.
            reply.json = nullptr;
            reply.error =
                GraphError{GraphErrorKind::MalformedReply, response.status, "the reply is not JSON"};
        } else {
            reply.body = response.body;
        }
        if (onDone) onDone(reply);
    };
}

HttpClient::FailureHandler DesktopFacebook::onGraphFailure(GraphHandler onDone) {
    return [onDone = std::move(onDone)](const HttpFailure& failure) {
        // Status and BadRequest keep their kind; whatever else the HTTP client reports becomes
        // Network.
        GraphErrorKind kind = failure.kind == HttpFailureKind::Status       ? GraphErrorKind::Status
                              : failure.kind == HttpFailureKind::BadRequest ? GraphErrorKind::BadRequest
                                                                            : GraphErrorKind::Network;
        if (onDone) onDone(GraphReply{GraphError{kind, failure.status, failure.message}, {}, {}});
    };
}

void DesktopFacebook::graphGet(GraphPath path, GraphQuery query, GraphHandler onDone) {
    auto address = _endpoint.url(path, query);
    HttpHeaders headers;
    if (auto error = prepare(address, headers)) return failLater(std::move(*error), std::move(onDone));
    // Holds a string here: prepare() has already turned the error alternative into an early
    // return.
    const auto& url = std::get<std::string>(address);
    _http.get(url, onGraphReply(url, onDone), onGraphFailure(onDone), std::move(headers));
}

void DesktopFacebook::graphPost(GraphPath path, FormFields fields, GraphHandler onDone) {
    auto address = _endpoint.url(path);
    HttpHeaders headers;
    if (auto error = prepare(address, headers)) return failLater(std::move(*error), std::move(onDone));
    const auto& url = std::get<std::string>(address);
    _http.post(url, fields, onGraphReply(url, onDone), onGraphFailure(onDone), std::move(headers));
}

void DesktopFacebook::openRequestDialog(AppRequestDialog dialog, DialogHandler onDone) {
    std::optional<std::string> refusal;
    if (_appId.empty()) {
        refusal = "not initialised with an app id";
    } else if (!_session) {
        refusal = "no Facebook session is open";
    } else if (_dialogOpen) {
        refusal = "another request dialog is open";
    } else {
        // The dialog's own contents are checked last, so a faulty dialog opened while logged out
        // is refused for the missing session.
        refusal = dialog.problem();
        if (refusal) log().warn("Facebook: request dialog refused: {}", *refusal);
    }
    if (refusal) {
        _calls.post([onDone = std::move(onDone), error = std::move(*refusal)] {
            if (onDone) onDone(AppRequestResult::failed(error));
        });
        return;
    }
    // Open before the responder runs, so a dialog it tries to open meanwhile is refused.
    _dialogOpen = true;
    AppRequestResult answer =
        _dialogResponder ? _dialogResponder(dialog)
                         : AppRequestResult::failed("request dialogs are unavailable on the desktop");
    _calls.post([this, onDone = std::move(onDone), answer = std::move(answer)] {
        // Cleared before the handler runs, so it can open the next dialog. Unlike a pending login,
        // a dialog's answer is not changed by logout().
        _dialogOpen = false;
        if (onDone) onDone(answer);
    });
}

}  // namespace rt
