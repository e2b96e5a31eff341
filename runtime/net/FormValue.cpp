/*
 * Turns finite doubles into their shortest decimal text that reads back exactly, such as 0.5 into
 * "0.5"; others become empty text.
 */
#include "runtime/net/FormValue.h"

#include "runtime/core/Log.h"

#include <array>
#include <charconv>
#include <cmath>

namespace rt {

std::string FormValue::realText(double number) {
    if (!std::isfinite(number)) {
        log().error("Form value is not a finite number; sending it empty");
        return {};
    }
    std::array<char, 32> buffer{};
    // The longest such text takes 24 characters, so 32 suffice; to_chars adds no terminator.
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number);
    if (ec != std::errc()) return {};
    return std::string(buffer.data(), end);
}

}  // namespace rt
