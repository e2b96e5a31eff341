#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/AnimationWithSound.h"

namespace bm {

class BombEffect;

// The beams of the line bombs: copies of one clip, each with one end on the start cell.
class LineBombArt {
  public:
    LineBombArt() = delete;

    enum class Heading { Left, Right, Up, Down };
    static constexpr int coreFrame = 1;
    static constexpr int targetFrame = 4;
    static constexpr int doneFrame = 8;
    static constexpr double scale = 2;

    static constexpr int reach = 8;

    // Adds one copy per heading to `effect`, in that order, not yet started.
    static std::vector<std::shared_ptr<AnimationWithSound>> addBeams(BombEffect& effect,
                                                                     const std::string& atlas,
                                                                     const std::string& prefix,
                                                                     const std::vector<Heading>& headings);
    // Registers the hits of frames 1 and 4 (distances 1 to 8) on the driving copy.
    static void registerHits(AnimationWithSound& clip, const std::weak_ptr<BombEffect>& effect,
                             std::function<void(BombEffect&)> core,
                             std::function<void(BombEffect&, int)> target);
    // Starts them with auto-removal, once the driving copy has its actions and end listener.
    static void start(const std::vector<std::shared_ptr<AnimationWithSound>>& clips);
};

}  // namespace bm
