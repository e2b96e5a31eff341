#pragma once

#include <map>
#include <string>

namespace bm {

// Friends' best scores: the stage number as decimal text ("12") -> friend uid -> score.
using FriendScores = std::map<std::string, std::map<std::string, int>>;

}  // namespace bm
