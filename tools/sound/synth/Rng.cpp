/*
 * Hashes names into seeds and steps a 64-bit state through a bit mixer, relying on unsigned
 * wraparound; equal seeds replay equal sequences.
 */
#include "tools/sound/synth/Rng.h"

namespace sound {

std::uint64_t Rng::seedOf(std::string_view name, std::uint64_t salt) {
    std::uint64_t hash = 0xcbf29ce484222325ULL ^ salt;
    for (char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

std::uint64_t Rng::next() {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

double Rng::uniform() {
    // Keeps 53 bits, which a double holds exactly, so the largest result stays below 1.
    return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}

}  // namespace sound
