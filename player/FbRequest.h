#pragma once

#include <string>

namespace bm {

// A pending Facebook request as the game web service lists it.
struct FbRequest {
    int rt = 0;       // 1 an energy gift, 2 an ask for energy; other kinds are kept and ignored
    std::string uid;  // the sender's Facebook uid

    bool operator==(const FbRequest&) const = default;
};

}  // namespace bm
