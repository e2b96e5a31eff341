#pragma once

#include "runtime/core/CompletionQueue.h"
#include "runtime/services/AdvertService.h"
#include "runtime/services/DeferredCalls.h"

#include <functional>
#include <optional>
#include <string>

namespace rt {

// Adverts on a desktop, where there is no advert network: by default every load fails. A responder can make
// loads succeed; a shown advert then closes by itself on a later drain, or, with auto-dismiss off, stays
// shown until dismiss() or leaveApplication() plays the user's part.
class DesktopAdverts : public AdvertService {
  public:
    // Answers a load for the unit: nothing when an advert arrives, else the failure's reason.
    using LoadResponder = std::function<std::optional<std::string>(const std::string& unitId)>;

    explicit DesktopAdverts(CompletionQueue& queue = CompletionQueue::shared()) : _calls(queue) {}

    void setInterstitialUnit(std::string unitId) override { _unitId = std::move(unitId); }
    void setListener(Listener listener) override { _listener = std::move(listener); }
    bool isInterstitialReady() const override { return _state == State::Ready; }
    void loadInterstitial() override;
    void showInterstitial() override;

    // Empty restores the default (every load fails).
    void setLoadResponder(LoadResponder responder) { _responder = std::move(responder); }
    void setAutoDismiss(bool autoDismiss) { _autoDismiss = autoDismiss; }
    bool isShowing() const { return _state == State::Showing; }
    // The user closes the shown advert, or follows it out of the game (its dismissal comes with dismiss()).
    void dismiss();
    void leaveApplication();

  private:
    enum class State { Idle, Loading, Ready, Showing };

    void emitLater(AdvertEventKind kind, std::string error = {});

    std::string _unitId;
    Listener _listener;
    LoadResponder _responder;
    bool _autoDismiss = true;
    State _state = State::Idle;
    DeferredCalls _calls;
};

}  // namespace rt
