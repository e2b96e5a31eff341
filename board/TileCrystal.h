#pragma once

#include <memory>

#include "runtime/display/Image.h"
#include "runtime/display/Sprite.h"

namespace bm {

// The crystal over a cell: type 1 single, 2 single over a treasure box, 3 double. Its picture is centred.
class TileCrystal : public rt::Sprite {
  public:
    explicit TileCrystal(int type);

    int getCrystalType() const { return _crystalType; }
    void setCrystalType(int type);
    const std::shared_ptr<rt::Image>& crystalImage() const { return _crystalImage; }

  private:
    int _crystalType = 0;
    std::shared_ptr<rt::Image> _crystalImage;
};

}  // namespace bm
