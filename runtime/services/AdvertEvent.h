#pragma once

#include <string>

namespace rt {

enum class AdvertEventKind {
    Loaded,
    FailedToLoad,
    Shown,
    FailedToShow,
    LeftApplication,  // the user followed the advert out of the game; Dismissed follows on return
    Dismissed,
};

struct AdvertEvent {
    AdvertEventKind kind = AdvertEventKind::FailedToLoad;
    std::string error;  // set for the two failures
};

}  // namespace rt
