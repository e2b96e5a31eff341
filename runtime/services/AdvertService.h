#pragma once

#include "runtime/services/AdvertEvent.h"

#include <functional>
#include <string>

namespace rt {

// Interstitial (full-screen) adverts. Events arrive later on the main thread, never from inside the call
// that caused them. One interstitial at a time: loaded, then shown once, then gone.
class AdvertService {
  public:
    using Listener = std::function<void(const AdvertEvent&)>;

    virtual ~AdvertService() = default;

    virtual void setInterstitialUnit(std::string unitId) = 0;
    virtual void setListener(Listener listener) = 0;

    virtual bool isInterstitialReady() const = 0;
    // Loaded or FailedToLoad follows; a load already under way is not started twice.
    virtual void loadInterstitial() = 0;
    // Shown (then Dismissed when the user closes it) or FailedToShow follows.
    virtual void showInterstitial() = 0;
};

}  // namespace rt
