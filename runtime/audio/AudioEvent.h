#pragma once

#include <string>

namespace rt {

// One entry of AudioEngine's history: what was played, and at which volume.
struct AudioEvent {
    enum class Kind {
        EffectStarted,       // sound: the effect's name
        MusicStarted,        // sound: the track's path
        MusicVolumeChanged,  // of the playing track
        MusicStopped,        // stopped by hand, or replaced by another track
        MusicEnded,          // reached its end; delivered on the main thread
    };

    Kind kind;
    std::string sound;
    float volume;

    bool operator==(const AudioEvent&) const = default;
};

}  // namespace rt
