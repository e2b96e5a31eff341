/*
 * Turns a tween's time ratio into eased progress with stateless functions. The in and out curves
 * hold the formulas, and the mixed ones pass two of them to one helper. Tween::apply calls the
 * chosen curve through a function pointer and scales each property's change by the result, so
 * values outside 0 to 1 overshoot.
 */
#include "runtime/anim/Transitions.h"

#include <cmath>
#include <numbers>

namespace rt {

namespace {

constexpr double backOvershoot = 1.70158;
constexpr double elasticPeriod = 0.3;

// First half runs `first` squeezed into [0, 0.5], second half runs `second` into [0.5, 1].
double combined(Transition first, Transition second, double t) {
    // At exactly 0.5 the second curve takes over at its own 0; easeInOut(0.25) is 0.5 *
    // easeIn(0.5) = 0.0625.
    return t < 0.5 ? 0.5 * first(t * 2.0) : 0.5 * second(t * 2.0 - 1.0) + 0.5;
}

}  // namespace

double Transitions::linear(double t) {
    return t;
}

double Transitions::easeIn(double t) {
    return t * t * t;
}

double Transitions::easeOut(double t) {
    double u = t - 1.0;
    return u * u * u + 1.0;
}

double Transitions::easeInOut(double t) {
    return combined(easeIn, easeOut, t);
}

double Transitions::easeOutIn(double t) {
    return combined(easeOut, easeIn, t);
}

double Transitions::easeInBack(double t) {
    // Negative until t passes about 0.63, so the value first backs away from its start: t = 0.5
    // gives about -0.088.
    return t * t * ((backOvershoot + 1.0) * t - backOvershoot);
}

double Transitions::easeOutBack(double t) {
    double u = t - 1.0;
    return u * u * ((backOvershoot + 1.0) * u + backOvershoot) + 1.0;
}

double Transitions::easeInOutBack(double t) {
    return combined(easeInBack, easeOutBack, t);
}

double Transitions::easeInElastic(double t) {
    if (t <= 0.0 || t >= 1.0) return t;
    double shift = elasticPeriod / 4.0;
    double u = t - 1.0;
    return -std::pow(2.0, 10.0 * u) * std::sin((u - shift) * 2.0 * std::numbers::pi / elasticPeriod);
}

double Transitions::easeOutElastic(double t) {
    // The formula alone would end near 1.0005 at t = 1.
    if (t <= 0.0 || t >= 1.0) return t;
    double shift = elasticPeriod / 4.0;
    return std::pow(2.0, -10.0 * t) * std::sin((t - shift) * 2.0 * std::numbers::pi / elasticPeriod) + 1.0;
}

double Transitions::easeInOutElastic(double t) {
    return combined(easeInElastic, easeOutElastic, t);
}

double Transitions::easeInBounce(double t) {
    return 1.0 - easeOutBounce(1.0 - t);
}

double Transitions::easeOutBounce(double t) {
    constexpr double s = 7.5625;
    constexpr double p = 2.75;
    // Since s equals p squared, neighbouring parabolas meet at height 1: at t = 1 / p, this one
    // gives 1 and the next 0.25 + 0.75.
    if (t < 1.0 / p) return s * t * t;
    if (t < 2.0 / p) {
        t -= 1.5 / p;
        return s * t * t + 0.75;
    }
    if (t < 2.5 / p) {
        t -= 2.25 / p;
        return s * t * t + 0.9375;
    }
    t -= 2.625 / p;
    return s * t * t + 0.984375;
}

double Transitions::easeInOutBounce(double t) {
    return combined(easeInBounce, easeOutBounce, t);
}

}  // namespace rt
