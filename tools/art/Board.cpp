/*
 * Draws the board's tiles, covers, water and hazards with cairo, each painter filling one frame
 * whose size comes from Frame. Several painters read the frame's variant as a level or kind, and
 * the animated ones derive size, position and alpha from its time. Some build on others:
 * auraAppear wraps aura, wardWorking wraps ward, and both water painters share waterFill. Cairo's
 * current path, source and line width carry over from step to step, so the order of calls within a
 * painter matters.
 */
#include "tools/art/Painters.h"
#include "tools/art/PieceArt.h"

#include <algorithm>
#include <cmath>

namespace art::paint {

using namespace draw;

namespace {

// Mossy stone for locks and shells; the level sets how many plates cover the cell.
void stonePlate(cairo_t* cr, double cx, double cy, double r, Rgb top, Rgb bottom, uint32_t seed) {
    // Twelve corners stand 30 degrees apart starting at 15, and each is pulled in by rnd times 6
    // percent of the radius, so the seed shapes the rim.
    std::vector<Pt> rim;
    for (int i = 0; i < 12; ++i) {
        double a = 2 * pi * i / 12 + pi / 12, k = 1 - 0.06 * rnd(seed, i);
        rim.push_back({cx + std::cos(a) * r * k * 1.02, cy + std::sin(a) * r * k});
    }
    polygon(cr, rim);
    shadowPath(cr, 0, 4, 0.45);
    fillVertical(cr, cy - r, top, cy + r, bottom);
    source(cr, darker(bottom, 0.6));
    cairo_set_line_width(cr, 3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Strokes the polygon from above, so shadowPath and fillVertical must both leave the current
    // path in place.
    cairo_stroke(cr);
}

// A walk of four equal steps: each turns from the previous direction by 0.9 radians times rnd less
// a half, so bends add up along the crack. With a len of 26 a step is 6.5 pixels.
void crack(cairo_t* cr, double x, double y, double len, double angle, uint32_t seed, double alpha) {
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    double a = angle;
    for (int i = 0; i < 4; ++i) {
        a += (rnd(seed, i) - 0.5) * 0.9;
        x += std::cos(a) * len / 4;
        y += std::sin(a) * len / 4;
        cairo_line_to(cr, x, y);
    }
    source(cr, hex(0x1A1020), alpha);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
}

}  // namespace

void tileBg(cairo_t* cr, const Frame& f) {
    const double w = f.width, h = f.height;
    roundRect(cr, 3, 3, w - 6, h - 6, 14);
    fillVertical(cr, 0, hex(0x8A45BE), h, hex(0x6A2A9C));
    cairo_new_path(cr);
    // Faint moss speckles keep the light squares from looking flat.
    for (int i = 0; i < 26; ++i) {
        double x = 10 + (w - 20) * rnd(i, 1), y = 10 + (h - 20) * rnd(i, 2);
        circle(cr, x, y, 1.2 + 2.2 * rnd(i, 3));
        source(cr, hex(0xB27AE0), 0.25);
        cairo_fill(cr);
    }
    roundRect(cr, 4.5, 4.5, w - 9, h - 9, 13);
    source(cr, hex(0xC9A2EE), 0.35);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void highlight(cairo_t* cr, const Frame& f) {
    const double w = f.width, h = f.height;
    roundRect(cr, 5, 5, w - 10, h - 10, 20);
    source(cr, hex(0xFFF4B0), 0.28);
    cairo_fill_preserve(cr);
    source(cr, hex(0xFFE066));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    roundRect(cr, 10, 10, w - 20, h - 20, 16);
    source(cr, {1, 1, 1}, 0.8);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (double x : {12.0, w - 12})
        for (double y : {12.0, h - 12})
            sparkle(cr, x, y, 9, {1, 1, 1}, 1);
}

void finishLine(cairo_t* cr, const Frame& f) {
    // Chequered gold and purple flags; four patterns alternate along a row.
    const double w = f.width, h = f.height, sq = w / 8;
    cairo_rectangle(cr, 0, 2, w, h - 4);
    source(cr, hex(0x2A0B44), 0.85);
    cairo_fill(cr);
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 2; ++j) {
            // The variant's parity decides which squares are gold: variant 0 starts its top row
            // with gold, variant 1 with a dark square, and 2 repeats 0.
            if ((i + j + f.variant) % 2) continue;
            cairo_rectangle(cr, i * sq, 3 + j * (h - 6) / 2, sq, (h - 6) / 2);
            source(cr, hex(0xFFC819));
            cairo_fill(cr);
        }
    cairo_rectangle(cr, 0, 1, w, 2);
    cairo_rectangle(cr, 0, h - 3, w, 2);
    source(cr, hex(0xFFF4C0), 0.9);
    cairo_fill(cr);
    // Moves two squares per variant, which tells apart variants with equal squares: on a 116 pixel
    // wide frame it sits at 18.5, 47.5, 76.5 and 105.5 for variants 0 to 3.
    sparkle(cr, sq * (1 + 2 * f.variant) + 4, h / 2, 6, {1, 1, 1}, 0.9);
}

void fallingLine(cairo_t* cr, const Frame& f) {
    const double w = f.width, h = f.height;
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    stop(p, 0, hex(0x7BE36A), 0);
    stop(p, 0.5, hex(0xD6FF9A), 0.95);
    stop(p, 1, hex(0x7BE36A), 0);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // cairo_set_source took its own reference, so this gives up just the creator's; the same holds
    // for the other gradients in these painters.
    cairo_pattern_destroy(p);
    for (int i = 0; i < 4; ++i) {
        double x = w * (i + 0.5) / 4;
        polygon(cr, {{x - 8, h / 2 - 5}, {x + 8, h / 2 - 5}, {x, h / 2 + 6}});
        source(cr, hex(0xFFFFFF), 0.9);
        cairo_fill(cr);
    }
}

void tileLock(cairo_t* cr, const Frame& f) {
    const double cx = f.cx(), cy = f.cy();
    // Two crossed chains with a padlock.
    for (int d : {-1, 1}) {
        // Each chain gets its own save and restore; otherwise the second translate and rotate
        // would add to the first and throw the chain off the centre.
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, d * pi / 4);
        for (int i = -3; i <= 3; ++i) {
            ellipse(cr, i * 15.0, 0, 10, 6);
            source(cr, hex(0x20202C));
            cairo_set_line_width(cr, 6);
            // A 6 pixel dark stroke under a 3 pixel light one leaves a dark edge of 1.5 pixels on
            // both sides of the link; the shackle below does the same with 8 and 4.
            cairo_stroke_preserve(cr);
            // i starts at -3, and -3 % 2 is -1 in C++, which still counts as true, so the shades
            // alternate across zero.
            source(cr, i % 2 ? hex(0xB8C0D8) : hex(0xE6EBF8));
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        }
        cairo_restore(cr);
    }
    cairo_new_path(cr);
    // With y pointing down, the arc from pi to 2 pi is the upper half. Its ends at cy - 6 lie
    // under the body, whose top is at cy - 8.
    cairo_arc(cr, cx, cy - 6, 12, pi, 2 * pi);
    source(cr, hex(0x20202C));
    cairo_set_line_width(cr, 8);
    cairo_stroke_preserve(cr);
    source(cr, hex(0xC8CEE0));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    roundRect(cr, cx - 18, cy - 8, 36, 30, 6);
    shadowPath(cr, 0, 3, 0.4);
    fillVertical(cr, cy - 8, hex(0xFFE27A), cy + 22, hex(0xC27A0A));
    source(cr, hex(0x5A3202));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    circle(cr, cx, cy + 4, 4);
    cairo_rectangle(cr, cx - 1.8, cy + 4, 3.6, 9);
    source(cr, hex(0x3A1E02));
    cairo_fill(cr);
}

void tileShell(cairo_t* cr, const Frame& f) {
    // Level 1 gives a mixing share of 0 and level 5 a share of 1, so the two colours below use
    // their full span over five levels.
    const int level = f.variant;
    const double cx = f.cx(), cy = f.cy();
    // A rock shell: thicker, darker and more studded with every hit it still needs.
    const Rgb top = mix(hex(0xB8A89A), hex(0x6A5A70), (level - 1) / 4.0);
    const Rgb bottom = mix(hex(0x6E5C50), hex(0x2E2438), (level - 1) / 4.0);
    stonePlate(cr, cx, cy, 55, top, bottom, 40 + level);
    // Level 1 has just the base plate. Level 3 adds two smaller ones, of radius 44 and 35, and
    // each step inwards is 9 pixels.
    for (int i = 0; i < level - 1; ++i) {
        double r = 44 - i * 9;
        stonePlate(cr, cx, cy - 2, r, lighter(top, 0.1), bottom, 60 + i);
    }
    for (int i = 0; i < 3; ++i)
        crack(cr, cx - 30 + 30 * i, cy - 28 + 20 * rnd(i, level), 26, 1.2 + i, 90 + level * 7 + i, 0.6);
    for (int i = 0; i < 5; ++i) {
        double x = cx - 40 + 80 * rnd(i, 3, level), y = cy - 38 + 76 * rnd(i, 4, level);
        circle(cr, x, y, 3 + 3 * rnd(i, 5));
        source(cr, hex(0x6BCB5A), 0.7);
        cairo_fill(cr);
    }
    // Pips tell the count at a glance.
    for (int i = 0; i < level; ++i) {
        // Centres the row for odd and even counts: 3 pips sit at -14, 0 and 14, and 2 pips at -7
        // and 7. Dividing by 2.0 keeps the half.
        double x = cx + (i - (level - 1) / 2.0) * 14, y = cy + 38;
        circle(cr, x, y, 5);
        source(cr, hex(0xFFE9C0));
        cairo_fill_preserve(cr);
        source(cr, hex(0x3A2A20));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
}

void magitek(cairo_t* cr, const Frame& f) {
    const int level = f.variant;
    const double cx = f.cx(), cy = f.cy();
    roundRect(cr, 4, 4, f.width - 8, f.height - 8, 16);
    shadowPath(cr, 0, 4, 0.45);
    fillVertical(cr, 4, hex(0x9AA6C6), f.height - 4, hex(0x353D57));
    source(cr, hex(0x161A2A));
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
    // Gear rings, one per hit still needed, around a glowing cyan core.
    for (int i = 0; i < level; ++i) {
        // Level 3 draws rings of radius 42, 35 and 28. From the sixth on, at 7, a ring would be
        // hidden under the core of radius 12 and could no longer be counted.
        double r = 42 - i * 7;
        polygon(cr, starPoints(cx, cy, r, r - 4, 14, i * 0.3));
        source(cr, i % 2 ? hex(0x5A6586) : hex(0xC6CFE6));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    circle(cr, cx, cy, 12);
    fillRadial(cr, cx, cy, 12, hex(0xE6FFFC), hex(0x1AA6B8));
    // fillRadial leaves the circle as the current path, so it is dropped before the glow; the
    // corner circles below drop theirs in the same way.
    cairo_new_path(cr);
    glow(cr, cx, cy, 28, hex(0x7FFFF0), 0.5);
    for (double x : {16.0, f.width - 16})
        for (double y : {16.0, f.height - 16}) {
            circle(cr, x, y, 5);
            fillRadial(cr, x - 1.5, y - 1.5, 6, hex(0xFFFFFF), hex(0x4A5372));
            cairo_new_path(cr);
        }
}

void tileCrystal(cairo_t* cr, const Frame& f) {
    const int kind = f.variant;  // 1 single, 2 single over a box, 3 double
    const double w = f.width, h = f.height;
    const Rgb tint = kind == 2 ? hex(0xFFE8A0) : hex(0x9FE8FF);
    roundRect(cr, 4, 4, w - 8, h - 8, 12);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, h);
    stop(p, 0, {1, 1, 1}, 0.55);
    stop(p, 0.45, tint, 0.3);
    stop(p, 1, darker(tint, 0.3), 0.45);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    source(cr, {1, 1, 1}, 0.85);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Facet lines of cut ice.
    cairo_new_path(cr);
    cairo_move_to(cr, 8, h * 0.35);
    cairo_line_to(cr, w * 0.4, 8);
    cairo_move_to(cr, w * 0.6, h - 8);
    cairo_line_to(cr, w - 8, h * 0.6);
    cairo_move_to(cr, 8, h * 0.7);
    cairo_line_to(cr, w * 0.75, 8);
    source(cr, {1, 1, 1}, 0.55);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    if (kind == 3) {
        roundRect(cr, 14, 14, w - 28, h - 28, 8);
        source(cr, {1, 1, 1}, 0.9);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        roundRect(cr, 14, 14, w - 28, h - 28, 8);
        source(cr, hex(0x6FD8FF), 0.25);
        cairo_fill(cr);
    }
    sparkle(cr, w * 0.25, h * 0.22, 10, {1, 1, 1}, 1);
    sparkle(cr, w * 0.78, h * 0.76, 6, {1, 1, 1}, 0.8);
}

void tbox(cairo_t* cr, const Frame& f) {
    const double w = f.width, h = f.height;
    // A treasure chest seen from above, 3 by 6 cells, with a crown painted on the lid.
    roundRect(cr, 10, 10, w - 20, h - 20, 26);
    fillVertical(cr, 0, hex(0xB86B2A), h, hex(0x6E3512));
    source(cr, hex(0x3A1A06));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    for (int i = 1; i < 6; ++i) {
        cairo_move_to(cr, 22, 10 + (h - 20) * i / 6);
        cairo_line_to(cr, w - 22, 10 + (h - 20) * i / 6);
    }
    source(cr, hex(0x4A2308), 0.6);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    for (double x : {w * 0.2, w * 0.8}) {
        cairo_rectangle(cr, x - 14, 12, 28, h - 24);
        fillVertical(cr, 0, hex(0xFFE27A), h, hex(0xC27A0A));
        source(cr, hex(0x6A3A02));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
    roundRect(cr, w / 2 - 40, h / 2 - 30, 80, 60, 10);
    fillVertical(cr, h / 2 - 30, hex(0xFFE27A), h / 2 + 30, hex(0xC27A0A));
    source(cr, hex(0x6A3A02));
    // Still uses the line width of 2.5 set for the bands above.
    cairo_stroke(cr);
    piece::crown(cr, w / 2, h * 0.28, 150);
    piece::crown(cr, w / 2, h * 0.74, 110);
}

void aura(cairo_t* cr, const Frame& f) {
    const double cx = f.cx(), cy = f.cy();
    // A round glow that fades to nothing before the frame's edge.
    const double r = std::min(f.width, f.height) / 2 - 2;
    // Covers the whole frame: past radius r the gradient holds its last stop, whose alpha is 0, so
    // the corners stay clear.
    cairo_rectangle(cr, 0, 0, f.width, f.height);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 4, cx, cy, r);
    stop(p, 0, hex(0xF6FFB0), 0.85);
    stop(p, 0.45, hex(0x8BEA5A), 0.6);
    stop(p, 0.75, hex(0x3FA85A), 0.3);
    stop(p, 1, hex(0x3FA85A), 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Moss rosette: the mark of a cell the aura has reached.
    for (int i = 0; i < 8; ++i) {
        double a = i * pi / 4;
        // Neighbouring petals are about 16.8 pixels apart and 18 across, so they overlap a little,
        // and filling each by itself makes the overlaps stronger.
        ellipse(cr, cx + std::cos(a) * 22, cy + std::sin(a) * 22, 9, 9);
        source(cr, hex(0xE8FFB0), 0.5);
        cairo_fill(cr);
    }
    for (int i = 0; i < 6; ++i)
        sparkle(cr, 16 + 84 * rnd(i, 11), 16 + 84 * rnd(i, 12), 5 + 4 * rnd(i, 13), hex(0xFFFFE0), 0.9);
}

void auraAppear(cairo_t* cr, const Frame& f) {
    const double t = f.t(), cx = f.cx(), cy = f.cy();
    const double grow = easeOut(window(t, 0, 0.85));
    cairo_save(cr);
    // Moves the centre to the origin, scales, then moves it back, so the glow grows from the
    // middle of the frame and not from its corner.
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 0.2 + 0.8 * grow, 0.2 + 0.8 * grow);
    cairo_translate(cr, -cx, -cy);
    // The group collects the aura as one picture, so the alpha below applies to it once; fading
    // each shape by itself would let the overlapping parts show through each other.
    cairo_push_group(cr);
    aura(cr, f);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.25 + 0.75 * window(t, 0, 0.5));
    cairo_restore(cr);
    // A ring of light runs outwards ahead of the growing glow.
    double ring = 10 + easeOut(t) * 46;
    // The radius runs from 10 to 56 as easeOut goes from 0 to 1, and 56 is also the aura's own
    // radius on a 116 pixel frame. It is drawn after the restore, so the growing scale does not
    // touch it.
    circle(cr, cx, cy, ring);
    source(cr, hex(0xF6FFB0), 0.8 * (1 - t));
    cairo_set_line_width(cr, 6 * (1 - t) + 1);
    cairo_stroke(cr);
}

void ward(cairo_t* cr, const Frame& f) {
    const double w = f.width, h = f.height;
    // A mossy stone lintel over the entry side, its runes pointing into the cell below.
    roundRect(cr, 3, 5, w - 6, h - 10, (h - 10) / 2);
    shadowPath(cr, 0, 3, 0.45);
    fillVertical(cr, 5, hex(0xA898C0), h - 5, hex(0x3E2E52));
    source(cr, hex(0x1E1228));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    roundRect(cr, 10, 10, w - 20, h - 20, (h - 20) / 2);
    source(cr, hex(0x241436), 0.75);
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i) {
        double x = w * (0.3 + 0.2 * i), y = h / 2;
        glow(cr, x, y, 12, hex(0xB8FF8A), 0.6);
        polygon(cr, {{x - 7, y - 5}, {x + 7, y - 5}, {x, y + 6}});
        source(cr, hex(0xDFFFB8));
        cairo_fill(cr);
    }
    ellipse(cr, w * 0.14, h * 0.26, 11, 5);
    ellipse(cr, w * 0.86, h * 0.3, 9, 4);
    ellipse(cr, w * 0.5, h * 0.14, 14, 4);
    source(cr, hex(0x6BCB5A), 0.95);
    cairo_fill(cr);
}

void wardWorking(cairo_t* cr, const Frame& f) {
    const double t = f.t();
    const double a = pulse(t, 0, 0.3, 1);
    glow(cr, f.cx(), f.cy(), f.width * 0.6, hex(0xB8FF8A), 0.9 * a);
    ward(cr, f);
    for (int i = 0; i < 6; ++i) {
        double x = f.width * (0.15 + 0.14 * i), y = f.cy() - easeOut(t) * 20 * (0.6 + rnd(i, 3));
        sparkle(cr, x, y, 5, hex(0xF0FFD0), a);
    }
}

void fire(cairo_t* cr, const Frame& f) {
    const bool blue = f.variant == 2;
    const Rgb outer = blue ? hex(0x2E7CFF) : hex(0xFF4A12);
    const Rgb inner = blue ? hex(0xC8F4FF) : hex(0xFFE45A);
    const double cx = f.cx(), base = f.height - 14;
    // Embers on the floor, then three tongues of flame.
    ellipse(cr, cx, base, 44, 10);
    source(cr, darker(outer, 0.5), 0.7);
    cairo_fill(cr);
    piece::flame(cr, cx - 24, base, 40, 56, 0.2, outer, inner, 0.9);
    piece::flame(cr, cx + 24, base, 40, 60, 0.7, outer, inner, 0.9);
    piece::flame(cr, cx, base, 56, 90, 0.45, outer, inner, 1.0);
    if (blue)
        for (int i = 0; i < 3; ++i)
            sparkle(cr, cx - 30 + 30 * i, base - 70 + 20 * (i % 2), 6, {1, 1, 1}, 0.9);
}

void lightning(cairo_t* cr, const Frame& f) {
    const int level = f.variant;
    const double cx = f.cx(), cy = f.cy();
    const Rgb c = level == 2 ? hex(0xFF7AF0) : hex(0x7AD8FF);
    // A round electric field: arcs run every way, so any rotation looks right.
    glow(cr, cx, cy, 56, c, level == 2 ? 0.6 : 0.45);
    circle(cr, cx, cy, 48);
    source(cr, c, 0.7);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    const int bolts = level == 2 ? 7 : 4;
    // Arcs start 8 pixels from the centre and end 50 out, half a radian further round, so they
    // slant like a pinwheel. The seeds run from 520 to 523 for level 1 and from 540 to 546 for
    // level 2, so no two arcs share one.
    for (int i = 0; i < bolts; ++i) {
        double a = 2 * pi * i / bolts + 0.4;
        piece::lightningBolt(cr, cx + std::cos(a) * 8, cy + std::sin(a) * 8, cx + std::cos(a + 0.5) * 50,
                             cy + std::sin(a + 0.5) * 50, 2.4, 500 + i + level * 20, c, 0.95);
    }
    if (level == 2) {
        circle(cr, cx, cy, 40);
        source(cr, {1, 1, 1}, 0.6);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    glow(cr, cx, cy, 16, {1, 1, 1}, 0.8);
}

namespace {

const Rgb waterBody = hex(0x5055B8);  // the flat colour of a fully flooded cell

// Water up to surface y, with a wave of phase p; the frame width is exactly one cell + 1.
void waterFill(cairo_t* cr, const Frame& f, double surface, double phase, double amplitude) {
    // Both sines run through whole periods over the frame width, so the surface is equally high at
    // the left and right edge and neighbouring cells join, mirrored ones too. A phase of 1 gives
    // the same curve as 0, which lets a loop close. With 29 steps on a 116 pixel frame the points
    // lie 4 pixels apart.
    const double w = f.width, h = f.height;
    cairo_new_path(cr);
    cairo_move_to(cr, 0, h);
    for (int i = 0; i <= 29; ++i) {
        double x = w * i / 29;
        double y = surface + amplitude * std::sin(2 * pi * (x / w + phase)) +
                   amplitude * 0.4 * std::sin(2 * pi * (2 * x / w - phase));
        cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    // The colours change from near the crest to 30 pixels below the surface; deeper down the last
    // stop, the flat water colour, carries on to the bottom.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, surface - amplitude, 0, surface + 30);
    stop(p, 0, hex(0x9CA8FF));
    stop(p, 0.4, hex(0x6A70D8));
    stop(p, 1, waterBody);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Foam line on the crest.
    cairo_new_path(cr);
    // Walks the same curve again, because the filled path also had the sides and bottom, which
    // must not get foam. Both formulas have to stay equal or the line leaves the water's edge.
    for (int i = 0; i <= 29; ++i) {
        double x = w * i / 29;
        double y = surface + amplitude * std::sin(2 * pi * (x / w + phase)) +
                   amplitude * 0.4 * std::sin(2 * pi * (2 * x / w - phase));
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    source(cr, hex(0xE6ECFF), 0.9);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

}  // namespace

void waterLoop(cairo_t* cr, const Frame& f) {
    // Surface 22 and amplitude 5 must match waterUp, or the water would jump when one follows the
    // other.
    waterFill(cr, f, 22, f.loop(), 5);
}

void waterUp(cairo_t* cr, const Frame& f) {
    // Ends exactly on the surface of the loop that takes over.
    const double t = easeOut(f.tEnd());
    // The surface goes from the frame's bottom to 22: at height 116, t = 0 gives 116, 0.5 gives 69
    // and 1 gives 22. The phase ends on 1, which waterFill draws like 0.
    waterFill(cr, f, f.height - t * (f.height - 22), f.tEnd(), 5);
}

void waterBubble(cairo_t* cr, const Frame& f) {
    const double t = f.t();
    const double r = 7 + 3 * f.variant;
    // Starts touching the bottom. One part of the rise is steady and one is eased; at height 72
    // and variant 0, with radius 7, the centre goes from 65 to 2.8.
    const double y = f.height - r - easeIn(t) * 0.3 * f.height - t * (f.height - 2 * r) * 0.7;
    const double x = f.cx() + std::sin(t * 2 * pi * (1 + f.variant * 0.5)) * 5;
    const double a = 1 - window(t, 0.8, 1);
    circle(cr, x, y, r * (1 + 0.3 * window(t, 0.85, 1)));
    source(cr, hex(0xD8E0FF), 0.25 * a);
    cairo_fill_preserve(cr);
    source(cr, hex(0xEEF2FF), 0.85 * a);
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
    circle(cr, x - r * 0.35, y - r * 0.35, r * 0.25);
    source(cr, {1, 1, 1}, 0.9 * a);
    cairo_fill(cr);
}

void breakBubbleTotem(cairo_t* cr, const Frame& f) {
    const double t = f.t(), cx = f.cx(), cy = f.cy();
    // The bubble swells, then bursts into droplets.
    if (t < 0.25) {
        // Swells from 52 towards 58.5 at t = 0.25, close to the 58 at which the burst ring starts,
        // so the switch hardly shows.
        piece::bubble(cr, cx, cy, 52 * (1 + t * 0.5), 1.0);
        return;
    }
    const double k = window(t, 0.25, 1);
    circle(cr, cx, cy, 58 + 20 * easeOut(k));
    source(cr, {1, 1, 1}, 0.7 * (1 - k));
    cairo_set_line_width(cr, 4 * (1 - k) + 0.5);
    cairo_stroke(cr);
    for (int i = 0; i < 14; ++i) {
        double a = 2 * pi * i / 14 + rnd(i, 2) * 0.3, d = 50 + 18 * easeOut(k) + 10 * rnd(i, 3);
        circle(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, 4 * (1 - k) + 2);
        source(cr, i % 2 ? hex(0xC9E8FF) : hex(0xE8D0FF), 1 - 0.8 * k);
        cairo_fill(cr);
    }
}

}  // namespace art::paint
