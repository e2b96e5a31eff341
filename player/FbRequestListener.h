#pragma once

namespace bm {

// Told when a fetched request list is longer than the one it replaces.
class FbRequestListener {
  public:
    virtual ~FbRequestListener() = default;
    virtual void gotUnreadFbRequestListener() = 0;
};

}  // namespace bm
