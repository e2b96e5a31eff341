#pragma once

#include <functional>

namespace bm {

// What the platform layer asks of the director: the director registers these once it exists. Until then
// the back key finds nobody to handle it (so the application exits) and the others do nothing.
struct DirectorCalls {
    std::function<bool()> handleBackButton;  // false: nothing handled it
    std::function<void()> handleMenuButton;
    std::function<void()> cancelLoginFacebook;
    std::function<void()> handleInternetError;
};

}  // namespace bm
