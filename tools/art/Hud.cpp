/*
 * Paints the heads-up display artwork with cairo: glossy buttons, round icon buttons, plates and
 * frames, stars, symbols, portraits, map nodes, coin heaps and the prize wheel. Each public
 * painter takes a cairo context and a Frame, places its shapes from the frame's size, and uses the
 * frame's variant to pick a table row, a switch case or a count. The tables are indexed directly,
 * so their row order must follow the variant numbering. The context is the shared state: paths,
 * line settings, fill rule and clip carry over from one call to the next, so the order of calls
 * matters. Some painters build larger pictures by calling others with a small Frame of their own
 * under a saved transform.
 */
#include "tools/art/Painters.h"
#include "tools/art/PieceArt.h"

#include <algorithm>
#include <cmath>

namespace art::paint {

using namespace draw;

namespace {

// Top and bottom are the two ends of the body gradient. The rim colour surrounds the body and,
// darkened, also gives the lip below it.
struct Gloss {
    Rgb top, bottom, rim;
};

// A glossy pill or panel: rim, body gradient, top shine and a soft shadow.
void glossy(cairo_t* cr, double x, double y, double w, double h, double r, const Gloss& g) {
    // The lip goes down first. It ends at y + h while the rim drawn over it ends at y + h - 5, so
    // a strip 5 units high stays visible below and gives the button its thickness.
    roundRect(cr, x, y + 3, w, h - 3, r);
    source(cr, darker(g.rim, 0.4), 0.6);
    cairo_fill(cr);
    roundRect(cr, x, y, w, h - 5, r);
    source(cr, g.rim);
    cairo_fill(cr);
    // The body runs from y + 4 to y + h - 9, which leaves 4 units of rim on each side. The radius
    // shrinks by the same 4 to keep the curves concentric, and its floor of 2 keeps it positive
    // for small radii.
    roundRect(cr, x + 4, y + 4, w - 8, h - 13, std::max(r - 4, 2.0));
    fillVertical(cr, y + 4, g.top, y + h - 9, g.bottom);
    // The gradient fill leaves its path in place, so it is dropped before the clip outline is
    // built.
    cairo_new_path(cr);
    // The shine keeps to the band above the caption and inside the body, so it never shows past the
    // rounded ends nor pales the letters.
    cairo_save(cr);
    roundRect(cr, x + 4, y + 4, w - 8, h - 13, std::max(r - 4, 2.0));
    cairo_clip(cr);
    // The shine takes 24 % of the body height: with h = 100 the body is 87 high and the shine
    // about 21.
    const double shine = (h - 13) * 0.24;
    roundRect(cr, x + 10, y + 6, w - 20, shine, shine / 2);
    // The gradient is fixed to the same top and bottom as the shine shape, so the white has faded
    // to nothing exactly at its lower edge.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y + 6, 0, y + 6 + shine);
    stop(p, 0, {1, 1, 1}, 0.5);
    stop(p, 1, {1, 1, 1}, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

// Deep bodies: the captions are white or pale lavender and must stand out from the whole face.
const Gloss buttonGloss[] = {
    {hex(0x2C7C22), hex(0x1A5416), hex(0x0C320A)},  // green
    {hex(0x8A50CC), hex(0x5A2498), hex(0x2E0A52)},  // purple
    {hex(0x4468D0), hex(0x24449A), hex(0x10205A)},  // facebook blue
    {hex(0x7A3AC0), hex(0x46167A), hex(0xFFC819)},  // play: royal purple in a gold rim
    {hex(0x9A6010), hex(0x6E3E06), hex(0xFFC819)},  // gold: amber in a gold rim
    {hex(0xA0403A), hex(0x74202E), hex(0x4A0A1A)},  // pink: rose red
    {hex(0x1A7A88), hex(0x0E5260), hex(0x06303A)},  // teal
    {hex(0x4468D0), hex(0x24449A), hex(0x10205A)},  // like
    {hex(0x8A50CC), hex(0x5A2498), hex(0x2E0A52)},  // share
};

// Cuff and hand are two subpaths of one fill. The cuff ends at -0.22 s and the hand starts at
// -0.16 s, so a gap of 0.06 s lets the button show through and separates them.
void thumb(cairo_t* cr, double cx, double cy, double s) {
    roundRect(cr, cx - s * 0.5, cy - s * 0.05, s * 0.28, s * 0.55, s * 0.06);
    cairo_move_to(cr, cx - s * 0.16, cy - s * 0.02);
    cairo_line_to(cr, cx + 0.02 * s, cy - s * 0.5);
    cairo_curve_to(cr, cx + s * 0.18, cy - s * 0.55, cx + s * 0.2, cy - s * 0.3, cx + s * 0.12,
                   cy - s * 0.12);
    cairo_line_to(cr, cx + s * 0.42, cy - s * 0.12);
    cairo_curve_to(cr, cx + s * 0.56, cy - s * 0.1, cx + s * 0.52, cy + s * 0.5, cx + s * 0.36, cy + s * 0.5);
    cairo_line_to(cr, cx - s * 0.16, cy + s * 0.5);
    cairo_close_path(cr);
    source(cr, {1, 1, 1});
    cairo_fill(cr);
}

// Draws three dots and one open line that runs top right, left, bottom right, so the left dot
// covers the joint. The line settings made at the start still hold at the final stroke, because
// filling the dots does not change them.
void shareArrow(cairo_t* cr, double cx, double cy, double s) {
    cairo_set_line_width(cr, s * 0.12);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (auto [x, y] : {std::pair{-0.3, 0.0}, {0.3, -0.3}, {0.3, 0.3}}) {
        circle(cr, cx + x * s, cy + y * s, s * 0.13);
        source(cr, {1, 1, 1});
        cairo_fill(cr);
    }
    cairo_move_to(cr, cx + 0.3 * s, cy - 0.3 * s);
    cairo_line_to(cr, cx - 0.3 * s, cy);
    cairo_line_to(cr, cx + 0.3 * s, cy + 0.3 * s);
    cairo_stroke(cr);
}

}  // namespace

// The body is inset by 2 on each side and its radius is half its height, which makes the ends
// semicircles. The variant picks the colours, and for two variants also a picture.
void button(cairo_t* cr, const Frame& f) {
    const Gloss& g = buttonGloss[f.variant];
    glossy(cr, 2, 2, f.width - 4, f.height - 4, (f.height - 4) / 2, g);
    // A sprig of moss on the upper left shoulder and a glint on the right, clear of the caption.
    const double h = f.height;
    // The leaves are placed and sized by the height alone, at 0.32, 0.42 and 0.52 of it from the
    // left, so a wider button keeps the sprig on its shoulder. They turn from -0.5 through -0.05
    // to 0.4 radians to fan out, with the middle one lighter.
    for (int i = 0; i < 3; ++i) {
        cairo_save(cr);
        cairo_translate(cr, h * (0.32 + 0.1 * i), h * 0.1 + 2);
        cairo_rotate(cr, -0.5 + 0.45 * i);
        ellipse(cr, 0, 0, h * 0.1, h * 0.045);
        source(cr, i == 1 ? hex(0x9CFF6A) : hex(0x4FB85A));
        cairo_fill(cr);
        cairo_restore(cr);
    }
    // The glint is measured back from the right edge in units of height, for the same reason as
    // the moss.
    sparkle(cr, f.width - h * 0.42, h * 0.24, h * 0.1, {1, 1, 1}, 0.9);
    // Caption room stays plain; only the two icon buttons carry a picture.
    if (f.variant == BtnLike) thumb(cr, f.cx(), f.cy() - 3, f.height * 0.5);
    // Pictures sit 3 above the frame centre because the lip pushes the face up: the face spans 6
    // to height - 11, so its middle is 2.5 above the centre.
    if (f.variant == BtnShare) shareArrow(cr, f.cx(), f.cy() - 3, f.height * 0.55);
}

namespace {

struct IconStyle {
    Gloss gloss;
};

const Gloss roundPurple = {hex(0xB98AE8), hex(0x6A2AA8), hex(0x2E0A52)};
const Gloss roundRed = {hex(0xFF8A9A), hex(0xD7264A), hex(0x6A0A20)};
const Gloss roundGreen = {hex(0x9BEA5C), hex(0x3FA62E), hex(0x1E5E1A)};
const Gloss roundBlue = {hex(0x6F95F0), hex(0x3658B8), hex(0x1A2C6A)};
const Gloss roundSky = {hex(0x9BE0FF), hex(0x3A9CE0), hex(0x104A7A)};
const Gloss roundGold = {hex(0xFFE45A), hex(0xF29A12), hex(0x8A4A06)};

// Fits the largest circle into the shorter side with a margin of 3. The extra 4 in the height
// makes up for most of the 5 that glossy takes off for the lip, so the rim comes out 2r wide and
// 2r - 1 high, close to round.
void roundBase(cairo_t* cr, const Frame& f, const Gloss& g) {
    const double r = std::min(f.width, f.height) / 2 - 3;
    glossy(cr, f.cx() - r, f.cy() - r, 2 * r, 2 * r + 4, r, g);
}

// Strokes the current path twice and consumes it, so the caller must have built the path first.
// The dark translucent pass is 3 wider than the white one and shows 1.5 on either side, which
// keeps the white readable on light bodies. The path has to be preserved between the passes.
// Width, round caps and round joins stay set afterwards.
void whiteStroke(cairo_t* cr, double w) {
    source(cr, darker(hex(0x2E0A52), 0.2), 0.5);
    cairo_set_line_width(cr, w + 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    source(cr, {1, 1, 1});
    cairo_set_line_width(cr, w);
    cairo_stroke(cr);
}

void gear(cairo_t* cr, double cx, double cy, double r) {
    polygon(cr, starPoints(cx, cy, r, r * 0.78, 8, 0));
    source(cr, {1, 1, 1});
    cairo_fill(cr);
    circle(cr, cx, cy, r * 0.62);
    source(cr, {1, 1, 1});
    cairo_fill(cr);
    // The hole is painted, not cut out. It uses the lower colour of roundPurple, so the gear looks
    // right only on that body.
    circle(cr, cx, cy, r * 0.3);
    source(cr, hex(0x6A2AA8));
    cairo_fill(cr);
}

// The heads are filled, then one open line draws the left stem, the beam and the right stem. The
// stems stand at -0.1 s and 0.4 s, just inside the right edges of the heads at -0.07 s and 0.43 s,
// so they join without a gap.
void note(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_path(cr);
    ellipse(cr, cx - s * 0.25, cy + s * 0.3, s * 0.18, s * 0.14);
    ellipse(cr, cx + s * 0.25, cy + s * 0.2, s * 0.18, s * 0.14);
    source(cr, {1, 1, 1});
    cairo_fill(cr);
    cairo_move_to(cr, cx - s * 0.1, cy + s * 0.3);
    cairo_line_to(cr, cx - s * 0.1, cy - s * 0.35);
    cairo_line_to(cr, cx + s * 0.4, cy - s * 0.45);
    cairo_line_to(cr, cx + s * 0.4, cy + s * 0.2);
    source(cr, {1, 1, 1});
    cairo_set_line_width(cr, s * 0.1);
    cairo_stroke(cr);
}

void speaker(cairo_t* cr, double cx, double cy, double s) {
    polygon(cr, {{cx - s * 0.45, cy - s * 0.15},
                 {cx - s * 0.25, cy - s * 0.15},
                 {cx, cy - s * 0.4},
                 {cx, cy + s * 0.4},
                 {cx - s * 0.25, cy + s * 0.15},
                 {cx - s * 0.45, cy + s * 0.15}});
    source(cr, {1, 1, 1});
    cairo_fill(cr);
    // Two sound waves with radii 0.2 s and 0.4 s, each spanning 0.8 radians above and below the
    // horizontal. The path is cleared first because cairo_arc draws a line from the current point,
    // if there is one, to the start of the arc.
    for (int i = 1; i <= 2; ++i) {
        cairo_new_path(cr);
        cairo_arc(cr, cx + s * 0.05, cy, s * 0.2 * i, -0.8, 0.8);
        source(cr, {1, 1, 1});
        cairo_set_line_width(cr, s * 0.08);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
}

void envelope(cairo_t* cr, double cx, double cy, double s) {
    roundRect(cr, cx - s * 0.45, cy - s * 0.3, s * 0.9, s * 0.6, s * 0.06);
    source(cr, {1, 1, 1});
    cairo_fill(cr);
    // The flap is an open V over the white body, in the purple of the round base, so it reads as a
    // fold cut into the paper.
    cairo_move_to(cr, cx - s * 0.42, cy - s * 0.26);
    cairo_line_to(cr, cx, cy + s * 0.06);
    cairo_line_to(cr, cx + s * 0.42, cy - s * 0.26);
    source(cr, hex(0x6A2AA8));
    cairo_set_line_width(cr, s * 0.07);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void bird(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_path(cr);
    ellipse(cr, cx, cy + s * 0.05, s * 0.32, s * 0.24);
    circle(cr, cx + s * 0.22, cy - s * 0.18, s * 0.15);
    source(cr, {1, 1, 1});
    cairo_fill(cr);
    // Beak and tail are filled without setting a colour again: a cairo fill consumes the path but
    // keeps the source, so both stay white.
    polygon(cr,
            {{cx + s * 0.34, cy - s * 0.2}, {cx + s * 0.5, cy - s * 0.14}, {cx + s * 0.34, cy - s * 0.1}});
    cairo_fill(cr);
    polygon(cr, {{cx - s * 0.3, cy}, {cx - s * 0.52, cy - s * 0.25}, {cx - s * 0.1, cy - s * 0.05}});
    cairo_fill(cr);
}

}  // namespace

void iconButton(cairo_t* cr, const Frame& f) {
    const double cx = f.cx(), cy = f.cy() - 2, s = std::min(f.width, f.height) * 0.62;
    switch (f.variant) {
        case IcClose:
        case IcIgnore:
            roundBase(cr, f, roundRed);
            cairo_move_to(cr, cx - s * 0.28, cy - s * 0.28);
            cairo_line_to(cr, cx + s * 0.28, cy + s * 0.28);
            cairo_move_to(cr, cx + s * 0.28, cy - s * 0.28);
            cairo_line_to(cr, cx - s * 0.28, cy + s * 0.28);
            // Both bars are in one path and stroked together. Stroked one after the other, the
            // dark outline of the second would cut across the white of the first.
            whiteStroke(cr, s * 0.16);
            break;
        case IcOption:
            roundBase(cr, f, roundPurple);
            gear(cr, cx, cy, s * 0.5);
            break;
        case IcSfx:
            roundBase(cr, f, roundPurple);
            speaker(cr, cx, cy, s);
            break;
        case IcBgm:
            roundBase(cr, f, roundPurple);
            note(cr, cx, cy, s);
            break;
        case IcExit:
            roundBase(cr, f, roundPurple);
            cairo_new_path(cr);
            // The arc leaves a gap of 1.4 radians, about 80 degrees, centred on the top. The
            // upright bar drawn next passes through that gap.
            cairo_arc(cr, cx, cy + s * 0.04, s * 0.34, -pi / 2 + 0.7, 1.5 * pi - 0.7);
            whiteStroke(cr, s * 0.11);
            cairo_move_to(cr, cx, cy - s * 0.42);
            cairo_line_to(cr, cx, cy);
            whiteStroke(cr, s * 0.11);
            break;
        case IcInbox:
            roundBase(cr, f, roundPurple);
            envelope(cr, cx, cy, s);
            break;
        case IcInfo:
            roundBase(cr, f, roundPurple);
            circle(cr, cx, cy - s * 0.3, s * 0.09);
            source(cr, {1, 1, 1});
            cairo_fill(cr);
            cairo_move_to(cr, cx, cy - s * 0.08);
            cairo_line_to(cr, cx, cy + s * 0.36);
            whiteStroke(cr, s * 0.15);
            break;
        case IcFreeGold:
            // Caption "FREE" sits low on the body, so the coins stay in the upper part.
            roundBase(cr, f, roundGold);
            piece::coin(cr, cx - s * 0.16, cy - s * 0.2, s * 0.24);
            piece::coin(cr, cx + s * 0.16, cy - s * 0.14, s * 0.24);
            // A dark ribbon under the caption keeps the white letters clear of the gold.
            roundRect(cr, f.width * 0.1, f.height * 0.74 - s * 0.17, f.width * 0.8, s * 0.34, s * 0.1);
            // The ribbon is centred at 0.74 of the frame height and is 0.34 s high, and the
            // gradient uses the same limits. The fill keeps the path, which the gold edge below
            // then strokes.
            fillVertical(cr, f.height * 0.74 - s * 0.17, hex(0x5A2488), f.height * 0.74 + s * 0.17,
                         hex(0x32104E));
            source(cr, hex(0xFFC819));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            break;
        case IcPlus:
            roundBase(cr, f, roundGreen);
            cairo_move_to(cr, cx - s * 0.3, cy);
            cairo_line_to(cr, cx + s * 0.3, cy);
            cairo_move_to(cr, cx, cy - s * 0.3);
            cairo_line_to(cr, cx, cy + s * 0.3);
            whiteStroke(cr, s * 0.17);
            break;
        case IcFacebook:
            roundBase(cr, f, roundBlue);
            source(cr, {1, 1, 1});
            // textPath only adds the letter outline to the path, so the colour set before it takes
            // effect at the fill that follows.
            textPath(cr, "f", "Lato-Black.ttf", s * 1.05, cx + s * 0.04, cy + s * 0.36, 0.5);
            cairo_fill(cr);
            break;
        case IcBird:
            roundBase(cr, f, roundSky);
            bird(cr, cx, cy, s);
            break;
        default:
            roundBase(cr, f, roundPurple);
    }
}

namespace {

// Colours and shape of one plate. A radius of 0.5 gives semicircular ends: on a plate 200 by 60 it
// comes to 30, while 0.3 gives 18.
struct PlateLook {
    Rgb top, bottom, rim;
    double radius;  // as a share of the shorter side
    double inset;   // inner bevel width
};

// Rows are picked by the plate variant, so a new plate needs its row at the matching position. Not
// every plate reads its whole row: those drawn with ornatePanel take only the radius, the rosette
// tags only the colours, and the window frames everything but the inset.
const PlateLook plateLooks[] = {
    {hex(0x4A1A70), hex(0x2A0A44), hex(0xB58AE0), 0.5, 4},   // energy bar
    {hex(0x4A1A70), hex(0x2A0A44), hex(0xFFC819), 0.5, 4},   // gold bar
    {hex(0x5A2488), hex(0x32104E), hex(0xB58AE0), 0.5, 4},   // option tab
    {hex(0x6A2C9C), hex(0x45166E), hex(0xB58AE0), 0.3, 3},   // slot h
    {hex(0x6A2C9C), hex(0x45166E), hex(0xB58AE0), 0.3, 3},   // slot v
    {hex(0x6A2C9C), hex(0x45166E), hex(0xB58AE0), 0.3, 3},   // request slot
    {hex(0x6A2C9C), hex(0x45166E), hex(0xB58AE0), 0.3, 3},   // friend slot
    {hex(0xF4ECFF), hex(0xD8C8F0), hex(0x7A4AB0), 0.5, 3},   // search field
    {hex(0x3A0E5A), hex(0x24063A), hex(0xB58AE0), 0.5, 3},   // amount
    {hex(0x3A0E5A), hex(0x24063A), hex(0xFFC819), 0.3, 4},   // counter
    {hex(0x3A0E5A), hex(0x24063A), hex(0xFFC819), 0.5, 4},   // bar level
    {hex(0x3A0E5A), hex(0x24063A), hex(0xB58AE0), 0.3, 4},   // bar moves
    {hex(0x3A0E5A), hex(0x24063A), hex(0xB58AE0), 0.5, 4},   // bar score
    {hex(0x8A4AC8), hex(0x4A1A80), hex(0xE8D0FF), 0.5, 5},   // objective
    {hex(0x6A5A78), hex(0x3A2E48), hex(0xB8A8C8), 0.5, 5},   // objective lost
    {hex(0x8A4AC8), hex(0x4A1A80), hex(0xE8D0FF), 0.18, 6},  // frame purple
    {hex(0xFFE07A), hex(0xE09A12), hex(0x8A4A06), 0.18, 6},  // frame yellow
    {hex(0x5A2488), hex(0x2E0A4E), hex(0xFFC819), 0.12, 8},  // banner small
    {hex(0x5A2488), hex(0x2E0A4E), hex(0xFFC819), 0.08, 8},  // banner big
    {hex(0xB040A0), hex(0x5A1268), hex(0xFFC819), 0.5, 6},   // great move
    {hex(0x8A4AC8), hex(0x4A1A80), hex(0xFFC819), 0.5, 6},   // item button
    {hex(0x3A0E5A), hex(0x24063A), hex(0xFFC819), 0.5, 3},   // item amount
    {hex(0xD8304A), hex(0xA01028), hex(0xFFFFFF), 0.5, 3},   // red badge
    {hex(0x9A6010), hex(0x6E3E06), hex(0xFFC819), 0.5, 3},   // rank 1 gold
    {hex(0x6A6A80), hex(0x4A4A5E), hex(0xD8D8E8), 0.5, 3},   // rank 2 silver
    {hex(0x8A4A1E), hex(0x5A2A0A), hex(0xF0B880), 0.5, 3},   // rank 3 bronze
    {hex(0x6A2AA8), hex(0x46167A), hex(0xB58AE0), 0.5, 3},   // rank 4 plain
    {hex(0x2C7C22), hex(0x1A5416), hex(0x9BEA5C), 0.5, 3},   // tag green
    {hex(0xC02A44), hex(0x8A1028), hex(0xFF8A9A), 0.5, 3},   // tag red
    {hex(0x5A2488), hex(0x2E0A4E), hex(0xFFC819), 0.1, 8},   // dialog frame
    {hex(0x4A1A70), hex(0x24063A), hex(0xFFC819), 0.1, 8},   // side panel
    {hex(0x4A1A70), hex(0x24063A), hex(0xFFC819), 0.1, 6},   // top band
    {hex(0xFFE07A), hex(0xE09A12), hex(0x8A4A06), 0.2, 5},   // profile frame
};

// Scatters leaves along a line of length w, one per full 14 units, plus a glow per full 60: a
// width of 140 gives 10 leaves and 2 glows, and a width under 14 gives none. The last argument of
// rnd differs for each property, so place, size, drop and tint are drawn separately.
void mossTrim(cairo_t* cr, double x, double y, double w, uint32_t seed) {
    for (int i = 0; i < int(w / 14); ++i) {
        double px = x + w * rnd(seed, i), r = 4 + 6 * rnd(seed, i, 1);
        ellipse(cr, px, y + 2 * rnd(seed, i, 2), r * 1.4, r);
        source(cr, mix(hex(0x3FA85A), hex(0x9CFF6A), rnd(seed, i, 3)), 0.9);
        cairo_fill(cr);
    }
    for (int i = 0; i < int(w / 60); ++i)
        glow(cr, x + w * rnd(seed, i, 4), y, 10, hex(0xC8FF9A), 0.6);
}

// A rounded plate: rim, body gradient and a faint top shine.
void plateBody(cairo_t* cr, const Frame& f, const PlateLook& look) {
    const double w = f.width, h = f.height;
    const double r = std::min(w, h) * look.radius;
    // One outline serves both the shadow and the rim. The shadow has to come first, or it would
    // darken the rim.
    roundRect(cr, 1, 1, w - 2, h - 2, r);
    shadowPath(cr, 0, 3, 0.35);
    source(cr, look.rim);
    cairo_fill(cr);
    // The rim starts 1 unit inside the frame and the body starts at the inset, so the visible ring
    // is inset - 1 wide: an inset of 4 leaves 3 units.
    roundRect(cr, look.inset, look.inset, w - 2 * look.inset, h - 2 * look.inset,
              std::max(r - look.inset, 2.0));
    fillVertical(cr, look.inset, look.top, h - look.inset, look.bottom);
    cairo_new_path(cr);
    // Clipped to the body, so the shine never shows past rounded ends.
    cairo_save(cr);
    roundRect(cr, look.inset, look.inset, w - 2 * look.inset, h - 2 * look.inset,
              std::max(r - look.inset, 2.0));
    cairo_clip(cr);
    // The shine covers the top 35 % of the body, 4 in from its sides and 2 down. For a height of
    // 60 and an inset of 4 that is 18.2 units.
    roundRect(cr, look.inset + 4, look.inset + 2, w - 2 * look.inset - 8, (h - 2 * look.inset) * 0.35,
              std::max(r - look.inset - 4, 2.0));
    source(cr, {1, 1, 1}, 0.1);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace

// Plates with a shape of their own are drawn and returned from early: the energy bar, the ornate
// panels, the rosette tags and the window frames. All others reach plateBody and may then get a
// coin or moss on top.
void plate(cairo_t* cr, const Frame& f) {
    const PlateLook& look = plateLooks[f.variant];
    const double w = f.width, h = f.height;
    const double r = std::min(w, h) * look.radius;
    switch (f.variant) {
        case PlEnergyBar: {
            // The timer label sits in a cap above the bar (at -0.365 of the height); the amount sits
            // slightly below the centre, beside the energy crystal.
            roundRect(cr, w * 0.22, h * 0.04, w * 0.56, h * 0.34, h * 0.12);
            shadowPath(cr, 0, 3, 0.35);
            source(cr, look.rim);
            cairo_fill(cr);
            // The cap spans 0.04 to 0.38 of the height and the bar starts at 0.36, so the cap must
            // be drawn first for the bar to cover its foot and join the two.
            roundRect(cr, w * 0.22 + 4, h * 0.04 + 4, w * 0.56 - 8, h * 0.34 - 8, h * 0.12 - 4);
            fillVertical(cr, h * 0.04, hex(0x3A0E5A), h * 0.38, hex(0x24063A));
            cairo_new_path(cr);
            // plateBody draws from the origin, so the bar gets a Frame of its own, 0.62 of the
            // full height, and is moved down by the translation. It ends at 0.98 of the height.
            const Frame bar{w, h * 0.62, 0, 1, PlEnergyBar};
            cairo_save(cr);
            cairo_translate(cr, 0, h * 0.36);
            plateBody(cr, bar, look);
            // The crystal is placed by the bar height only, which keeps it in the round left end
            // however wide the bar is.
            piece::energy(cr, bar.height * 0.5, bar.height * 0.5, bar.height * 0.85);
            cairo_restore(cr);
            return;
        }
        case PlBannerSmall:
        case PlBannerBig:
        case PlBarH:
        case PlBarV:
        case PlDialogFrame:
            // The radius has a floor of 28: a small banner whose shorter side is 200 would give 24
            // and is raised. The last argument differs for each variant.
            piece::ornatePanel(cr, 2, 2, w - 4, h - 4, std::max(r, 28.0), 700 + unsigned(f.variant));
            return;
        default:
            break;
    }
    if (f.variant == PlTagGreen || f.variant == PlTagRed) {
        // A rosette tag: a scalloped badge.
        polygon(cr, starPoints(f.cx(), f.cy(), w * 0.48, w * 0.42, 16, 0));
        shadowPath(cr, 0, 3, 0.4);
        fillVertical(cr, 0, look.top, h, look.bottom);
        source(cr, look.rim);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        circle(cr, f.cx(), f.cy(), w * 0.34);
        source(cr, {1, 1, 1}, 0.35);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        return;
    }
    if (f.variant == PlProfileFrame || f.variant == PlFramePurple || f.variant == PlFrameYellow) {
        // A frame with a window: the picture sits beneath it.
        roundRect(cr, 2, 2, w - 4, h - 4, r);
        // The border is 0.12 of the shorter side: a frame of 200 by 200 gets b = 24 and a window
        // of 152.
        double b = std::min(w, h) * 0.12;
        roundRect(cr, b, b, w - 2 * b, h - 2 * b, std::max(r - b, 2.0));
        // With the even-odd rule the area inside both outlines is left unfilled, which opens the
        // window.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        fillVertical(cr, 0, look.top, h, look.bottom);
        cairo_new_path(cr);
        // The fill rule belongs to the context and would affect later fills, so it is set back to
        // cairo's default.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        roundRect(cr, 2, 2, w - 4, h - 4, r);
        source(cr, look.rim);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        // The purple and yellow frames get a dark pane at 55 % opacity in the window. The profile
        // frame keeps its window fully open.
        if (f.variant != PlProfileFrame) {
            roundRect(cr, b, b, w - 2 * b, h - 2 * b, std::max(r - b, 2.0));
            source(cr, hex(0x1E0634), 0.55);
            cairo_fill(cr);
        }
        return;
    }
    plateBody(cr, f, look);
    switch (f.variant) {
        case PlGoldBar:
            // Only the middle 40 % stretches, so the coin stays in the left 30 %.
            piece::coin(cr, h * 0.5, h * 0.5, h * 0.32);
            break;
        case PlObjective:
        case PlObjectiveLose:
        case PlItemBg:
            // Moss grows on the middle half of the top edge, level with the start of the body.
            // Adding the variant to the seed gives each plate its own pattern.
            mossTrim(cr, w * 0.25, look.inset, w * 0.5, 7 + f.variant);
            break;
        default:
            break;
    }
}

// A star that points up reaches r above its centre but only about 0.81 r below it. Moving the
// centre down by 3 % of the height makes it look centred. Variants that are not listed as lit get
// the dark purple look.
void star(cairo_t* cr, const Frame& f) {
    const double cx = f.cx(), cy = f.cy() + f.height * 0.03, r = f.width * 0.46;
    const bool lit = f.variant == StarGold || f.variant == StarBarGold || f.variant == StarBurst;
    std::vector<Pt> pts = starPoints(cx, cy, r, r * 0.5, 5, -pi / 2);
    // The glow is painted before the star so that it shows only around it.
    if (lit) glow(cr, cx, cy, r * 1.1, hex(0xFFE066), 0.45);
    polygon(cr, pts);
    shadowPath(cr, 0, r * 0.06, 0.4);
    if (lit)
        fillVertical(cr, cy - r, hex(0xFFF6B0), cy + r, hex(0xF29A12));
    else
        fillVertical(cr, cy - r, hex(0x8A5AB8), cy + r, hex(0x4A1A78));
    source(cr, lit ? hex(0x9A5205) : hex(0x2A0A48));
    cairo_set_line_width(cr, r * 0.08);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // A smaller star at 0.6 of the size adds a pale inner facet, much fainter when the star is
    // unlit.
    polygon(cr, starPoints(cx, cy, r * 0.6, r * 0.3, 5, -pi / 2));
    source(cr, {1, 1, 1}, lit ? 0.35 : 0.12);
    cairo_fill(cr);
    if (lit) sparkle(cr, cx - r * 0.3, cy - r * 0.35, r * 0.3, {1, 1, 1}, 1);
}

// Each symbol is scaled by the shorter side of the frame and drawn without a background plate. An
// unlisted variant draws nothing.
void symbol(cairo_t* cr, const Frame& f) {
    const double cx = f.cx(), cy = f.cy(), s = std::min(f.width, f.height);
    switch (f.variant) {
        case SyEnergy:
        case SyEnergySmall:
            piece::energy(cr, cx, cy, s * 0.9);
            break;
        case SySuccess:
        case SyWon:
            circle(cr, cx, cy, s * 0.44);
            shadowPath(cr, 0, s * 0.03, 0.4);
            fillVertical(cr, cy - s * 0.44, hex(0x9BEA5C), cy + s * 0.44, hex(0x2F8A28));
            source(cr, hex(0x145A14));
            cairo_set_line_width(cr, s * 0.05);
            cairo_stroke(cr);
            cairo_move_to(cr, cx - s * 0.22, cy);
            cairo_line_to(cr, cx - s * 0.05, cy + s * 0.17);
            cairo_line_to(cr, cx + s * 0.24, cy - s * 0.16);
            whiteStroke(cr, s * 0.1);
            break;
        case SyFail:
            circle(cr, cx, cy, s * 0.44);
            shadowPath(cr, 0, s * 0.03, 0.4);
            fillVertical(cr, cy - s * 0.44, hex(0xFF8A9A), cy + s * 0.44, hex(0xB01A36));
            source(cr, hex(0x5A0A18));
            cairo_set_line_width(cr, s * 0.05);
            cairo_stroke(cr);
            cairo_move_to(cr, cx - s * 0.17, cy - s * 0.17);
            cairo_line_to(cr, cx + s * 0.17, cy + s * 0.17);
            cairo_move_to(cr, cx + s * 0.17, cy - s * 0.17);
            cairo_line_to(cr, cx - s * 0.17, cy + s * 0.17);
            whiteStroke(cr, s * 0.1);
            break;
        case SyMagnifier:
            circle(cr, cx - s * 0.08, cy - s * 0.08, s * 0.26);
            source(cr, hex(0x7A4AB0));
            cairo_set_line_width(cr, s * 0.1);
            cairo_stroke(cr);
            // The handle starts at 0.12 s, within the ring's band, which on the diagonal lies
            // between about 0.07 s and 0.14 s, so the two parts join. It keeps the ring's colour.
            cairo_move_to(cr, cx + s * 0.12, cy + s * 0.12);
            cairo_line_to(cr, cx + s * 0.38, cy + s * 0.38);
            cairo_set_line_width(cr, s * 0.14);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
            break;
        case SyPlane:
            polygon(cr, {{cx - s * 0.42, cy - s * 0.02},
                         {cx + s * 0.42, cy - s * 0.34},
                         {cx + s * 0.1, cy + s * 0.38},
                         {cx - s * 0.04, cy + s * 0.1}});
            source(cr, {1, 1, 1});
            cairo_fill(cr);
            // The darker fold shares two corners with the white wing, so the two shapes meet along
            // that edge without a gap.
            polygon(cr, {{cx - s * 0.04, cy + s * 0.1},
                         {cx + s * 0.42, cy - s * 0.34},
                         {cx - s * 0.02, cy + s * 0.32}});
            source(cr, hex(0xD8C8F0));
            cairo_fill(cr);
            break;
        case SyTickBg:
            circle(cr, cx, cy, s * 0.42);
            source(cr, hex(0x2A0A44));
            cairo_fill_preserve(cr);
            source(cr, hex(0xB58AE0));
            cairo_set_line_width(cr, s * 0.08);
            cairo_stroke(cr);
            break;
        case SyTick:
            cairo_move_to(cr, cx - s * 0.26, cy);
            cairo_line_to(cr, cx - s * 0.06, cy + s * 0.2);
            cairo_line_to(cr, cx + s * 0.3, cy - s * 0.24);
            source(cr, hex(0x1E5E1A));
            cairo_set_line_width(cr, s * 0.2);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            // The same tick is stroked at 0.2 s in dark green and then at 0.12 s in light green,
            // which leaves an edge of 0.04 s on each side. The path must survive the first stroke.
            cairo_stroke_preserve(cr);
            source(cr, hex(0x9BEA5C));
            cairo_set_line_width(cr, s * 0.12);
            cairo_stroke(cr);
            break;
        case SySlash:
            cairo_move_to(cr, s * 0.2, s * 0.8);
            cairo_line_to(cr, s * 0.8, s * 0.2);
            source(cr, hex(0x6A0A20));
            cairo_set_line_width(cr, s * 0.16);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke_preserve(cr);
            source(cr, hex(0xFF4A6A));
            cairo_set_line_width(cr, s * 0.1);
            cairo_stroke(cr);
            break;
        default:
            break;
    }
}

// Builds each goal picture from the piece painters or from other painters in this namespace,
// scaled by the frame width. Any number without a case, 0 included, shows the medal.
void objectiveSymbol(cairo_t* cr, const Frame& f) {
    const double cx = f.cx(), cy = f.cy(), s = f.width;
    switch (f.variant) {
        case 1:
            piece::potion(cr, 1, cx, cy, s * 0.9);
            break;
        case 2: {
            // A crown in an open treasure box.
            roundRect(cr, cx - s * 0.4, cy, s * 0.8, s * 0.36, s * 0.05);
            fillVertical(cr, cy, hex(0xB86B2A), cy + s * 0.36, hex(0x6E3512));
            source(cr, hex(0x3A1A06));
            cairo_set_line_width(cr, s * 0.03);
            cairo_stroke(cr);
            piece::crown(cr, cx, cy - s * 0.1, s * 0.6);
            // The gold strip is drawn after the crown so that it covers the crown's foot, which
            // makes the crown seem to stand inside the box.
            roundRect(cr, cx - s * 0.42, cy - s * 0.02, s * 0.84, s * 0.1, s * 0.03);
            fillVertical(cr, cy - s * 0.02, hex(0xFFE27A), cy + s * 0.08, hex(0xC27A0A));
            cairo_new_path(cr);
            break;
        }
        case 3:
            piece::crown(cr, cx, cy + 2, s * 0.52);
            // The bubble comes after the crown, so its surface lies over it.
            piece::bubble(cr, cx, cy, s * 0.44, 1);
            break;
        case 4: {
            Frame fire{f.width, f.height, 0, 1, 1};
            // The local Frame named fire hides the function of the same name, so the call needs
            // the namespace in front.
            paint::fire(cr, fire);
            break;
        }
        case 5: {
            Frame m{f.width, f.height, 0, 1, 0};
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_scale(cr, s / 116, s / 116);
            // Cairo applies the last transform first: the totem's 116-unit square is shifted so
            // its middle (58, 58) is at the origin, then scaled, then moved to the frame centre.
            // With s = 58 the scale is 0.5 and the far corner lands 29 units from the centre on
            // each axis.
            cairo_translate(cr, -58, -58);
            m.width = m.height = 116;
            magitekTotem(cr, m);
            cairo_restore(cr);
            break;
        }
        case 6: {
            glow(cr, cx, cy, s * 0.48, hex(0xB8FF7A), 0.8);
            polygon(cr, starPoints(cx, cy, s * 0.34, s * 0.14, 8, 0));
            source(cr, hex(0xF6FFD0), 0.9);
            cairo_fill(cr);
            glow(cr, cx, cy, s * 0.2, {1, 1, 1}, 0.9);
            break;
        }
        case 7: {
            Frame l{116, 116, 0, 1, 1};
            cairo_save(cr);
            // The picture is drawn 116 units wide from the origin, so scaling alone makes it span
            // 0 to s, and no translation is needed.
            cairo_scale(cr, s / 116, s / 116);
            lightning(cr, l);
            cairo_restore(cr);
            break;
        }
        case 8:
            piece::gem(cr, 1, cx - s * 0.18, cy + s * 0.12, s * 0.24);
            piece::gem(cr, 3, cx + s * 0.2, cy + s * 0.14, s * 0.24);
            piece::gem(cr, 6, cx, cy - s * 0.16, s * 0.26);
            break;
        default: {
            Frame m{116, 116, 0, 1, 0};
            cairo_save(cr);
            cairo_scale(cr, s / 116, s / 116);
            medal(cr, m);
            cairo_restore(cr);
        }
    }
}

// The variant is passed on unchanged as the gem kind, so the two numberings must agree.
void objectiveJewel(cairo_t* cr, const Frame& f) {
    piece::gem(cr, f.variant, f.cx(), f.cy(), f.width * 0.42);
}

void portrait(cairo_t* cr, const Frame& f) {
    // Round portraits: a silhouette for the player, and three painted rivals.
    struct Look {
        Rgb bg, skin, hair, cloth;
    };
    static const Look looks[] = {
        {hex(0x8A7AA0), hex(0xD8D0E0), hex(0xB0A8C0), hex(0xB0A8C0)},  // loading
        {hex(0x6A2AA8), hex(0xF2C8A0), hex(0x5A3A20), hex(0x3FA62E)},  // offline player
        {hex(0x2A6A9C), hex(0xE8B890), hex(0xC8602A), hex(0x8A3AB8)},  // Tobrin
        {hex(0x7A3A1A), hex(0xC89070), hex(0x2A1A10), hex(0xD8A020)},  // Maruk
        {hex(0x2A7A5A), hex(0xF8D8C0), hex(0xF0E0A0), hex(0xD7264A)},  // Sivel
    };
    const Look& l = looks[f.variant];
    const double cx = f.cx(), cy = f.cy(), r = f.width * 0.48;
    circle(cr, cx, cy, r);
    // The light centre of the gradient sits 0.3 r above the middle, and its radius of 1.3 r lets
    // the dark end reach past the lower edge.
    fillRadial(cr, cx, cy - r * 0.3, r * 1.3, lighter(l.bg, 0.3), darker(l.bg, 0.3));
    cairo_save(cr);
    // The clip takes the circle that fillRadial leaves as the current path. Clearing the path
    // before this point would make the clip empty, and nothing of the figure would show.
    cairo_clip(cr);
    // The shoulders reach down to 1.5 r, well past the circle, and rely on the clip to cut them to
    // its edge.
    ellipse(cr, cx, cy + r * 0.95, r * 0.75, r * 0.55);
    source(cr, l.cloth);
    cairo_fill(cr);
    circle(cr, cx, cy - r * 0.05, r * 0.38);
    source(cr, l.skin);
    cairo_fill(cr);
    // Row 0 skips hair and face, so it stays a plain silhouette of head and shoulders.
    if (f.variant >= 1) {
        cairo_new_path(cr);
        // With y growing downwards, the arc from pi to 2 pi is the upper half, and the fill closes
        // it with a straight hairline. The mouth below uses the lower half, which gives a smile.
        cairo_arc(cr, cx, cy - r * 0.1, r * 0.4, pi, 2 * pi);
        source(cr, l.hair);
        cairo_fill(cr);
        for (int s : {-1, 1}) {
            circle(cr, cx + s * r * 0.14, cy - r * 0.02, r * 0.05);
            source(cr, hex(0x2A1A30));
            cairo_fill(cr);
        }
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy + r * 0.08, r * 0.14, 0.3, pi - 0.3);
        source(cr, hex(0x8A3A3A));
        cairo_set_line_width(cr, r * 0.04);
        cairo_stroke(cr);
    }
    // The beard is the part of a circle below a chord about 0.11 r under the centre. The mouth
    // lies between 0.12 r and 0.22 r, so the beard, painted later, covers it.
    if (f.variant == 3) {  // a beard
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy + r * 0.05, r * 0.3, 0.2, pi - 0.2);
        source(cr, l.hair);
        cairo_fill(cr);
    }
    if (f.variant == 4) piece::crown(cr, cx, cy - r * 0.48, r * 0.5);
    cairo_restore(cr);
}

// The variant picks the stone colours and the trimmings: a glow behind the current node, moss on
// the locked one, and a sparkle on the other two.
void levelNode(cairo_t* cr, const Frame& f) {
    const double cx = f.cx(), cy = f.cy(), r = f.width * 0.45;
    static const Gloss looks[] = {
        {hex(0x9A8AA8), hex(0x5A4A68), hex(0x2A1E36)},  // locked: cold stone
        {hex(0xC87A10), hex(0x8A4A06), hex(0xFFE45A)},  // current: glowing amber in a gold rim
        {hex(0x8A50CC), hex(0x5A2498), hex(0x2E0A52)},  // passed: purple crystal
    };
    const Gloss& g = looks[f.variant];
    if (f.variant == 1) glow(cr, cx, cy, r * 1.12, hex(0xFFF0A0), 0.7);
    // A round gem-cut stone; the level number is drawn on it by the code.
    std::vector<Pt> outer = regular(cx, cy, r, 12, -pi / 2);
    polygon(cr, outer);
    shadowPath(cr, 0, 4, 0.45);
    source(cr, g.rim);
    cairo_fill(cr);
    // The face is the same 12-sided shape at 0.9 of the size, so the rim shows as an even band
    // whose corners line up with the facets.
    polygon(cr, regular(cx, cy, r * 0.9, 12, -pi / 2));
    fillVertical(cr, cy - r, g.top, cy + r, g.bottom);
    cairo_new_path(cr);
    // The highlight stays above the level number.
    ellipse(cr, cx, cy - r * 0.63, r * 0.5, r * 0.16);
    source(cr, {1, 1, 1}, 0.28);
    cairo_fill(cr);
    if (f.variant == 0) {
        // The rnd arguments depend only on the loop index, not on the frame, so locked nodes share
        // one moss pattern scaled to their size.
        for (int i = 0; i < 4; ++i) {
            double x = cx - r * 0.6 + r * 1.2 * rnd(i, 5), y = cy + r * 0.4 + r * 0.3 * rnd(i, 6);
            ellipse(cr, x, y, r * 0.16, r * 0.09);
            source(cr, hex(0x5BAF4A), 0.85);
            cairo_fill(cr);
        }
    } else {
        sparkle(cr, cx - r * 0.5, cy - r * 0.5, r * 0.24, {1, 1, 1}, 0.9);
    }
}

// Here the variant is a count, not a style: 0 lights no star, 2 lights the left two, and 3 or more
// lights the whole row.
void nodeStars(cairo_t* cr, const Frame& f) {
    const int lit = f.variant;
    const double s = f.height * 0.95;
    for (int i = 0; i < 3; ++i) {
        // Stars are spaced 0.78 of their size apart. The middle one is raised by 3 and the outer
        // ones lowered by 3, which gives the row a slight arch.
        double x = f.cx() + (i - 1) * s * 0.78, y = f.cy() + (i == 1 ? -3 : 3);
        Frame one{s, s, 0, 1, i < lit ? StarGold : StarPurple};
        cairo_save(cr);
        // star draws inside its own frame from the origin, so the origin moves to the corner that
        // puts the star's frame centre on (x, y).
        cairo_translate(cr, x - s / 2, y - s / 2);
        star(cr, one);
        cairo_restore(cr);
    }
}

void mapIconFrame(cairo_t* cr, const Frame& f) {
    // A ring with a transparent window 0.7 of the frame: the picture shows through it.
    const double cx = f.cx(), cy = f.cy(), r = f.width * 0.47, hole = f.width * 0.35;
    const Rgb top = f.variant == 0 ? hex(0xFFF0A0) : hex(0xE8D0FF);
    const Rgb bottom = f.variant == 0 ? hex(0xE09A12) : hex(0x7A38C0);
    circle(cr, cx, cy, r);
    circle(cr, cx, cy, hole);
    // Both circles are in the path, and the even-odd rule leaves the inner one open. It is set
    // before the shadow and the fill, and put back once the ring is done so that later shapes fill
    // normally.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    shadowPath(cr, 0, 3, 0.4);
    fillVertical(cr, cy - r, top, cy + r, bottom);
    cairo_new_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    circle(cr, cx, cy, r);
    source(cr, darker(bottom, 0.5));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // The inner edge reuses the colour and line width of the outer one.
    circle(cr, cx, cy, hole);
    cairo_stroke(cr);
    if (f.variant == 0)
        polygon(cr, starPoints(cx, cy - r * 0.86, 12, 5, 5, -pi / 2));
    else
        circle(cr, cx, cy - r * 0.84, 7);
    // The branches above only build the path, a small star or a dot at the top of the ring. This
    // one fill serves both.
    source(cr, {1, 1, 1});
    cairo_fill(cr);
}

// The variant is the index of the active page, whose dot is larger, gold and opaque. A value
// outside 0 to 2 leaves the dots in the quiet style.
void sliderDots(cairo_t* cr, const Frame& f) {
    for (int i = 0; i < 3; ++i) {
        double x = f.cx() + (i - 1) * f.width * 0.32;
        circle(cr, x, f.cy(), i == f.variant ? 9 : 6.5);
        source(cr, i == f.variant ? hex(0xFFC819) : hex(0xB599D7), i == f.variant ? 1 : 0.7);
        cairo_fill(cr);
    }
}

void coins(cairo_t* cr, const Frame& f) {
    // Heaps that grow with the package: 1, 3, 5, 8 and 12 coins.
    static const int counts[] = {1, 3, 5, 8, 12};
    const int n = counts[f.variant];
    const int widest = std::min(n, 5);
    // Coins in a row are 1.25 r apart, so a row of k coins is (1.25 k + 0.75) r wide. Solving this
    // for 90 % of the width keeps the widest row inside the frame, and the cap of 0.17 stops small
    // heaps from growing too large. At a width of 200, three coins use the cap, 34, while five get
    // about 25.7.
    const double r =
        n == 1 ? f.width * 0.36 : std::min(f.width * 0.17, f.width * 0.9 / (1.25 * widest + 0.75));
    for (int i = 0; i < n; ++i) {
        int row = i < 5 ? 0 : i < 9 ? 1 : 2;
        // The bottom row holds up to 5 coins, the next up to 4, and the rest go on top: 8 coins
        // split into 5 and 3, and 12 into 5, 4 and 3. The row's own count is needed to centre it.
        int inRow = row == 0 ? std::min(n, 5) : row == 1 ? std::min(n - 5, 4) : n - 9;
        int k = row == 0 ? i : row == 1 ? i - 5 : i - 9;
        double x = f.cx() + (k - (inRow - 1) / 2.0) * r * 1.25;
        // Rows rise by 1.05 r, less than a coin's height, so they overlap. Coins are drawn from
        // the bottom row up, which puts the higher rows in front.
        double y = f.height - r * 1.4 - row * r * 1.05;
        // A single coin ignores the heap layout and sits in the middle of the frame.
        if (n == 1) y = f.cy();
        piece::coin(cr, x, y, r);
    }
    if (f.variant >= 3) sparkle(cr, f.width * 0.3, f.height * 0.25, 10, {1, 1, 1}, 1);
}

void wheel(cairo_t* cr, const Frame& f) {
    // Eight sectors read clockwise from the top: 9 gold, 1 hammer, 1 gold, 2 hammers, 1 gold, 3 gold,
    // 1 hammer, 1 gold.
    struct Sector {
        bool hammer;
        int amount;
    };
    static const Sector sectors[] = {{false, 9}, {true, 1},  {false, 1}, {true, 2},
                                     {false, 1}, {false, 3}, {true, 1},  {false, 1}};
    const double cx = f.cx(), cy = f.cy(), r = f.width * 0.47;
    circle(cr, cx, cy, r + 8);
    shadowPath(cr, 0, 6, 0.45);
    fillVertical(cr, cy - r, hex(0xFFE27A), cy + r, hex(0xB86A08));
    cairo_new_path(cr);
    for (int i = 0; i < 8; ++i) {
        // Sector i is centred on i * 45 degrees clockwise from the top.
        double mid = -pi / 2 + i * pi / 4;
        cairo_move_to(cr, cx, cy);
        // The path starts at the centre, so the arc adds the first straight edge by itself and
        // closing the path adds the second. Each sector reaches pi / 8 to either side of its
        // middle.
        cairo_arc(cr, cx, cy, r, mid - pi / 8, mid + pi / 8);
        cairo_close_path(cr);
        source(cr, i % 2 ? hex(0x6A2AA8) : hex(0x8A4AC8));
        cairo_fill(cr);
        const Sector& s = sectors[i];
        double px = cx + std::cos(mid) * r * 0.62, py = cy + std::sin(mid) * r * 0.62;
        cairo_save(cr);
        cairo_translate(cr, px, py);
        // Turns the contents so that their top points to the rim: sector 0 stays upright and
        // sector 4, at the bottom, is upside down.
        cairo_rotate(cr, mid + pi / 2);
        if (s.hammer)
            piece::hammer(cr, 0, 6, 70, 0);
        else
            piece::coin(cr, 0, 10, 24);
        // Hammers are labelled as a multiple, such as "x2", and gold with the bare number, such as
        // "9".
        std::string label = (s.hammer ? "x" : "") + std::to_string(s.amount);
        source(cr, {1, 1, 1});
        // A negative y points towards the rim after the rotation, so the number stands outside the
        // picture. The path is kept after the fill for the dark outline.
        textPath(cr, label, "Lato-Black.ttf", 40, 0, -20, 0.5);
        cairo_fill_preserve(cr);
        source(cr, hex(0x2E0A4E));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    // The dividers need a loop of their own after the sectors are complete. Drawn in the first
    // loop, half of a line would be painted over by the next sector.
    for (int i = 0; i < 8; ++i) {
        double a = -pi / 2 + pi / 8 + i * pi / 4;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
        source(cr, hex(0xFFC819));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        // The studs sit on the dividers at r + 2 with radius 6, so they reach from r - 4 to r + 8,
        // the outer edge of the gold ring.
        circle(cr, cx + std::cos(a) * (r + 2), cy + std::sin(a) * (r + 2), 6);
        fillRadial(cr, cx + std::cos(a) * r - 2, cy + std::sin(a) * r - 2, 7, hex(0xFFFFFF), hex(0xFFC819));
        // The radial fill keeps its path. Without this, the next divider's stroke would also
        // outline the stud.
        cairo_new_path(cr);
    }
    // The hub is drawn last because it hides the point where the dividers meet.
    circle(cr, cx, cy, r * 0.16);
    fillRadial(cr, cx - 8, cy - 8, r * 0.2, hex(0xFFF6B0), hex(0xD98C0A));
    source(cr, hex(0x7A3A06));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    polygon(cr, starPoints(cx, cy, r * 0.1, r * 0.045, 5, -pi / 2));
    source(cr, {1, 1, 1});
    cairo_fill(cr);
}

void pointerWheel(cairo_t* cr, const Frame& f) {
    // Light grey: the code tints it red while spinning and green when it stops.
    const double cx = f.cx(), w = f.width;
    cairo_new_path(cr);
    // The upper half circle runs from left to right, then a line goes down to the tip and closing
    // the path returns to the left side, which makes a drop pointing down. The outline is kept
    // through shadow and fill for the grey edge.
    cairo_arc(cr, cx, w * 0.45, w * 0.4, pi, 2 * pi);
    cairo_line_to(cr, cx, f.height - 4);
    cairo_close_path(cr);
    shadowPath(cr, 0, 3, 0.4);
    fillVertical(cr, 0, {1, 1, 1}, f.height, hex(0xC8C8C8));
    source(cr, hex(0x505050));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    circle(cr, cx, w * 0.45, w * 0.16);
    source(cr, hex(0xE8E8E8));
    cairo_fill_preserve(cr);
    source(cr, hex(0x707070));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

}  // namespace art::paint
