/*
 * Sorts registered host callbacks by name into two typed receivers and passes platform results on
 * to them. Both set and deliver end in flush, so a registration and its result may come in either
 * order.
 */
#include "player/CallbackRegistry.h"

#include "runtime/core/Log.h"

namespace bm {

void CallbackRegistry::add(const std::string& name, PlatformCallback callback) {
    if (name == purchaseGoldFeedbackName) {
        // get_if gives null when the variant holds another signature; control then leaves the
        // chain and reaches the error below.
        if (auto* fn = std::get_if<PurchaseGoldCallback>(&callback)) {
            _purchaseGold.set(std::move(*fn));
            return;
        }
    } else if (name == facebookUICallbackName) {
        if (auto* fn = std::get_if<FacebookUICallback>(&callback)) {
            _facebookUI.set(std::move(*fn));
            return;
        }
    } else {
        return;
    }
    rt::log().error("platform callback \"{}\" registered with the wrong arguments; ignored", name);
}

void CallbackRegistry::purchaseGoldFeedback(int gold, ResultCode code, std::function<void()> onHandled) {
    _purchaseGold.deliver(gold, code, std::move(onHandled));
}

void CallbackRegistry::facebookUICallback(const FacebookUIResult& result) {
    _facebookUI.deliver(result);
}

}  // namespace bm
