#pragma once

namespace rt {

// Maps the time ratio of a tween (0 to 1) to its progress ratio; 0 gives 0 and 1 gives 1 (to rounding; a
// tween still lands exactly on its end values).
using Transition = double (*)(double ratio);

// The easing curves, one definition each. The game's wording maps onto them like this, everywhere:
//   "linear", "linearly"                                        -> linear
//   "ease-in", "ease in", "easing in"                           -> easeIn
//   "ease-out", "ease out", "easing out"                        -> easeOut
//   "ease-in-out", "ease in-out", "easing in and out"           -> easeInOut
//   "ease-out bounce", "with a bounce", "bouncing (ease-out)"   -> easeOutBounce
// The rest exist for completeness of the standard set.
//
// Formulas: cubic in/out; back with overshoot 1.70158; elastic with period 0.3; the four-segment bounce
// (7.5625, 2.75). Every in-out and out-in curve joins the two halves at 0.5, each half scaled into place.
class Transitions {
  public:
    static double linear(double t);
    static double easeIn(double t);
    static double easeOut(double t);
    static double easeInOut(double t);
    static double easeOutIn(double t);
    static double easeInBack(double t);
    static double easeOutBack(double t);
    static double easeInOutBack(double t);
    static double easeInElastic(double t);
    static double easeOutElastic(double t);
    static double easeInOutElastic(double t);
    static double easeInBounce(double t);
    static double easeOutBounce(double t);
    static double easeInOutBounce(double t);
};

}  // namespace rt
