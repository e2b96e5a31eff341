#pragma once

#include <memory>
#include <string>

#include "runtime/display/DisplayObject.h"
#include "runtime/display/Image.h"
#include "runtime/display/Sprite.h"

namespace bm {

// A framed profile picture on the map: the player's frame or a friend's, centred on (0, 0), over the
// uid's picture at 0.7 of the frame's size.
class MapProfilePicture : public rt::Sprite {
  public:
    static constexpr double pictureShare = 0.7;

    MapProfilePicture(std::string uid, bool isPlayer);

    const std::string& uid() const { return _uid; }
    bool isPlayer() const { return _isPlayer; }
    // Null when the atlas lacks it (logged).
    const std::shared_ptr<rt::Image>& frame() const { return _frame; }
    const std::shared_ptr<rt::DisplayObject>& picture() const { return _picture; }

  private:
    std::string _uid;
    bool _isPlayer;
    std::shared_ptr<rt::Image> _frame;
    std::shared_ptr<rt::DisplayObject> _picture;
};

}  // namespace bm
