/*
 * Plays out an interstitial's life as a small state machine: Idle, Loading, Ready, Showing and
 * back to Idle, with a failed load going from Loading straight to Idle. A request is accepted or
 * refused by the current state, and the listener hears the outcome from a queued call, not from
 * inside the request. The listener is looked up when that call runs, so one set in the meantime
 * gets the event.
 */
#include "runtime/services/DesktopAdverts.h"

#include "runtime/core/Log.h"

namespace rt {

void DesktopAdverts::emitLater(AdvertEventKind kind, std::string error) {
    _calls.post([this, kind, error = std::move(error)] {
        // A copy: the listener may replace itself or destroy this service.
        Listener listener = _listener;
        if (listener) listener({kind, error});
    });
}

void DesktopAdverts::loadInterstitial() {
    // No event for this call: the load already under way reports once for both.
    if (_state == State::Loading) return;
    if (_state == State::Ready) {
        emitLater(AdvertEventKind::Loaded);
        return;
    }
    if (_state == State::Showing) {
        emitLater(AdvertEventKind::FailedToLoad, "an interstitial is showing");
        return;
    }
    std::optional<std::string> failure;
    if (_unitId.empty()) {
        failure = "no interstitial unit is set";
    } else {
        failure = _responder ? _responder(_unitId)
                             : std::optional<std::string>("no advert network on this desktop");
    }
    _state = State::Loading;
    _calls.post([this, failure = std::move(failure)] {
        // The state settles before the listener runs, so a Loaded handler can call
        // showInterstitial() straight away.
        _state = failure ? State::Idle : State::Ready;
        if (failure) log().info("Adverts: interstitial failed to load: {}", *failure);
        Listener listener = _listener;
        if (!listener) return;
        if (failure) {
            listener({AdvertEventKind::FailedToLoad, *failure});
        } else {
            listener({AdvertEventKind::Loaded, {}});
        }
    });
}

void DesktopAdverts::showInterstitial() {
    if (_state != State::Ready) {
        emitLater(AdvertEventKind::FailedToShow, _state == State::Showing
                                                     ? "an interstitial is already showing"
                                                     : "no interstitial is ready");
        return;
    }
    _state = State::Showing;
    _calls.post([this] {
        // The user's close comes on a later drain, after Shown has been handled.
        if (_autoDismiss) _calls.post([this] { dismiss(); });
        Listener listener = _listener;
        if (listener) listener({AdvertEventKind::Shown, {}});
    });
}

void DesktopAdverts::dismiss() {
    if (_state != State::Showing) return;
    // Idle at once though Dismissed is told later, so a new load may start before the listener
    // hears of it.
    _state = State::Idle;
    emitLater(AdvertEventKind::Dismissed);
}

void DesktopAdverts::leaveApplication() {
    if (_state == State::Showing) emitLater(AdvertEventKind::LeftApplication);
}

}  // namespace rt
