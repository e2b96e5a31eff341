/*
 * Draws single frames of the game's effects onto a cairo context, working each picture out from
 * the Frame passed in. Most painters turn its progress t into overlapping phases with window,
 * pulse and the easing functions, and use those for size, position and alpha; the looping ones use
 * f.loop() instead. Bursts, flying debris, beams and scaled fires go through the shared helpers
 * blast, shards, beam and fireStill. Nothing is kept between calls: scatter comes from rnd with
 * fixed arguments, so a particle finds its own path again in the next frame. Later drawing covers
 * earlier drawing, so the order of calls is the layering.
 */
#include "tools/art/Painters.h"
#include "tools/art/PieceArt.h"

#include <cmath>

namespace art::paint {

using namespace draw;

namespace {

// A magic blast: a flash, a fireball that swells and cools, a shock ring and flying sparks.
struct Blast {
    // core colours the central glow. Puffs turn from hot to cool between t = 0.15 and 0.8, ring
    // and sparks use a lightened hot, and halo and smoke use cool.
    Rgb core, hot, cool;
    // The soft parts go somewhat past this: the halo ends at 1.1 times the radius and the smoke
    // reaches 1.2 times, so a radius of 95 needs about 114 pixels around the centre.
    double radius;  // full size reached
    // Half this number, rounded down, of glitter points is drawn as well.
    int sparks;
    // Must be the same in each frame of one effect, or the puffs and sparks would jump about.
    uint32_t seed;
};

// Expects t from 0 to 1. Growth ends at 0.45, exactly where the fade begins, so the ball is at
// full size and full strength for a moment. The layers go from back to front: halo, puffs, core,
// ring, sparks, smoke, glitter, flash.
void blast(cairo_t* cr, double cx, double cy, double t, const Blast& b) {
    const double grow = easeOut(window(t, 0, 0.45));
    const double fade = 1 - window(t, 0.45, 1);
    const double flash = pulse(t, 0, 0.08, 0.3);
    glow(cr, cx, cy, b.radius * (0.5 + 0.6 * grow), b.cool, 0.55 * fade);
    // Fireball made of overlapping puffs that drift outwards.
    for (int i = 0; i < 9; ++i) {
        // The jitter stays under 0.5 radians while the puffs are about 0.7 apart, so they look
        // uneven but keep their order round the circle. The last argument of rnd, where given,
        // separates the random values of one puff.
        double a = 2 * pi * i / 9 + rnd(b.seed, i) * 0.5;
        double d = b.radius * 0.35 * grow * (0.6 + 0.5 * rnd(b.seed, i, 1));
        // As fade runs out the puff shrinks to 60 percent of its size, so it seems to burn away
        // and not just turn transparent.
        double r = b.radius * (0.22 + 0.25 * grow) * (0.8 + 0.3 * rnd(b.seed, i, 2)) * (0.6 + 0.4 * fade);
        Rgb c = mix(b.hot, b.cool, window(t, 0.15, 0.8));
        glow(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, r, c, 0.8 * fade);
    }
    // fade scales both radius and alpha here, so the white-hot centre closes in faster than the
    // puffs around it.
    glow(cr, cx, cy, b.radius * (0.3 + 0.3 * grow) * fade, b.core, fade);
    // Shock ring.
    const double ringT = window(t, 0.05, 0.7);
    // Before t = 0.05 ringT is still 0, and without this test a ring at alpha 0.8 would stand
    // still at a fifth of the radius.
    if (ringT > 0 && ringT < 1) {
        circle(cr, cx, cy, b.radius * (0.2 + 0.85 * easeOut(ringT)));
        source(cr, lighter(b.hot, 0.5), 0.8 * (1 - ringT));
        cairo_set_line_width(cr, b.radius * 0.08 * (1 - ringT) + 1);
        cairo_stroke(cr);
    }
    // Sparks fly out on straight paths and burn out.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < b.sparks; ++i) {
        // Streams 3 to 5 belong to the sparks, apart from 0 to 2 of the puffs, so that sparks do
        // not line up with puffs of the same index.
        double a = 2 * pi * rnd(b.seed, i, 3);
        double speed = 0.6 + 0.5 * rnd(b.seed, i, 4);
        // d1 is the leading end of the streak. It starts at 0.2 of the radius, just outside d0, so
        // the streak has some length even at t = 0.
        double d0 = b.radius * 0.15, d1 = b.radius * (0.2 + 0.85 * speed * easeOut(t));
        // Each spark begins to burn out at its own moment between 0.3 and 0.8, but they are all
        // gone at t = 1.
        double life = 1 - window(t, 0.3 + 0.5 * rnd(b.seed, i, 5), 1);
        if (life <= 0) continue;
        // The streak is 0.18 of the radius long once it has room. Early on d0 cuts it short so
        // that it does not reach back through the centre.
        double tail = std::max(d0, d1 - b.radius * 0.18);
        cairo_new_path(cr);
        cairo_move_to(cr, cx + std::cos(a) * tail, cy + std::sin(a) * tail);
        cairo_line_to(cr, cx + std::cos(a) * d1, cy + std::sin(a) * d1);
        source(cr, lighter(b.hot, 0.6), life);
        cairo_set_line_width(cr, b.radius * 0.035 + 1);
        cairo_stroke(cr);
    }
    // Magic smoke rolls outwards as the fire cools.
    const double smoke = window(t, 0.35, 1);
    // At smoke = 0 the puffs would have their greatest alpha, so they must be skipped until the
    // smoke phase has begun.
    if (smoke > 0 && smoke < 1)
        for (int i = 0; i < 7; ++i) {
            // Adding the random part before dividing gives each puff its own seventh of the
            // circle, which leaves no large gaps.
            double a = 2 * pi * (i + rnd(b.seed, i, 8)) / 7;
            double d = b.radius * (0.35 + 0.45 * easeOut(smoke));
            glow(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, b.radius * (0.2 + 0.2 * smoke),
                 mix(b.cool, hex(0x8A7AA0), 0.5), 0.35 * (1 - smoke));
        }
    // Glitter thrown out with the blast twinkles as it drifts.
    for (int i = 0; i < b.sparks / 2; ++i) {
        double a = 2 * pi * rnd(b.seed, i, 11);
        double d = b.radius * (0.3 + 0.7 * easeOut(t) * (0.4 + 0.6 * rnd(b.seed, i, 12)));
        // tw swings between 0 and 1 about six times over the effect; the offset of 1.7 per point
        // keeps neighbours from twinkling together.
        double tw = 0.5 + 0.5 * std::sin(t * 40 + i * 1.7);
        sparkle(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, b.radius * 0.07 * tw + 1, {1, 1, 1},
                (1 - window(t, 0.6, 1)) * window(t, 0.1, 0.25));
    }
    // Drawn last so that the white flash covers the whole fireball. It peaks at t = 0.08 and is
    // gone by 0.3.
    if (flash > 0) glow(cr, cx, cy, b.radius * 0.7, {1, 1, 1}, flash);
}

// Shards of a broken cover fly apart and tumble.
void shards(cairo_t* cr, double cx, double cy, double t, double reach, int count, Rgb light, Rgb dark,
            uint32_t seed, double size) {
    // Outward speed is highest at the start and drops off, while the fall added to y below grows
    // with the square of t, so pieces burst out first and sink later.
    const double k = easeOut(t);
    const double fade = 1 - window(t, 0.55, 1);
    for (int i = 0; i < count; ++i) {
        // One shard per equal sector with a random place inside it, so the debris spreads to all
        // sides even with only four pieces.
        double a = 2 * pi * (i + rnd(seed, i)) / count;
        // Pieces start spread over the broken cover and fly outwards from where they were.
        double d = reach * (0.18 + 0.3 * rnd(seed, i, 4)) + reach * 0.7 * k * (0.55 + 0.45 * rnd(seed, i, 1));
        // Cairo's y grows downwards, so the last term is the fall: with reach 44 a shard ends
        // about 15 pixels lower than its straight path would take it.
        double x = cx + std::cos(a) * d, y = cy + std::sin(a) * d + 0.35 * reach * t * t;
        double s = size * (0.6 + 0.6 * rnd(seed, i, 2)) * (1 - 0.4 * t);
        // Without the save and restore the moves and turns of the shards would add up from one to
        // the next.
        cairo_save(cr);
        cairo_translate(cr, x, y);
        // The random factor runs from -0.5 to 0.5, so a shard turns by up to 3 radians either way
        // over the effect.
        cairo_rotate(cr, a + t * 6 * (rnd(seed, i, 3) - 0.5));
        polygon(cr, {{-s, -s * 0.5}, {s * 0.8, -s * 0.7}, {s * 0.6, s * 0.6}, {-s * 0.5, s * 0.8}});
        // The gradient is set in the shard's own turned coordinates and so tumbles with it. The
        // fill keeps the path, which the stroke below uses for the outline.
        fillVertical(cr, -s, light, s, dark, fade);
        source(cr, darker(dark, 0.5), fade);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

// A beam with a bright core reaching from the right end of the frame to x = head.
void beam(cairo_t* cr, double w, double cy, double thickness, double head, double alpha, Rgb colour,
          double phase) {
    // Callers let alpha run down to 0 at the end of their effect; there is nothing to draw then.
    if (alpha <= 0) return;
    // The gradient runs across the beam and is transparent at both edges, so the rectangle filled
    // with it shows no hard border.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - thickness / 2, 0, cy + thickness / 2);
    stop(p, 0, colour, 0);
    stop(p, 0.3, colour, 0.6 * alpha);
    stop(p, 0.5, {1, 1, 1}, alpha);
    stop(p, 0.7, colour, 0.6 * alpha);
    stop(p, 1, colour, 0);
    cairo_rectangle(cr, head, cy - thickness / 2, w - head, thickness);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Ripples travel along the beam.
    for (int i = 0; i < 10; ++i) {
        // fmod wraps the ripples round within the beam's length. The length is held at 1 or more
        // because fmod by zero gives NaN, and because threeRowsLine starts its side beams with a
        // head beyond w.
        double x = head + std::fmod(i * 53.0 + phase * 160, std::max(w - head, 1.0));
        ellipse(cr, x, cy, 14, thickness * 0.22);
        source(cr, {1, 1, 1}, 0.5 * alpha);
        cairo_fill(cr);
    }
    // Sparkles ride the beam and fall behind it.
    for (int i = 0; i < 12; ++i) {
        // The phase is part of the hash here, so the sparkles take new places as it advances and
        // flicker, unlike the steady paths of the sparks in blast.
        double x = head + (w - head) * rnd(uint32_t(phase * 1000), i);
        double y = cy + (rnd(uint32_t(phase * 1000), i, 1) - 0.5) * thickness * 0.8;
        sparkle(cr, x, y, thickness * 0.12 + 2, {1, 1, 1}, alpha * 0.9);
    }
    // The head is a bright spear point.
    glow(cr, head + 10, cy, thickness * 0.9, colour, alpha);
    // A smaller white glow over the coloured one gives the head a hot centre with a tinted rim.
    glow(cr, head + 6, cy, thickness * 0.45, {1, 1, 1}, alpha);
}

// Gold and pink have the same values as pal::gold and pal::pink; the moss is a brighter one than
// pal::moss.
const Rgb magicGold = hex(0xFFC819);
const Rgb magicPink = hex(0xF28B99);
const Rgb magicMoss = hex(0x9CFF6A);

}  // namespace

// Expects a frame as wide as the stretch the beam must cover: the head reaches x = 0 at t = 0.3.
void rowLine(cairo_t* cr, const Frame& f) {
    // Anchored at the right end; the beam shoots left over the first frames, holds, then thins out.
    const double t = f.t();
    const double head = f.width - 10 - (f.width - 10) * easeOut(window(t, 0, 0.3));
    // The thickness rises from 0.45 to 0.8 of the frame height at t = 0.3, when the head arrives,
    // then sinks; the last factor thins it further from 0.7 on, down to about 0.14.
    const double thick = f.height * (0.45 + 0.35 * pulse(t, 0, 0.3, 1)) * (1 - window(t, 0.7, 1) * 0.7);
    beam(cr, f.width, f.cy(), thick, head, 1 - window(t, 0.75, 1), magicGold, t);
    // Covers the blunt right end of the beam with a bright source, which goes out before the beam
    // does.
    glow(cr, f.width - 16, f.cy(), f.height * 0.6, {1, 1, 1}, 1 - window(t, 0.4, 0.9));
}

void threeRowsLine(cairo_t* cr, const Frame& f) {
    const double t = f.t();
    const double head = f.width - 10 - (f.width - 10) * easeOut(window(t, 0, 0.45));
    const double a = 1 - window(t, 0.75, 1);
    // The wide pink beam goes first at about half strength, as a haze behind the gold ones.
    beam(cr, f.width, f.cy(), f.height * 0.95, head, 0.55 * a, magicPink, t);
    // The faster phase keeps the ripples and sparkles of this beam from moving in step with those
    // of the pink one under it.
    beam(cr, f.width, f.cy(), f.height * 0.45, head, a, magicGold, t * 1.3);
    // Two thin beams run along the outer rows, their heads 20 pixels behind the main one, so the
    // front has the shape of an arrow.
    for (double dy : {-0.32, 0.32})
        beam(cr, f.width, f.cy() + dy * f.height, f.height * 0.18, head + 20, a, magicGold, t);
}

void threeRowsCenter(cairo_t* cr, const Frame& f) {
    // The braces fill Blast in the order of its fields: core, hot, cool, radius, sparks, seed.
    // Reordering the struct would silently swap values here and in the other callers.
    blast(cr, f.cx(), f.cy(), f.t(), {{1, 1, 0.85}, magicGold, magicPink, 95, 18, 31});
}

void nineTiles(cairo_t* cr, const Frame& f) {
    blast(cr, f.cx(), f.cy(), f.t(), {{1, 1, 0.9}, hex(0xFFB02E), hex(0xE0407A), 92, 16, 17});
}

void twentyFiveTiles(cairo_t* cr, const Frame& f) {
    const double t = f.t();
    blast(cr, f.cx(), f.cy(), t, {{1, 1, 0.9}, hex(0xFF9A2E), hex(0xB02EE0), 116, 26, 23});
    // A second ring for the outer cells.
    const double k = window(t, 0.35, 0.9);
    if (k > 0 && k < 1) {
        // Grows from 50 to 116 pixels, the radius of the blast above, so the ring ends at its
        // edge.
        circle(cr, f.cx(), f.cy(), 50 + 66 * easeOut(k));
        source(cr, hex(0xFFE9A0), 0.9 * (1 - k));
        cairo_set_line_width(cr, 10 * (1 - k) + 1);
        cairo_stroke(cr);
    }
}

// Eight clouds drift from 20 to 65 pixels out while shrinking to half size. They stay opaque until
// t = 0.4 so that the puff is seen before it dissolves.
void flyingPuff(cairo_t* cr, const Frame& f) {
    const double t = f.t(), cx = f.cx(), cy = f.cy();
    for (int i = 0; i < 8; ++i) {
        double a = 2 * pi * i / 8 + 0.3;
        double d = 20 + 45 * easeOut(t);
        piece::cloud(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, 46 * (1 - 0.5 * t),
                     1 - window(t, 0.4, 1));
    }
    glow(cr, cx, cy, 60 * (1 - t) + 10, {1, 1, 1}, 1 - t);
}

void colourOrb(cairo_t* cr, const Frame& f) {
    // Looping: a dark orb with rainbow sparks circling it.
    const double p = f.loop(), cx = f.cx(), cy = f.cy();
    // Sines of the loop position must go through whole cycles, here and for the sparkle below, or
    // the picture would jump when the loop starts again.
    glow(cr, cx, cy, 78, hex(0xE8C8FF), 0.55 + 0.15 * std::sin(2 * pi * p));
    circle(cr, cx, cy, 40);
    fillRadial(cr, cx - 12, cy - 14, 56, hex(0x7A48B8), hex(0x14041F));
    // fillRadial leaves the orb's outline as the current path; it has to be dropped or it would be
    // filled again with the first spark.
    cairo_new_path(cr);
    for (int c = 1; c <= 8; ++c) {
        // The eight colours are spaced evenly and go round exactly once as p runs from 0 to 1.
        double a = 2 * pi * (c / 8.0 + p);
        double x = cx + std::cos(a) * 52, y = cy + std::sin(a) * 52 * 0.9;
        glow(cr, x, y, 14, jewelColour(c), 0.9);
        circle(cr, x, y, 4);
        source(cr, lighter(jewelColour(c), 0.6));
        cairo_fill(cr);
    }
    sparkle(cr, cx - 14, cy - 15, 16, {1, 1, 1}, 0.8 + 0.2 * std::sin(2 * pi * p * 2));
}

void colourLine(cairo_t* cr, const Frame& f) {
    // A seamless strip: everything repeats with the frame's width.
    const double w = f.width, h = f.height, p = f.loop(), cy = h / 2;
    cairo_pattern_t* band = cairo_pattern_create_linear(0, 0, 0, h);
    stop(band, 0, hex(0xC88CFF), 0);
    stop(band, 0.35, hex(0xC88CFF), 0.55);
    stop(band, 0.5, {1, 1, 1}, 1);
    stop(band, 0.65, hex(0xC88CFF), 0.55);
    stop(band, 1, hex(0xC88CFF), 0);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, band);
    cairo_fill(cr);
    cairo_pattern_destroy(band);
    cairo_new_path(cr);
    for (int k = 0; k < 2; ++k) {
        for (int i = 0; i <= 32; ++i) {
            double x = w * i / 32;
            // Two whole waves fit in the width, so the strand has the same height at x = 0 and x =
            // w and tiles join. Over one loop p moves it by one wavelength, half the width, and k
            // sets the second strand half a wave off so that the two cross.
            double y = cy + std::sin(2 * pi * (2 * x / w - p + k * 0.5)) * h * 0.28;
            if (i == 0)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
        }
        // The stroke that follows empties the path, so the second strand starts afresh in its own
        // colour.
        source(cr, k ? hex(0xFFE6FA) : hex(0xE0FFFF), 0.9);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
}

void colourNode(cairo_t* cr, const Frame& f) {
    const double t = f.t();
    // The glow widens from 10 to 70 pixels as it fades, while the sparkle is largest at t = 0.3
    // and back to nothing at the end.
    glow(cr, f.cx(), f.cy(), 60 * easeOut(t) + 10, hex(0xE8C8FF), 1 - t);
    sparkle(cr, f.cx(), f.cy(), 50 * pulse(t, 0, 0.3, 1), {1, 1, 1}, 1);
}

void colourBlast(cairo_t* cr, const Frame& f) {
    // Energy gathers on the victim for a moment and bursts with its sound (frame 4); the blast burns on
    // until the beam lets go at frame 14.
    const double burstAt = 3.0 / f.count;
    const double t = f.t(), cx = f.cx(), cy = f.cy();
    if (t < burstAt) {
        // Own progress of the gathering phase, from 0 up to 1 at the burst.
        const double k = t / burstAt;
        glow(cr, cx, cy, 20 + 36 * easeIn(k), hex(0xE8C8FF), 0.5 + 0.5 * k);
        for (int i = 0; i < 10; ++i) {
            double a = 2 * pi * i / 10 + k * 3;
            // The remainder rises from 0 to 1 and starts over, so each sparkle falls in from 70
            // pixels to the centre and begins again, about twice during the phase. The random
            // offset keeps them from arriving together.
            double d = 70 * (1 - std::fmod(k * 2 + rnd(i, 5), 1.0));
            sparkle(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, 4 + 4 * k,
                    lighter(jewelColour(1 + i % 8), 0.4), 0.9);
        }
        // The ring throbs three times between 4 and 24 pixels, so its radius stays positive.
        circle(cr, cx, cy, 14 + 10 * std::sin(k * pi * 6));
        source(cr, {1, 1, 1}, 0.5 + 0.4 * k);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        return;
    }
    // The remaining time is stretched to the full 0 to 1 that blast expects, so the fireball
    // starts from its first moment at the burst. This needs more than 3 frames, or burstAt reaches
    // 1 and the divisor is no longer positive.
    blast(cr, cx, cy, (t - burstAt) / (1 - burstAt), {{1, 1, 1}, hex(0xE28CFF), hex(0x5A8CFF), 76, 14, 41});
}

void recolourNode(cairo_t* cr, const Frame& f) {
    // Drawn white: the code tints it in the target colour. A paint blob that wobbles, then splats.
    const double t = f.t(), cx = f.cx(), cy = f.cy();
    const double splat = window(t, 0.85, 1);  // the victim changes at frame 18
    // The breathing dies down as splat rises, so it does not disturb the burst outline.
    const double r = 20 + 4 * std::sin(t * 2 * pi * 3) * (1 - splat);
    cairo_new_path(cr);
    for (int i = 0; i <= 24; ++i) {
        double a = 2 * pi * i / 24;
        // i % 24 gives the last point the same random value as the first, so the outline closes
        // without a notch. The splat term runs from -0.12 to 0.48 of r, so most points are thrown
        // outwards.
        double rr = r * (1 + 0.12 * std::sin(a * 3 + t * 9) + splat * 0.6 * (rnd(i % 24, 8) - 0.2));
        double x = cx + std::cos(a) * rr, y = cy + std::sin(a) * rr;
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    // The blob keeps a fifth of its alpha at the very end, while the highlight and the drops fade
    // out completely.
    fillRadial(cr, cx - 6, cy - 6, r * 1.4, {1, 1, 1}, hex(0xD8D8D8), 1 - splat * 0.8);
    cairo_new_path(cr);
    circle(cr, cx - 7, cy - 8, 5);
    source(cr, {1, 1, 1}, 1 - splat);
    cairo_fill(cr);
    // The test on splat keeps the drops away until the blob bursts; before that they would sit
    // round it at full alpha.
    for (int i = 0; i < 6 && splat > 0; ++i) {
        double a = 2 * pi * i / 6 + 0.4, d = 24 + 20 * easeOut(splat);
        circle(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, 5 * (1 - splat) + 1);
        source(cr, hex(0xF0F0F0), 1 - splat);
        cairo_fill(cr);
    }
}

void recolourCore(cairo_t* cr, const Frame& f) {
    const double t = f.t(), cx = f.cx(), cy = f.cy();
    // Paint of every colour bursts from the bomb.
    glow(cr, cx, cy, 70 * easeOut(t) + 8, {1, 1, 1}, 1 - t);
    for (int c = 1; c <= 8; ++c) {
        // Adding t turns the ring of blobs by one radian as it spreads.
        double a = 2 * pi * c / 8 + t;
        double d = 10 + 60 * easeOut(t);
        // Blobs keep their full 16 pixels until t = 0.5 and then shrink to 2, so the colours can
        // be read before they go.
        double r = 14 * (1 - window(t, 0.5, 1)) + 2;
        circle(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, r);
        source(cr, lighter(jewelColour(c), 0.2), 1 - window(t, 0.6, 1));
        cairo_fill(cr);
    }
}

void breakLock(cairo_t* cr, const Frame& f) {
    const double t = f.t();
    glow(cr, f.cx(), f.cy(), 40 * (1 - t) + 6, hex(0xFFF0B0), 1 - t);
    // Many pale shards fly wide and four golden ones stay closer in. Separate seeds keep the two
    // sets from following the same paths.
    shards(cr, f.cx(), f.cy(), t, 44, 10, hex(0xE6EBF8), hex(0x6A7090), 71, 6);
    shards(cr, f.cx(), f.cy(), t, 30, 4, hex(0xFFE27A), hex(0xC27A0A), 72, 7);
}

void breakRock(cairo_t* cr, const Frame& f) {
    const double t = f.t();
    glow(cr, f.cx(), f.cy(), 36, hex(0xFFE9C0), 0.6 * (1 - t));
    shards(cr, f.cx(), f.cy(), t, 44, 12, hex(0xB8A89A), hex(0x4E3E36), 81, 8);
    for (int i = 0; i < 6; ++i) {
        double a = 2 * pi * i / 6, d = 10 + 30 * easeOut(t);
        // The dust widens as it thins and sinks by up to 10 pixels, more slowly than the shards
        // fall.
        glow(cr, f.cx() + std::cos(a) * d, f.cy() + std::sin(a) * d + 10 * t, 12 + 10 * t, hex(0xC8B8A8),
             0.5 * (1 - t));
    }
}

void breakMagitek(cairo_t* cr, const Frame& f) {
    const double t = f.t();
    glow(cr, f.cx(), f.cy(), 46 * easeOut(t) + 4, hex(0x7FFFF0), 1 - t);
    shards(cr, f.cx(), f.cy(), t, 46, 12, hex(0xC6CFE6), hex(0x353D57), 91, 7);
    // The number 900 + i + index * 5 is different for each bolt and frame: frame 0 uses 900 to
    // 903, frame 1 uses 905 to 908. A step below 4 would repeat some from one frame to the next.
    for (int i = 0; i < 4; ++i)
        piece::lightningBolt(cr, f.cx(), f.cy(), f.cx() + std::cos(i * 1.7) * 44,
                             f.cy() + std::sin(i * 1.7) * 44, 1.6, 900 + i + f.index * 5, hex(0x7FFFF0),
                             (1 - t) * 0.9);
}

void breakCrystal(cairo_t* cr, const Frame& f) {
    const double t = f.t();
    shards(cr, f.cx(), f.cy(), t, 46, 14, hex(0xFFFFFF), hex(0x7FD0F0), 101, 7);
    // The sparkles light up one after another at fixed places: the first peaks at t = 0.2, the
    // last at 0.6.
    for (int i = 0; i < 5; ++i)
        sparkle(cr, f.cx() - 30 + 60 * rnd(i, 1), f.cy() - 30 + 60 * rnd(i, 2),
                9 * pulse(t, 0.1 * i, 0.2 + 0.1 * i, 0.7 + 0.05 * i), {1, 1, 1}, 1);
}

void breakCoal(cairo_t* cr, const Frame& f) {
    const double t = f.t();
    // A short ember flash, over at t = 0.6, seen through the dark shards and smoke drawn after it.
    glow(cr, f.cx(), f.cy(), 50, hex(0xFF9A40), 0.5 * pulse(t, 0, 0.15, 0.6));
    shards(cr, f.cx(), f.cy(), t, 70, 12, hex(0x5A5566), hex(0x0E0C12), 111, 10);
    for (int i = 0; i < 8; ++i) {
        double a = 2 * pi * rnd(i, 9), d = 20 + 50 * easeOut(t) * rnd(i, 10);
        glow(cr, f.cx() + std::cos(a) * d, f.cy() + std::sin(a) * d, 16 + 16 * t, hex(0x3A3440),
             0.6 * (1 - t));
    }
}

namespace {

// The still fire of a level, drawn centred in an effect frame, scaled about its base.
void fireStill(cairo_t* cr, const Frame& f, int level, double scaleX, double scaleY, double alpha) {
    // Callers rely on this: their flames start or end at height 0, and cairo_scale with a zero
    // factor would put the context into an error state that stops all later drawing.
    if (alpha <= 0 || scaleY <= 0) return;
    // The base is 44 pixels below the centre. In the 116 pixel canvas used below it is at 58 + 44
    // = 102, the same value that the second translate takes off.
    const double base = f.cy() + 58 - 14;
    cairo_save(cr);
    // Cairo applies these to the drawing in reverse: the flame's base moves to the origin, is
    // scaled there, then goes to its place. So the flame grows upwards from a fixed foot.
    cairo_translate(cr, f.cx(), base);
    cairo_scale(cr, scaleX, scaleY);
    cairo_translate(cr, -58, -(58 + 58 - 14));
    // The fire is composed in a group and then faded as one picture. Fading its layers separately
    // would let them show through each other.
    cairo_push_group(cr);
    fire(cr, Frame{116, 116, 0, 1, level});
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

}  // namespace

void fireAppear(cairo_t* cr, const Frame& f) {
    // Level 1: a spark flares up into the red fire. Level 2: the red fire burns up into the blue one.
    const double t = f.t();
    const bool blue = f.variant == 2;
    const Rgb flare = blue ? hex(0x7AB8FF) : hex(0xFFB040);
    // The back easing overshoots 1 before it settles, so the flame leaps up a little too high and
    // drops back.
    const double grow = easeOutBack(window(t, 0.05, 0.75));
    glow(cr, f.cx(), f.cy() + 10, 70, flare, 0.8 * pulse(t, 0, 0.25, 1));
    // Only for level 2: the old red fire stretches and fades behind the blue one. It is still
    // partly visible when the blue reaches full alpha at 0.5, so the fire never seems to go out.
    if (blue) fireStill(cr, f, 1, 1 + 0.15 * t, 1 + 0.3 * t, 1 - window(t, 0.2, 0.7));
    fireStill(cr, f, f.variant, 0.6 + 0.4 * grow, grow, window(t, blue ? 0.15 : 0, 0.5));
    for (int i = 0; i < 8; ++i) {
        // Sparks start 40 pixels below the centre and rise by 50 to 100 pixels, each in its own
        // column.
        double x = f.cx() - 40 + 80 * rnd(i, 1), y = f.cy() + 40 - easeOut(t) * (50 + 50 * rnd(i, 2));
        circle(cr, x, y, 3 * (1 - t) + 0.8);
        source(cr, lighter(flare, 0.5), 1 - t);
        cairo_fill(cr);
    }
}

void fireDisappear(cairo_t* cr, const Frame& f) {
    // Level 1: the red fire sinks and steams away. Level 2: the blue fire cools back to red.
    const double t = f.t();
    const bool blue = f.variant == 2;
    const double sink = easeIn(window(t, 0, 0.8));
    if (blue) {
        fireStill(cr, f, 2, 1 - 0.2 * sink, 1 - 0.6 * sink, 1 - window(t, 0.1, 0.7));
        // Red grows from nothing at t = 0.3 to full height at 0.9, while blue fades out by 0.7;
        // the last frames show the plain red fire at its normal size.
        fireStill(cr, f, 1, 1, window(t, 0.3, 0.9), window(t, 0.3, 0.8));
    } else {
        // The height reaches 0 at t = 0.8, when alpha is still 0.4, so it is the sinking that ends
        // the flame and not the fade.
        fireStill(cr, f, 1, 1 - 0.3 * sink, 1 - sink, 1 - window(t, 0.5, 1));
    }
    for (int i = 0; i < 5; ++i) {
        // Five steam puffs stand 15 pixels apart and rise by 42 to 70 pixels.
        double x = f.cx() - 30 + 15 * i, y = f.cy() + 20 - 70 * easeOut(t) * (0.6 + 0.4 * rnd(i, 4));
        glow(cr, x, y, 14 + 18 * t, hex(0xE8E8F0), 0.7 * pulse(t, 0, 0.35, 1));
    }
}

void fullBoard(cairo_t* cr, const Frame& f) {
    // The biggest blast: rings of every colour, a white flash, a star of rays.
    const double t = f.t(), cx = f.cx(), cy = f.cy();
    const double fade = 1 - window(t, 0.7, 1);
    // Drawn for a 544 px canvas and fitted to the catalogue's.
    cairo_translate(cr, cx, cy);
    // Scaling between the two moves keeps the centre in place. All sizes below are therefore in
    // units of the 544 pixel canvas.
    cairo_scale(cr, f.width / 544, f.height / 544);
    cairo_translate(cr, -cx, -cy);
    glow(cr, cx, cy, 280 * easeOut(window(t, 0, 0.5)) + 20, hex(0xFFE9FF), 0.8 * fade);
    for (int i = 0; i < 16; ++i) {
        double a = 2 * pi * i / 16 + t * 0.6;
        // Zero until t = 0.05, which is why the ray's gradient radius is held at 1 or more.
        double len = 270 * easeOut(window(t, 0.05, 0.5));
        cairo_new_path(cr);
        cairo_move_to(cr, cx, cy);
        // Half the ray's opening angle is 0.05 radians, so a full ray is about 27 pixels wide at
        // its tip.
        cairo_line_to(cr, cx + std::cos(a - 0.05) * len, cy + std::sin(a - 0.05) * len);
        cairo_line_to(cr, cx + std::cos(a + 0.05) * len, cy + std::sin(a + 0.05) * len);
        cairo_close_path(cr);
        // Each ray burns white at the core and fades towards its tip.
        cairo_pattern_t* ray = cairo_pattern_create_radial(cx, cy, 0, cx, cy, std::max(len, 1.0));
        stop(ray, 0, {1, 1, 1}, 0.95 * fade);
        stop(ray, 0.5, i % 2 ? hex(0xFFE9A0) : hex(0xF0B8FF), 0.7 * fade);
        stop(ray, 1, i % 2 ? hex(0xFFC819) : hex(0xC070FF), 0);
        cairo_set_source(cr, ray);
        cairo_fill(cr);
        cairo_pattern_destroy(ray);
    }
    for (int c = 1; c <= 8; ++c) {
        // The rings start one after another and overlap: the first runs from 0.05 to 0.51, the
        // eighth from 0.40 to 0.93.
        double k = window(t, 0.05 * c, 0.45 + 0.06 * c);
        if (k <= 0 || k >= 1) continue;
        // Each ring ends at 270 pixels, the full length of the rays.
        circle(cr, cx, cy, 30 + 240 * easeOut(k));
        source(cr, lighter(jewelColour(c), 0.3), 0.9 * (1 - k));
        cairo_set_line_width(cr, 18 * (1 - k) + 2);
        cairo_stroke(cr);
    }
    // The steady glow and the flash add up to 1.35 at t = 0.1; cairo limits alpha to 1, so the
    // white simply stays at full strength a little longer.
    glow(cr, cx, cy, 120 + 60 * easeOut(t), {1, 1, 1}, 0.35 * fade + pulse(t, 0, 0.1, 0.4));
    for (int i = 0; i < 30; ++i) {
        double a = 2 * pi * rnd(i, 70), d = 40 + 230 * easeOut(t) * (0.5 + 0.5 * rnd(i, 71));
        sparkle(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, 10 + 10 * rnd(i, 72), {1, 1, 1}, fade);
    }
}

void fullBoardBoom(cairo_t* cr, const Frame& f) {
    blast(cr, f.cx(), f.cy(), f.t(), {{1, 1, 1}, hex(0xFFD060), hex(0xFF5AA0), 60, 10, 57});
}

void earnStar(cairo_t* cr, const Frame& f) {
    // A burst of gold: rays turn and fade while sparkles drift out over about a second.
    const double t = f.t(), cx = f.cx(), cy = f.cy();
    const double fade = 1 - window(t, 0.6, 1);
    glow(cr, cx, cy, 70 * easeOut(window(t, 0, 0.3)), magicGold, 0.8 * fade);
    for (int i = 0; i < 10; ++i) {
        double a = 2 * pi * i / 10 + t * 1.2;
        // Every other ray has 70 percent of the length, about 52 pixels against 74.
        double len = 74 * easeOut(window(t, 0, 0.35)) * (i % 2 ? 0.7 : 1);
        cairo_new_path(cr);
        // The ray is a thin triangle with its foot on a circle of 10 pixels, so the rays do not
        // pile up in the centre.
        cairo_move_to(cr, cx + std::cos(a - 0.09) * 10, cy + std::sin(a - 0.09) * 10);
        cairo_line_to(cr, cx + std::cos(a) * len, cy + std::sin(a) * len);
        cairo_line_to(cr, cx + std::cos(a + 0.09) * 10, cy + std::sin(a + 0.09) * 10);
        cairo_close_path(cr);
        source(cr, hex(0xFFF4B0), 0.8 * fade);
        cairo_fill(cr);
    }
    for (int i = 0; i < 14; ++i) {
        double a = 2 * pi * rnd(i, 80), d = 16 + 58 * easeOut(t) * (0.5 + 0.5 * rnd(i, 81));
        double tw = 0.5 + 0.5 * std::sin(t * 30 + i);
        sparkle(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, (5 + 6 * rnd(i, 82)) * tw, {1, 1, 1}, fade);
    }
    // The star pops up within a tenth of the time and is back to size 0 at t = 0.5; from then on
    // the polygon has no area and fills nothing.
    polygon(cr, starPoints(cx, cy, 30 * pulse(t, 0, 0.1, 0.5), 13 * pulse(t, 0, 0.1, 0.5), 5, -pi / 2));
    source(cr, {1, 1, 1}, 0.9);
    cairo_fill(cr);
}

void reachNewLevel(cairo_t* cr, const Frame& f) {
    const double t = f.t();
    // The star below is drawn over the blast and outlasts its flash, shrinking away only at t =
    // 0.8 while it turns.
    blast(cr, f.cx(), f.cy(), t, {{1, 1, 0.9}, magicGold, magicMoss, 74, 18, 61});
    polygon(cr, starPoints(f.cx(), f.cy(), 40 * pulse(t, 0, 0.25, 0.8), 16 * pulse(t, 0, 0.25, 0.8), 5,
                           -pi / 2 + t));
    source(cr, hex(0xFFF4B0), 0.9);
    cairo_fill(cr);
}

void greatMoveParticles(cairo_t* cr, const Frame& f) {
    // Played at scale 4 behind the praise word: confetti and stars bursting sideways.
    const double t = f.t(), cx = f.cx(), cy = f.cy();
    const double fade = 1 - window(t, 0.55, 1);
    for (int i = 0; i < 26; ++i) {
        double a = 2 * pi * rnd(i, 90);
        double d = easeOut(t) * (30 + 80 * rnd(i, 91));
        // The height is halved and the width slightly stretched, which makes the round burst a
        // sideways one; the last term lets the pieces fall by up to 18 pixels.
        double x = cx + std::cos(a) * d * 1.1, y = cy + std::sin(a) * d * 0.5 + 18 * t * t;
        // Of the 26 pieces, 9 become sparkles and 17 confetti.
        if (i % 3 == 0) {
            sparkle(cr, x, y, 5 + 4 * rnd(i, 92), {1, 1, 1}, fade);
        } else {
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, t * 8 * (rnd(i, 93) - 0.5) + a);
            // The strip is centred on the origin so that it spins about its middle.
            cairo_rectangle(cr, -3, -1.5, 6, 3);
            source(cr, lighter(jewelColour(1 + i % 8), 0.2), fade);
            cairo_fill(cr);
            cairo_restore(cr);
        }
    }
}

void earnObject(cairo_t* cr, const Frame& f) {
    const double t = f.t();
    glow(cr, f.cx(), f.cy(), 50 * easeOut(t) + 8, hex(0xFFF4B0), 1 - t);
    circle(cr, f.cx(), f.cy(), 14 + 46 * easeOut(t));
    source(cr, {1, 1, 1}, 0.9 * (1 - t));
    cairo_set_line_width(cr, 6 * (1 - t) + 1);
    cairo_stroke(cr);
    for (int i = 0; i < 6; ++i) {
        // The sparkles move out with the same easing as the ring and stay 2 pixels inside it.
        double a = 2 * pi * i / 6 + 0.5, d = 12 + 46 * easeOut(t);
        sparkle(cr, f.cx() + std::cos(a) * d, f.cy() + std::sin(a) * d, 7 * (1 - t) + 1, {1, 1, 1}, 1 - t);
    }
}

void hammerSwing(cairo_t* cr, const Frame& f) {
    // Raise (wind up), hold, swing down onto the striking point left of and below the centre, at frame 20.
    const int n = f.count;
    // The moment of impact as a fraction of the run. The swing needs more than 20 frames, since
    // the phase after the hit is divided by 1 - hit.
    const double hit = 20.0 / n;
    const double t = f.t();
    const double strikeX = f.cx() - 25, strikeY = f.cy() + 29;
    double angle;
    if (t < hit * 0.6)
        angle = -0.3 - 0.9 * easeOut(t / (hit * 0.6));
    else if (t < hit)
        angle = -1.2 + 1.9 * easeIn((t - hit * 0.6) / (hit * 0.4));
    else
        angle = 0.7 - 0.15 * std::sin((t - hit) / (1 - hit) * pi);
    // The hammer pivots about its grip, above and right of the striking point.
    const double gripX = strikeX + 70, gripY = strikeY - 10;
    cairo_save(cr);
    cairo_translate(cr, gripX, gripY);
    // The angle goes from -0.3 to -1.2 while raising, to 0.7 at the hit, then recoils to 0.55 and
    // returns; each piece begins where the last ended, so the motion has no jump. Positive angles
    // turn clockwise on screen in cairo, so the sign is reversed to make the blow fall to the
    // left.
    cairo_rotate(cr, -angle);
    piece::hammer(cr, -18, -44, 120, -pi / 2 + 0.2);
    cairo_restore(cr);
    if (t >= hit) {
        double k = (t - hit) / (1 - hit);
        glow(cr, strikeX, strikeY, 40 * easeOut(k) + 10, hex(0xFFF4B0), 1 - k);
        for (int i = 0; i < 8; ++i) {
            // Angles from pi to 2 pi lie above the striking point because y grows downwards, so
            // the sparkles fly up. Dividing by 7 puts one of the eight at each end of the arc.
            double a = pi + pi * i / 7, d = 10 + 40 * easeOut(k);
            sparkle(cr, strikeX + std::cos(a) * d, strikeY + std::sin(a) * d * 0.6, 8 * (1 - k) + 1,
                    {1, 1, 1}, 1 - k);
        }
    }
}

void jewelBreak(cairo_t* cr, const Frame& f) {
    const double t = f.t();
    // The flash is over at half time, leaving the shards and sparkles to finish alone.
    glow(cr, f.cx(), f.cy(), 40 + 30 * t, {1, 1, 1}, 0.8 * (1 - window(t, 0, 0.5)));
    shards(cr, f.cx(), f.cy(), t, 64, 12, hex(0xFFFFFF), hex(0xC8A8F0), 121, 7);
    for (int i = 0; i < 6; ++i) {
        double a = 2 * pi * i / 6, d = 20 + 50 * easeOut(t);
        sparkle(cr, f.cx() + std::cos(a) * d, f.cy() + std::sin(a) * d, 9 * (1 - t) + 1, {1, 1, 1}, 1 - t);
    }
}

void genBomb(cairo_t* cr, const Frame& f) {
    const double t = f.t();
    glow(cr, f.cx(), f.cy(), 44 * easeOut(t) + 6, magicGold, 1 - t);
    for (int i = 0; i < 4; ++i) {
        // Starts on the four diagonals and turns by one radian on the way out.
        double a = pi / 4 + i * pi / 2 + t;
        double d = 6 + 30 * easeOut(t);
        sparkle(cr, f.cx() + std::cos(a) * d, f.cy() + std::sin(a) * d, 12 * (1 - t) + 2, {1, 1, 1}, 1 - t);
    }
    sparkle(cr, f.cx(), f.cy(), 30 * pulse(t, 0, 0.2, 0.8), {1, 1, 1}, 1);
}

void unmatch(cairo_t* cr, const Frame& f) {
    // White so that the red tint shows: a ring that throbs twice.
    const double t = f.t();
    // The absolute sine peaks at t = 0.25 and 0.75. The floor of 0.35 keeps the ring visible
    // between throbs, and the last fifth of the time dims it towards 7 percent.
    const double a = (0.35 + 0.65 * std::fabs(std::sin(t * 2 * pi))) * (1 - 0.8 * window(t, 0.8, 1));
    // The ring also widens a little each frame, so the two throbs never repeat a picture.
    glow(cr, f.cx(), f.cy(), 34, {1, 1, 1}, 0.8 * a);
    circle(cr, f.cx(), f.cy(), 24 + 6 * t);
    source(cr, {1, 1, 1}, a);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

void lightningStrike(cairo_t* cr, const Frame& f) {
    // The bolt's lower end is the bottom centre of the frame: the impact point.
    const double t = f.t();
    const double a = t < 0.5 ? 1 : 1 - window(t, 0.5, 1);
    const double reach = easeOut(window(t, 0, 0.2));
    // At reach 0 the top lies on the bottom, and at 1 it is 4 pixels below the frame's upper edge,
    // so the impact point stays fixed while the bolt lengthens upwards.
    const double bottom = f.height - 4, top = bottom - (f.height - 8) * reach;
    // The bolt is kept at least 1 pixel long at the start. Halving the index as an integer gives
    // two frames in a row the same number, so the value changes only every second frame.
    piece::lightningBolt(cr, f.cx() + 6, std::min(top, bottom - 1), f.cx(), bottom, 3, 300 + (f.index / 2),
                         hex(0x9AE6FF), a);
    glow(cr, f.cx(), bottom - 6, 30, hex(0xDFF8FF), a * pulse(t, 0.1, 0.25, 0.8));
}

void lightningAppear(cairo_t* cr, const Frame& f) {
    const double t = f.t();
    const double k = easeOutBack(t);
    cairo_save(cr);
    cairo_translate(cr, f.cx(), f.cy());
    // Starts at 0.3 of the size, which keeps the scale above zero at t = 0, and overshoots
    // slightly before settling at 1.
    cairo_scale(cr, 0.3 + 0.7 * k, 0.3 + 0.7 * k);
    cairo_translate(cr, -f.cx(), -f.cy());
    cairo_push_group(cr);
    // Gets the live frame and not a still one, so the field can keep moving while it grows. The
    // group lets it fade in as one picture.
    lightning(cr, f);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.2 + 0.8 * window(t, 0, 0.5));
    cairo_restore(cr);
    glow(cr, f.cx(), f.cy(), 40, {1, 1, 1}, pulse(t, 0, 0.3, 1));
}

void lightningDisappear(cairo_t* cr, const Frame& f) {
    // Level 1 bursts and fades; level 2 sheds its outer charge and settles into level 1.
    const double t = f.t();
    // Draws the field of one level as a single still frame, scaled about the centre and faded as a
    // whole.
    auto field = [&](int level, double scale, double alpha) {
        cairo_save(cr);
        cairo_translate(cr, f.cx(), f.cy());
        cairo_scale(cr, scale, scale);
        cairo_translate(cr, -f.cx(), -f.cy());
        cairo_push_group(cr);
        lightning(cr, Frame{f.width, f.height, 0, 1, level});
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
    };
    if (f.variant == 2) {
        // Level 1 goes underneath and is fully opaque at t = 0.8, the moment level 2 has vanished;
        // it ends at scale 1, its normal look.
        field(1, 0.8 + 0.2 * easeOut(t), window(t, 0.2, 0.8));
        field(2, 1 + 0.15 * t, 1 - easeIn(window(t, 0, 0.8)));
    } else {
        field(1, 1 + 0.18 * t, 1 - easeIn(t));
    }
    for (int i = 0; i < 6; ++i) {
        double a = 2 * pi * i / 6 + 0.3, d = 30 + 24 * easeOut(t);
        sparkle(cr, f.cx() + std::cos(a) * d, f.cy() + std::sin(a) * d, 7 * (1 - t) + 1, hex(0xDFF8FF),
                1 - t);
    }
}

// A still picture that does not depend on progress: a soft glow with a sparkle on top.
void bgStar(cairo_t* cr, const Frame& f) {
    glow(cr, f.cx(), f.cy(), 22, hex(0xFFF4D0), 0.55);
    sparkle(cr, f.cx(), f.cy(), 20, hex(0xFFF8E0), 1);
}

}  // namespace art::paint
