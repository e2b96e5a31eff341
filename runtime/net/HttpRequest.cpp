/*
 * Names a method as text; anything but Post reads GET.
 */
#include "runtime/net/HttpRequest.h"

namespace rt {

const char* methodName(HttpMethod method) {
    return method == HttpMethod::Post ? "POST" : "GET";
}

}  // namespace rt
