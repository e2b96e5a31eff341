#pragma once

#include "player/FacebookUIResult.h"

namespace bm {

// Receives the result of one Facebook request dialog; the director holds it, not the player.
class FacebookUIListener {
  public:
    virtual ~FacebookUIListener() = default;
    // The dialog failed or was cancelled exactly when the result has the key "error_code".
    virtual void facebookUICallback(const FacebookUIResult& result) = 0;
};

}  // namespace bm
