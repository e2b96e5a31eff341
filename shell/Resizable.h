#pragma once

namespace bm {

// Something that lays itself out again for the current screen size.
class Resizable {
  public:
    virtual ~Resizable() = default;
    virtual void updateSize() = 0;
};

}  // namespace bm
