#pragma once

#include "runtime/app/Timer.h"

#include <any>
#include <memory>

namespace bm {

// A runtime timer that carries one value for whoever handles its events.
class DataTimer : public rt::Timer {
  public:
    DataTimer(double delayMs, int repeatCount) : rt::Timer(delayMs, repeatCount) {}

    static std::shared_ptr<DataTimer> create(double delayMs, int repeatCount = 0) {
        return std::make_shared<DataTimer>(delayMs, repeatCount);
    }

    std::any data;
};

}  // namespace bm
