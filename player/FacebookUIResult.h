#pragma once

#include <map>
#include <string>

namespace bm {

// The result of a Facebook request dialog; it failed or was cancelled exactly when it has the key
// "error_code".
using FacebookUIResult = std::map<std::string, std::string>;

}  // namespace bm
