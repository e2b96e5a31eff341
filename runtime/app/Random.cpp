#include "runtime/app/Random.h"

#include "runtime/core/Log.h"

namespace rt {

namespace {

std::uint64_t entropySeed() {
    std::random_device device;
    return (std::uint64_t{device()} << 32) ^ device();
}

}  // namespace

Random& Random::shared() {
    static Random random;
    return random;
}

Random::Random() : _engine(entropySeed()) {}

double Random::next() {
    if (!_scripted.empty()) {
        double v = _scripted.front();
        _scripted.pop_front();
        return v;
    }
    // The top 53 bits as a fraction: exactly representable, so the result can never round up to 1
    // (std::generate_canonical may).
    return static_cast<double>(_engine() >> 11) * 0x1.0p-53;
}

void Random::seed(std::uint64_t seed) {
    _engine.seed(seed);
}

void Random::script(const std::vector<double>& values) {
    for (double v : values) {
        if (v >= 0.0 && v < 1.0) {
            _scripted.push_back(v);
        } else {
            log().warn("Random: scripted value {} is outside [0, 1); skipped", v);
        }
    }
}

}  // namespace rt
