#pragma once

#include <functional>
#include <variant>

#include "player/FacebookUIResult.h"
#include "player/ResultCode.h"

namespace bm {

// Receiver of "onPurchaseGoldFeedback": gold above 0 with Success, or 0 with the failure code.
using PurchaseGoldCallback = std::function<void(int gold, ResultCode code)>;

// Receiver of "onFacebookUICallback".
using FacebookUICallback = std::function<void(const FacebookUIResult& result)>;

// Any other host callback; the platform accepts such names and never calls them.
using HostCallback = std::function<void()>;

// What addCallback takes.
using PlatformCallback = std::variant<PurchaseGoldCallback, FacebookUICallback, HostCallback>;

}  // namespace bm
