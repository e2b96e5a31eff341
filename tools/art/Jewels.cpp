/*
 * Draws the jewels, the marks of the bombs and other game art, such as a crown, a flask, a coin
 * and an ornate panel, as vector shapes on a cairo context. The art::piece functions mostly take a
 * centre and a size, so they work at different scales; the art::paint functions take a Frame and
 * combine those pieces around its centre, mostly at fixed sizes. A jewel's colour number picks
 * both its outline in gemOutline and its shades in gem, and potion reuses the outline through
 * gemEmblem. Layers are painted back to front, so the order of calls is the stacking order.
 * cairo_save and cairo_restore do not cover the current path, which is why many steps empty it
 * with cairo_new_path.
 */
#include "tools/art/Painters.h"
#include "tools/art/PieceArt.h"

#include <algorithm>
#include <cmath>

namespace art::piece {

using namespace draw;

namespace {

// The light falls from the upper left on every piece.
const Pt light = {-0.55, -0.83};

// Samples the classic heart curve at 28 steps. Cairo's y axis points down, so the curve's y is
// negated to keep the lobes on top. The widest points reach 16 / 16.5 = 0.97 r from cx, while the
// tip at i = 14 lies (17 + 2.5) / 16.5 = 1.18 r below cy, so the shape extends past r at the
// bottom.
std::vector<Pt> heartPoints(double cx, double cy, double r) {
    std::vector<Pt> pts;
    for (int i = 0; i < 28; ++i) {
        double t = 2 * pi * i / 28;
        double x = 16 * std::pow(std::sin(t), 3);
        double y = -(13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t));
        pts.push_back({cx + x * r / 16.5, cy + (y + 2.5) * r / 16.5});
    }
    return pts;
}

// Walks clockwise on screen from the tip at t = 0. The tip lands 0.88 r above cy and the bottom,
// at i = 11, 1.11 r below it, so the drop is about 2 r tall but not centred on cy; gem corrects
// that with fitted.
std::vector<Pt> dropPoints(double cx, double cy, double r) {
    std::vector<Pt> pts;
    const int n = 22;
    for (int i = 0; i < n; ++i) {
        double t = 2 * pi * i / n;
        // A circle pulled to a point at the top.
        double s = std::sin(t / 2);
        // The factor s is 0 at the tip and 1 at the bottom, so the width factor grows from 0.35 to
        // 1. This narrows the upper part and puts the widest place slightly below the middle.
        double x = std::sin(t) * (0.35 + 0.65 * s);
        double y = -std::cos(t);
        pts.push_back({cx + x * r * 0.86, cy + (y * 1.05 + 0.12) * r * 0.95});
    }
    return pts;
}

// Mean of the corner points, not of the area, so a cluster of points pulls it to their side. The
// list must not be empty, or the division gives no usable point.
Pt centroid(const std::vector<Pt>& p) {
    Pt c{0, 0};
    for (const Pt& q : p)
        c = {c.x + q.x, c.y + q.y};
    return {c.x / p.size(), c.y / p.size()};
}

// The outline moved so its box is centred on (cx, cy) and shrunk so it reaches at most 1.03 r from it: with
// the rim and the shadow every jewel keeps about 6 % of its cell clear.
std::vector<Pt> fitted(std::vector<Pt> pts, double cx, double cy, double r) {
    // Start values far outside any drawing, so the first point replaces all four limits.
    double x0 = 1e18, x1 = -1e18, y0 = 1e18, y1 = -1e18;
    for (const Pt& p : pts) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    const double bx = (x0 + x1) / 2, by = (y0 + y1) / 2;
    // The cap of 1 means an outline is shrunk but not enlarged. The diamond has a half height of
    // r, which gives 1.03 r / r = 1.03, so k stays 1 and it is just moved. The 1e-9 avoids
    // dividing by zero when the points coincide.
    const double k = std::min(1.0, 1.03 * r / std::max({(x1 - x0) / 2, (y1 - y0) / 2, 1e-9}));
    for (Pt& p : pts)
        p = {cx + (p.x - bx) * k, cy + (p.y - by) * k};
    return pts;
}

// Each side cut into equal parts.
std::vector<Pt> split(const std::vector<Pt>& pts, int parts) {
    // A side adds its start point and the points between, but not its end, because the next side
    // adds that one. Nothing is doubled, so a triangle cut in 3 gives 9 points and the eight-sided
    // cushion cut in 2 gives 16.
    std::vector<Pt> out;
    for (size_t i = 0; i < pts.size(); ++i) {
        const Pt& a = pts[i];
        const Pt& b = pts[(i + 1) % pts.size()];
        for (int k = 0; k < parts; ++k)
            out.push_back({a.x + (b.x - a.x) * k / parts, a.y + (b.y - a.y) * k / parts});
    }
    return out;
}

}  // namespace

// Silhouette for a colour number, used by both gem and gemEmblem so that a jewel and its emblem
// share a shape. The shapes are tuned by eye to look equally large, not to fill the same box. The
// start angle -pi / 2 points up because y grows downward. Numbers without a case of their own, 8
// among them, get the hexagon.
std::vector<Pt> gemOutline(int c, double cx, double cy, double r) {
    switch (c) {
        case 1:
            return regular(cx, cy, r * 0.9, 16, -pi / 2);
        case 2: {  // cushion square
            std::vector<Pt> pts;
            // h is half the side and k the length cut off at a corner. The points run clockwise
            // from the top left, giving straight sides of 2 * (0.84 - 0.24) r = 1.2 r joined by
            // short slanted corners.
            double h = r * 0.84, k = r * 0.24;
            pts = {{cx - h + k, cy - h}, {cx + h - k, cy - h}, {cx + h, cy - h + k}, {cx + h, cy + h - k},
                   {cx + h - k, cy + h}, {cx - h + k, cy + h}, {cx - h, cy + h - k}, {cx - h, cy - h + k}};
            return pts;
        }
        case 3:
            return dropPoints(cx, cy, r);
        case 4:
            // A triangle that points up reaches further above its centre than below it, so the
            // centre is lowered to bring the visible shape nearer to cy.
            return regular(cx, cy + r * 0.16, r * 1.02, 3, -pi / 2);
        case 5:
            return heartPoints(cx, cy, r * 0.98);
        case 6:
            return {{cx, cy - r}, {cx + r * 0.74, cy}, {cx, cy + r}, {cx - r * 0.74, cy}};
        case 7:
            return starPoints(cx, cy + r * 0.06, r * 1.02, r * 0.5, 5, -pi / 2);
        default:
            return regular(cx, cy, r * 0.92, 6, -pi / 2);
    }
}

namespace {

// Light, body and shadow of each colour: shadows shift in hue instead of going grey.
struct GemShades {
    uint32_t light, body, shadow;
};
// Indexed by colour number, with the grey entry 0 as the fallback. The order has to match the
// cases in gemOutline, and a further colour needs both a new entry here and a wider range check in
// gem.
const GemShades gemShades[] = {
    {0xFFFFFF, 0x9E9E9E, 0x404040}, {0xC4F2FF, 0x2F9BFF, 0x1230A0}, {0xFFE0B0, 0xC07A38, 0x5A2A10},
    {0xD8FFB8, 0x2FCB55, 0x0A6038}, {0xFFE8A8, 0xFF8A1C, 0xB83206}, {0xFFE4F6, 0xFF68C4, 0xA0146E},
    {0xFFC0C4, 0xEE2840, 0x780418}, {0xFFFCD8, 0xFFD21F, 0xC86A00}, {0xF2D8FF, 0xA450FF, 0x440E96},
};

}  // namespace

// Paints a cut stone in layers: shadow, dark body, a ring of crown facets, the flat table, the rim
// and finally the highlights. The outline is built first, and the table is a smaller copy of it
// with the same number of points, so facet i joins side i of both.
void gem(cairo_t* cr, int c, double cx, double cy, double r) {
    // A number outside 1 to 8 takes the grey shades and, through gemOutline, the hexagon, so it
    // still draws a stone and does not index past the table.
    const GemShades& shades = gemShades[(c >= 1 && c <= 8) ? c : 0];
    const Rgb base = hex(shades.body);
    const Rgb lite = hex(shades.light), deep = hex(shades.shadow);
    std::vector<Pt> outer = fitted(gemOutline(c, cx, cy, r), cx, cy, r);
    // The triangle and the cushion have few sides: split them so their crowns catch light facet by facet.
    if (c == 2 || c == 4) outer = split(outer, c == 4 ? 3 : 2);
    // The evenly spaced points added by split leave this mean where it was. For the triangle the
    // middle is then lowered a little, which moves the table, the highlights and the directions
    // used for shading together.
    Pt mid = centroid(outer);
    if (c == 4) mid.y += r * 0.05;
    // Size of the table relative to the outline. A smaller value leaves wider crown facets, so the
    // star, at 0.42, has the widest ones in proportion to its size.
    const double tableScale = c == 7 ? 0.42 : c == 6 || c == 4 ? 0.46 : c == 2 ? 0.5 : 0.56;
    // The broad flat-sided cuts get a stronger fall of light across their facets.
    const double relief = c == 2 || c == 4 ? 0.7 : 0.5;
    // The copy is also shifted up and left, towards the light. That makes the crown look narrower
    // on the lit side and wider on the shaded side, as if the stone had depth.
    std::vector<Pt> table;
    for (const Pt& p : outer)
        table.push_back(
            {mid.x + (p.x - mid.x) * tableScale - r * 0.04, mid.y + (p.y - mid.y) * tableScale - r * 0.05});

    cairo_save(cr);
    // Round joins keep the outline from growing long spikes at the sharp tips of the star and the
    // diamond.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Ground shadow, then the body.
    polygon(cr, outer);
    shadowPath(cr, 0, r * 0.08, 0.35);
    cairo_new_path(cr);
    polygon(cr, outer);
    // The whole body is filled with the shadow colour before the facets. Neighbouring facets have
    // soft, antialiased edges, and without this layer the background would shimmer through the
    // seams.
    source(cr, deep);
    cairo_fill(cr);
    const size_t n = outer.size();
    for (size_t i = 0; i < n; ++i) {
        const Pt& a = outer[i];
        const Pt& b = outer[(i + 1) % n];
        Pt m{(a.x + b.x) / 2, (a.y + b.y) / 2};
        // The direction from the middle to the side's midpoint stands in for the facet's normal.
        // It needs no winding order, but a side whose midpoint fell exactly on the middle would
        // give a zero length and break the division below.
        Pt normal{m.x - mid.x, m.y - mid.y};
        double len = std::hypot(normal.x, normal.y);
        normal = {normal.x / len, normal.y / len};
        // The light vector is almost one unit long, so the dot product runs from about -1 to 1. A
        // facet facing straight up gets 0.5 + 0.5 * 0.83 = 0.915, one facing down 0.085. With a
        // relief of 0.7 the same facets give 1.08 and -0.08, which is why the clamp is needed.
        double lit = clamp01(0.5 + relief * (normal.x * light.x + normal.y * light.y));
        // Both ramps meet in the base colour at 0.5, so there is no jump between them. The upper
        // ramp stops at 0.75 of the way to the light shade, which leaves the table and highlights
        // room to be brighter.
        Rgb facet = lit < 0.5 ? mix(deep, base, lit * 2) : mix(base, lite, (lit - 0.5) * 1.5);
        polygon(cr, {a, b, table[(i + 1) % n], table[i]});
        source(cr, facet);
        // The path is kept so that the thin dark line that separates the facets follows the same
        // four corners.
        cairo_fill_preserve(cr);
        source(cr, deep, 0.35);
        cairo_set_line_width(cr, r * 0.02);
        cairo_stroke(cr);
        // Star facet between the table and the girdle.
        polygon(cr, {table[i], m, table[(i + 1) % n]});
        // Half transparent, so the facet colour beneath still shows and the small triangle reads
        // as a second, lighter cut.
        source(cr, mix(facet, lite, 0.25), 0.55);
        cairo_fill(cr);
    }
    // The table: a bright window lit from the upper left.
    polygon(cr, table);
    cairo_pattern_t* p =
        cairo_pattern_create_linear(mid.x - r * 0.5, mid.y - r * 0.6, mid.x + r * 0.4, mid.y + r * 0.5);
    stop(p, 0, mix(lite, {1, 1, 1}, 0.4));
    stop(p, 0.5, mix(base, lite, 0.45));
    stop(p, 1, base);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so the local one has to be released or
    // it leaks. The other patterns here follow the same rule.
    cairo_pattern_destroy(p);
    // Rim.
    polygon(cr, outer);
    source(cr, darker(deep, 0.35));
    // The stroke is centred on the outline, so half of it, 0.0275 r, lies outside. Added to the
    // limit of 1.03 r from fitted, the stone reaches about 1.06 r before its shadow.
    cairo_set_line_width(cr, r * 0.055);
    cairo_stroke(cr);
    // Inner glow and sparkle.
    glow(cr, mid.x - r * 0.22, mid.y - r * 0.3, r * 0.45, {1, 1, 1}, 0.45);
    sparkle(cr, mid.x - r * 0.34, mid.y - r * 0.38, r * 0.32, {1, 1, 1}, 0.95);
    cairo_restore(cr);
}

// Flat silhouette without facets. It uses the raw outline and skips fitted, so a shape may sit off
// centre: the heart's tip ends about 1.16 r below cy. Callers have to leave room for that.
void gemEmblem(cairo_t* cr, int c, double cx, double cy, double r, Rgb colour, double alpha) {
    polygon(cr, gemOutline(c, cx, cy, r));
    source(cr, colour, alpha);
    cairo_fill(cr);
}

// The crown fills a box w wide and 0.7 w high, centred on (cx, cy), and the beads on its points
// stick out by a further 0.055 w. The outline is drawn first, then the band over its foot, then
// stones made with gem, and last the beads.
void crown(cairo_t* cr, double cx, double cy, double w) {
    const double h = w * 0.7, x0 = cx - w / 2, y0 = cy - h / 2;
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_new_path(cr);
    cairo_move_to(cr, x0 + w * 0.06, y0 + h * 0.86);
    cairo_line_to(cr, x0, y0 + h * 0.22);
    cairo_line_to(cr, x0 + w * 0.28, y0 + h * 0.5);
    cairo_line_to(cr, cx, y0);
    cairo_line_to(cr, x0 + w * 0.72, y0 + h * 0.5);
    cairo_line_to(cr, x0 + w, y0 + h * 0.22);
    cairo_line_to(cr, x0 + w * 0.94, y0 + h * 0.86);
    cairo_close_path(cr);
    shadowPath(cr, 0, w * 0.05, 0.35);
    fillVertical(cr, y0, hex(0xFFF3A0), y0 + h, hex(0xE09A12));
    source(cr, hex(0x8A4B06));
    cairo_set_line_width(cr, w * 0.045);
    cairo_stroke(cr);
    // The band hides the foot of the zigzag. Its stroke further down has no width of its own and
    // uses the one set for the outline.
    roundRect(cr, x0 + w * 0.04, y0 + h * 0.78, w * 0.92, h * 0.22, w * 0.05);
    fillVertical(cr, y0 + h * 0.78, hex(0xFFE07A), y0 + h, hex(0xC77A0A));
    source(cr, hex(0x8A4B06));
    cairo_stroke(cr);
    const double gy = y0 + h * 0.6;
    gem(cr, 6, cx, gy, w * 0.11);
    gem(cr, 1, cx - w * 0.3, gy + h * 0.06, w * 0.075);
    gem(cr, 3, cx + w * 0.3, gy + h * 0.06, w * 0.075);
    for (double px : {x0, cx, x0 + w}) {
        // The exact comparison works because the list holds cx itself, not a recomputed value. The
        // middle point is the tallest; the two outer ones sit 0.22 h lower, matching the outline
        // above.
        double py = px == cx ? y0 : y0 + h * 0.22;
        circle(cr, px, py, w * 0.055);
        fillRadial(cr, px - w * 0.015, py - w * 0.015, w * 0.06, hex(0xFFFFFF), hex(0xF2B420));
        cairo_new_path(cr);
    }
    sparkle(cr, cx - w * 0.22, y0 + h * 0.42, w * 0.12, {1, 1, 1}, 0.9);
    cairo_restore(cr);
}

// Nearly clear in the middle and brighter towards the rim, so it can be laid over a finished
// drawing, as totem does. alpha scales the opacity of each layer.
void bubble(cairo_t* cr, double cx, double cy, double r, double alpha) {
    cairo_save(cr);
    circle(cr, cx, cy, r);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.35, r * 0.1, cx, cy, r);
    stop(p, 0, hex(0xFFFFFF), 0.12 * alpha);
    stop(p, 0.75, hex(0xA8E8FF), 0.12 * alpha);
    stop(p, 0.93, hex(0xC9A8FF), 0.45 * alpha);
    stop(p, 1, hex(0xFFFFFF), 0.75 * alpha);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // cairo_arc draws a straight line from an existing current point to its start, so the path
    // must be empty before a free-standing arc. The angles from 1.1 pi to 1.45 pi lie at the upper
    // left, where the light comes from.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r * 0.78, pi * 1.1, pi * 1.45);
    source(cr, {1, 1, 1}, 0.85 * alpha);
    cairo_set_line_width(cr, r * 0.09);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    circle(cr, cx + r * 0.5, cy + r * 0.45, r * 0.07);
    source(cr, {1, 1, 1}, 0.6 * alpha);
    cairo_fill(cr);
    cairo_restore(cr);
}

void cloud(cairo_t* cr, double cx, double cy, double w, double alpha) {
    struct Puff {
        double x, y, r;
    };
    // Centres and radii as fractions of w. Together the puffs span about 1.05 w across and 0.7 w
    // down, so the cloud is slightly wider than the w it is given.
    static const Puff puffs[] = {
        {-0.32, 0.08, 0.2}, {-0.12, -0.08, 0.26}, {0.14, -0.1, 0.24}, {0.34, 0.06, 0.19}, {0.0, 0.12, 0.24}};
    cairo_save(cr);
    cairo_new_path(cr);
    for (const Puff& p : puffs)
        circle(cr, cx + p.x * w, cy + p.y * w, p.r * w);
    // With the winding rule overlapping circles stay filled; the even-odd rule would cut holes
    // where two puffs overlap.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // Outline under the fill, drawn in a group so that overlapping puffs show one edge only.
    cairo_push_group(cr);
    shadowPath(cr, 0, w * 0.05, 0.3);
    source(cr, hex(0x6E7FC0));
    cairo_set_line_width(cr, w * 0.05);
    // The stroke comes before the fill, which then covers the lines inside the cloud and the inner
    // half of the outer line. What remains is one edge 0.025 w wide.
    cairo_stroke_preserve(cr);
    fillVertical(cr, cy - w * 0.3, hex(0xFFFFFF), cy + w * 0.3, hex(0xB9C8F5));
    cairo_new_path(cr);
    cairo_pop_group_to_source(cr);
    // Fading the finished group at once keeps the shadow, the edge and the fill from showing
    // through one another when alpha is below 1.
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

// h is the full height: the cork starts 0.47 h above cy and the round body ends 0.14 h + 0.33 h =
// 0.47 h below it. The colour number gives both the liquid's colour and the emblem floating in it.
void potion(cairo_t* cr, int c, double cx, double cy, double h) {
    const Rgb base = jewelColour(c);
    const double r = h * 0.33, by = cy + h * 0.14;
    cairo_save(cr);
    // Flask: a round body with a neck.
    cairo_new_path(cr);
    // The arc runs from just right of the top, round the bottom, to just left of the top. The gap
    // of 0.84 radians is closed by the two lines up to the neck, whose open end the cork later
    // covers.
    cairo_arc(cr, cx, by, r, -pi / 2 + 0.42, 1.5 * pi - 0.42);
    cairo_line_to(cr, cx - r * 0.36, cy - h * 0.34);
    cairo_line_to(cr, cx + r * 0.36, cy - h * 0.34);
    cairo_close_path(cr);
    shadowPath(cr, 0, h * 0.04, 0.35);
    source(cr, hex(0xE8F4FF), 0.35);
    cairo_fill_preserve(cr);
    // The outline is needed again for the clip and for the final stroke, but building the liquid
    // replaces the current path. This copy belongs to the function and is destroyed after its last
    // use.
    cairo_path_t* flask = cairo_copy_path(cr);
    cairo_new_path(cr);
    // Liquid filling the lower part, with a wavy surface.
    cairo_save(cr);
    cairo_append_path(cr, flask);
    cairo_clip(cr);
    const double level = by - r * 0.2;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - r * 1.2, level);
    // One control point above the level and one below make the wave. The shape runs out to 1.2 r
    // on both sides, beyond the glass, and leaves it to the clip to cut it to the flask.
    cairo_curve_to(cr, cx - r * 0.4, level - r * 0.18, cx + r * 0.3, level + r * 0.18, cx + r * 1.2, level);
    cairo_line_to(cr, cx + r * 1.2, by + r * 1.2);
    cairo_line_to(cr, cx - r * 1.2, by + r * 1.2);
    cairo_close_path(cr);
    fillVertical(cr, level, lighter(base, 0.35), by + r, darker(base, 0.35));
    cairo_new_path(cr);
    // Drawn while the clip is active, so the emblem cannot spill over the glass. At 0.42 r even
    // the heart's tip stays inside, 0.2 r + 0.42 * 1.16 r = 0.69 r below the centre of the body.
    gemEmblem(cr, c, cx, by + r * 0.2, r * 0.42, {1, 1, 1}, 0.85);
    glow(cr, cx - r * 0.2, level + r * 0.3, r * 0.7, lighter(base, 0.6), 0.35);
    // Ends the clip before the outline is stroked; otherwise its outer half would be cut away.
    cairo_restore(cr);
    cairo_append_path(cr, flask);
    source(cr, hex(0x3A1656));
    cairo_set_line_width(cr, h * 0.035);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_path_destroy(flask);
    // Glass shine and cork.
    cairo_new_path(cr);
    cairo_arc(cr, cx, by, r * 0.74, pi * 1.05, pi * 1.4);
    source(cr, {1, 1, 1}, 0.8);
    cairo_set_line_width(cr, h * 0.05);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    roundRect(cr, cx - r * 0.5, cy - h * 0.47, r, h * 0.16, h * 0.04);
    fillVertical(cr, cy - h * 0.47, hex(0xD79A5C), cy - h * 0.31, hex(0x8A5426));
    source(cr, hex(0x4A2A10));
    cairo_set_line_width(cr, h * 0.025);
    cairo_stroke(cr);
    sparkle(cr, cx + r * 0.45, by - r * 0.45, r * 0.28, {1, 1, 1}, 0.9);
    cairo_restore(cr);
}

// Drawn upright around the origin and turned by the context, so the coordinates below ignore the
// angle. Handle and head together reach from -0.42 to 0.42 of the size, so the hammer turns about
// its middle.
void hammer(cairo_t* cr, double cx, double cy, double size, double angle) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    const double s = size;
    roundRect(cr, -s * 0.06, -s * 0.2, s * 0.12, s * 0.62, s * 0.05);
    shadowPath(cr, s * 0.02, s * 0.03, 0.35);
    cairo_pattern_t* wood = cairo_pattern_create_linear(-s * 0.06, 0, s * 0.06, 0);
    stop(wood, 0, hex(0xC98A4B));
    stop(wood, 0.5, hex(0xE8B07A));
    stop(wood, 1, hex(0x8A5426));
    cairo_set_source(cr, wood);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(wood);
    source(cr, hex(0x4A2A10));
    cairo_set_line_width(cr, s * 0.025);
    cairo_stroke(cr);
    // The head is painted after the handle to hide its upper end.
    roundRect(cr, -s * 0.34, -s * 0.42, s * 0.68, s * 0.26, s * 0.06);
    shadowPath(cr, s * 0.02, s * 0.03, 0.35);
    fillVertical(cr, -s * 0.42, hex(0xF1F4FF), -s * 0.16, hex(0x6F7A99));
    source(cr, hex(0x2C2F45));
    cairo_stroke(cr);
    // Left edges of the two gold bands. With a width of 0.06 they cover -0.22 to -0.16 and 0.16 to
    // 0.22, a mirrored pair, and they stand 0.01 proud of the head above and below.
    for (double bx : {-0.22, 0.16}) {
        roundRect(cr, s * bx, -s * 0.43, s * 0.06, s * 0.28, s * 0.02);
        fillVertical(cr, -s * 0.43, hex(0xFFE68A), -s * 0.15, hex(0xC98A10));
        cairo_new_path(cr);
    }
    sparkle(cr, -s * 0.24, -s * 0.36, s * 0.1, {1, 1, 1}, 0.9);
    cairo_restore(cr);
}

// Splits the straight line into seven parts and pushes the inner points sideways by amounts drawn
// from seed. The two ends must differ, because the sideways direction is divided by their
// distance.
void lightningBolt(cairo_t* cr, double x0, double y0, double x1, double y1, double width, unsigned seed,
                   Rgb colour, double alpha) {
    const int steps = 7;
    std::vector<Pt> pts;
    double dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
    double nx = -dy / len, ny = dx / len;
    for (int i = 0; i <= steps; ++i) {
        double t = double(i) / steps;
        // The ends stay fixed so that the bolt meets its targets. Subtracting 0.5 lets the points
        // swing to both sides, and the offset scales with the length: on a bolt 100 long, a value
        // of 0.75 moves the point by 7.
        double off = (i == 0 || i == steps) ? 0 : (rnd(seed, i) - 0.5) * len * 0.28;
        pts.push_back({x0 + dx * t + nx * off, y0 + dy * t + ny * off});
    }
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The points are computed once, so three strokes follow exactly the same line: a wide faint
    // halo, a narrower coloured body and a thin white core.
    for (int pass = 0; pass < 3; ++pass) {
        cairo_new_path(cr);
        cairo_move_to(cr, pts[0].x, pts[0].y);
        for (size_t i = 1; i < pts.size(); ++i)
            cairo_line_to(cr, pts[i].x, pts[i].y);
        const double widths[] = {width * 3.2, width * 1.5, width * 0.55};
        const double alphas[] = {0.25, 0.7, 1.0};
        source(cr, pass == 2 ? Rgb{1, 1, 1} : colour, alpha * alphas[pass]);
        cairo_set_line_width(cr, widths[pass]);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void flame(cairo_t* cr, double cx, double baseY, double w, double h, double phase, Rgb outer, Rgb inner,
           double alpha) {
    // The foot stays at (cx, baseY) for every scale, so the three tongues nest inside each other.
    // Only the upper part sways, the tip by 1.6 times the sway: with w = 100 and phase = 0.25 the
    // outer tip moves 12.8 to the right. Phases 0 and 1 give the same shape, so the motion can
    // loop.
    auto tongue = [&](double scale, Rgb col, double a) {
        const double hw = w * scale / 2, hh = h * scale;
        const double sway = std::sin(phase * 2 * pi) * w * 0.08 * scale;
        cairo_new_path(cr);
        cairo_move_to(cr, cx, baseY);
        cairo_curve_to(cr, cx - hw * 1.25, baseY, cx - hw * 1.05, baseY - hh * 0.55, cx - hw * 0.35 + sway,
                       baseY - hh * 0.78);
        cairo_curve_to(cr, cx - hw * 0.2 + sway, baseY - hh * 0.9, cx + sway * 1.5, baseY - hh * 0.95,
                       cx + sway * 1.6, baseY - hh);
        cairo_curve_to(cr, cx + hw * 0.45 + sway, baseY - hh * 0.75, cx + hw * 1.15, baseY - hh * 0.5,
                       cx + hw * 1.0, baseY - hh * 0.22);
        cairo_curve_to(cr, cx + hw * 0.95, baseY - hh * 0.02, cx + hw * 0.5, baseY, cx, baseY);
        cairo_close_path(cr);
        source(cr, col, a);
        cairo_fill(cr);
    };
    glow(cr, cx, baseY - h * 0.35, w * 0.85, outer, 0.45 * alpha);
    tongue(1.0, outer, alpha);
    tongue(0.7, mix(outer, inner, 0.5), alpha);
    tongue(0.42, inner, alpha);
}

void coin(cairo_t* cr, double cx, double cy, double r) {
    cairo_save(cr);
    // A dark ellipse set lower gives the coin its thickness: it ends 1.07 r below cy, so a thin
    // lip shows under the face.
    ellipse(cr, cx, cy + r * 0.12, r, r * 0.95);
    source(cr, hex(0x9A5A05));
    cairo_fill(cr);
    circle(cr, cx, cy, r);
    fillRadial(cr, cx - r * 0.35, cy - r * 0.4, r * 1.3, hex(0xFFF6B0), hex(0xE8A10E));
    source(cr, hex(0x9A5A05));
    cairo_set_line_width(cr, r * 0.09);
    cairo_stroke(cr);
    circle(cr, cx, cy, r * 0.7);
    source(cr, hex(0xC98306), 0.8);
    cairo_set_line_width(cr, r * 0.06);
    cairo_stroke(cr);
    polygon(cr, starPoints(cx, cy + r * 0.03, r * 0.46, r * 0.2, 5, -pi / 2));
    source(cr, hex(0xFFF0A0));
    cairo_fill_preserve(cr);
    source(cr, hex(0xB87306), 0.8);
    cairo_set_line_width(cr, r * 0.05);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void energy(cairo_t* cr, double cx, double cy, double h) {
    // A glowing moss-green crystal with a lightning mark: the game's energy.
    cairo_save(cr);
    glow(cr, cx, cy, h * 0.62, hex(0x9CFF6A), 0.5);
    // Points run clockwise from the top tip. The crystal is h tall and 0.6 h wide, with its
    // shoulders higher than its lower corners are low, so it tapers towards the foot.
    std::vector<Pt> shard = {
        {cx, cy - h * 0.5}, {cx + h * 0.3, cy - h * 0.16}, {cx + h * 0.24, cy + h * 0.3},
        {cx, cy + h * 0.5}, {cx - h * 0.24, cy + h * 0.3}, {cx - h * 0.3, cy - h * 0.16}};
    polygon(cr, shard);
    shadowPath(cr, 0, h * 0.04, 0.35);
    fillVertical(cr, cy - h * 0.5, hex(0xD8FFB0), cy + h * 0.5, hex(0x2F9B3F));
    source(cr, hex(0x145A25));
    cairo_set_line_width(cr, h * 0.04);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    polygon(cr, {{cx + h * 0.05, cy - h * 0.34},
                 {cx - h * 0.14, cy + h * 0.04},
                 {cx, cy + h * 0.04},
                 {cx - h * 0.05, cy + h * 0.34},
                 {cx + h * 0.15, cy - h * 0.05},
                 {cx + h * 0.01, cy - h * 0.05}});
    source(cr, hex(0xFFFBD0));
    cairo_fill_preserve(cr);
    source(cr, hex(0xE8A10E));
    cairo_set_line_width(cr, h * 0.02);
    cairo_stroke(cr);
    sparkle(cr, cx - h * 0.14, cy - h * 0.26, h * 0.12, {1, 1, 1}, 0.9);
    cairo_restore(cr);
}

// Builds a framed panel from a shadow, a gold plate, a violet inner field, moss and corner stones.
// The plate and its shadow stay inside the given box, but the moss and the glows may reach over
// its edge. The seed decides how the moss and lights are scattered.
void ornatePanel(cairo_t* cr, double x, double y, double w, double h, double r, unsigned seed) {
    // The frame grows with the shorter side within limits: a panel of 400 by 300 gets 9, a tiny
    // one 5 and a huge one 12.
    const double rim = std::clamp(std::min(w, h) * 0.03, 5.0, 12.0);
    cairo_save(cr);
    roundRect(cr, x, y + rim * 0.8, w, h - rim * 0.8, r);
    source(cr, pal::cover, 0.5);
    cairo_fill(cr);
    roundRect(cr, x, y, w, h - rim * 0.8, r);
    fillVertical(cr, y, hex(0xFFE68A), y + h, hex(0xB8680A));
    cairo_new_path(cr);
    roundRect(cr, x + rim * 0.45, y + rim * 0.45, w - rim * 0.9, h - rim * 1.7, r - rim * 0.45);
    source(cr, hex(0xFFF6C8), 0.7);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // The plate ends 0.8 rim above the bottom of the box to show the shadow there, so the inner
    // height loses that part as well. This leaves one rim of gold on each of the four sides; with
    // h = 300 and rim = 9 the field is 300 - 18 - 7.2 = 274.8 high.
    const double ix = x + rim, iy = y + rim, iw = w - 2 * rim, ih = h - 2 * rim - rim * 0.8;
    // A corner radius smaller than the rim would turn negative here, hence the lower limit.
    const double ir = std::max(r - rim, 2.0);
    roundRect(cr, ix, iy, iw, ih, ir);
    fillVertical(cr, iy, hex(0x62288F), iy + ih, hex(0x2A0848));
    cairo_save(cr);
    cairo_clip(cr);
    // A faint diamond lattice and a glow from the top.
    const double cell = 46;
    // A diagonal moves sideways by ih on its way down, so the loop starts ih to the left of the
    // field to cover its left side too. The clip trims what sticks out. One stroke for the whole
    // lattice keeps the crossings from becoming darker or lighter than the lines.
    for (double d = -ih; d < iw + ih; d += cell) {
        cairo_move_to(cr, ix + d, iy);
        cairo_line_to(cr, ix + d + ih, iy + ih);
        cairo_move_to(cr, ix + d, iy + ih);
        cairo_line_to(cr, ix + d + ih, iy);
    }
    source(cr, hex(0xC8A0FF), 0.06);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    glow(cr, ix + iw / 2, iy, std::max(iw, ih) * 0.6, hex(0xB070F0), 0.35);
    cairo_restore(cr);
    roundRect(cr, ix + 6, iy + 6, iw - 12, ih - 12, std::max(ir - 6, 2.0));
    source(cr, hex(0xD8B8FF), 0.22);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Moss along the top edge.
    const double mossW = w - 2 * r;
    for (int i = 0; i < int(mossW / 16); ++i) {
        // The last argument of rnd selects a separate value for size, height or colour, so that
        // these do not depend on each other. Panels lower than 200 get smaller tufts: at h = 100
        // the random part counts half.
        double px = x + r + mossW * rnd(seed, i), pr = 5 + 8 * rnd(seed, i, 1) * std::min(1.0, h / 200);
        ellipse(cr, px, y + rim * 0.6 + 2 * rnd(seed, i, 2), pr * 1.5, pr);
        source(cr, mix(hex(0x2E7D3A), hex(0x9CFF6A), rnd(seed, i, 3)));
        cairo_fill(cr);
    }
    for (int i = 0; i < int(mossW / 90) + 1; ++i)
        glow(cr, x + r + mossW * rnd(seed, i, 4), y + rim, 16, hex(0xD8FFA0), 0.7);
    // Corner crystals.
    const double k = std::clamp(std::min(w, h) * 0.035, 6.0, 14.0);
    for (int i = 0; i < 4; ++i) {
        // i % 2 picks the right side and i < 2 the top. The lower pair is raised by 0.8 rim
        // because the plate ends that much above the box.
        double cx = i % 2 ? x + w - r * 0.45 : x + r * 0.45,
               cy = i < 2 ? y + r * 0.45 : y + h - rim * 0.8 - r * 0.45;
        glow(cr, cx, cy, k * 2.4, hex(0xFFE08A), 0.55);
        polygon(cr, regular(cx, cy, k, 4, 0));
        fillVertical(cr, cy - k, hex(0xFFFFFF), cy + k, hex(0xF28B99));
        source(cr, hex(0x7A1E50), 0.8);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

}  // namespace art::piece

namespace art::paint {

using namespace draw;
using namespace piece;

namespace {

// Radius of a full-size jewel. With the limit in fitted and half the rim it reaches at most about
// 47 * 1.03 + 1.3 = 49.7 from the centre.
constexpr double gemRadius = 47;

// A bright double-headed arrow across the jewel: the mark of a line bomb.
void lineMark(cairo_t* cr, double cx, double cy, double len, bool vertical, Rgb tint) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // The arrow is laid out horizontally and turned a quarter for the column version, so both keep
    // the same proportions.
    if (vertical) cairo_rotate(cr, pi / 2);
    cairo_pattern_t* band = cairo_pattern_create_linear(0, -10, 0, 10);
    stop(band, 0, {1, 1, 1}, 0);
    stop(band, 0.5, {1, 1, 1}, 0.9);
    stop(band, 1, {1, 1, 1}, 0);
    cairo_rectangle(cr, -len * 0.42, -10, len * 0.84, 20);
    cairo_set_source(cr, band);
    cairo_fill(cr);
    cairo_pattern_destroy(band);
    for (int side : {-1, 1}) {
        // side mirrors the x values, so one list serves both ends. With len = 108 a tip lies at 54
        // and the back of the head at 19.4, which leaves the middle of the jewel covered by the
        // translucent band alone.
        std::vector<Pt> head = {{side * len * 0.5, 0},   {side * len * 0.3, -15}, {side * len * 0.33, -5},
                                {side * len * 0.18, -5}, {side * len * 0.18, 5},  {side * len * 0.33, 5},
                                {side * len * 0.3, 15}};
        polygon(cr, head);
        source(cr, {1, 1, 1});
        cairo_fill_preserve(cr);
        source(cr, darker(tint, 0.55));
        cairo_set_line_width(cr, 2.6);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// A gold ring with eight studs: the mark of the nine-cell bomb.
void nineMark(cairo_t* cr, double cx, double cy, double r) {
    cairo_save(cr);
    glow(cr, cx, cy, r * 1.25, hex(0xFFE066), 0.5);
    roundRect(cr, cx - r, cy - r, 2 * r, 2 * r, r * 0.3);
    source(cr, hex(0x7A3F00));
    cairo_set_line_width(cr, 9);
    // The dark line is 9 wide and the gold one above it 5, so a dark border of 2 remains along
    // both edges of the ring.
    cairo_stroke_preserve(cr);
    source(cr, hex(0xFFD23A));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    for (int i = 0; i < 8; ++i) {
        // Maps 0 to 7 onto the cells around the centre: 0 to 2 are the top row, 3 is right, 4 is
        // left and 5 to 7 are the bottom row. For example i = 5 gives (-1, 1), the lower left
        // corner.
        int gx = i < 3 ? i - 1 : i == 3 ? 1 : i == 4 ? -1 : i - 6;
        int gy = i < 3 ? -1 : i < 5 ? 0 : 1;
        double sx = cx + gx * r, sy = cy + gy * r;
        circle(cr, sx, sy, 6);
        fillRadial(cr, sx - 1.5, sy - 1.5, 7, hex(0xFFFFFF), hex(0xF0A010));
        source(cr, hex(0x7A3F00));
        cairo_set_line_width(cr, 1.8);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// Arcs in the eight jewel colours: the mark of the recolour bomb.
void rainbowRing(cairo_t* cr, double cx, double cy, double r, double rotation) {
    cairo_save(cr);
    cairo_set_line_width(cr, 8);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int c = 1; c <= 8; ++c) {
        // An eighth of the circle per colour, shortened by 0.12 radians at both ends. The round
        // caps add 4 units at each end, so at r = 49 the gap of 11.8 shrinks to about 3.8; a much
        // smaller ring would make the arcs touch.
        double a = rotation + 2 * pi * (c - 1) / 8;
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, r, a + 0.12, a + 2 * pi / 8 - 0.12);
        source(cr, lighter(jewelColour(c), 0.15));
        cairo_stroke(cr);
    }
    for (int c = 1; c <= 8; c += 2) {
        // An eighth spans 0.785 radians, so 0.4 puts the white dot about in the middle of every
        // second arc.
        double a = rotation + 2 * pi * (c - 1) / 8 + 0.4;
        circle(cr, cx + std::cos(a) * r, cy + std::sin(a) * r, 5.5);
        source(cr, {1, 1, 1});
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// The cloud goes first and lower, so the smaller jewel appears to sit in it. Marks for flying
// bombs are added by the callers on top of both.
void flyingBase(cairo_t* cr, const Frame& f) {
    cloud(cr, f.cx(), f.cy() + 26, 100, 1.0);
    gem(cr, f.variant, f.cx(), f.cy() - 8, 34);
}

}  // namespace

void jewel(cairo_t* cr, const Frame& f) {
    gem(cr, f.variant, f.cx(), f.cy(), gemRadius);
}

void jewelWater(cairo_t* cr, const Frame& f) {
    potion(cr, f.variant, f.cx(), f.cy(), 104);
}

void jewelRow(cairo_t* cr, const Frame& f) {
    gem(cr, f.variant, f.cx(), f.cy(), gemRadius);
    lineMark(cr, f.cx(), f.cy(), 108, false, jewelColour(f.variant));
}

void jewelColumn(cairo_t* cr, const Frame& f) {
    gem(cr, f.variant, f.cx(), f.cy(), gemRadius);
    lineMark(cr, f.cx(), f.cy(), 108, true, jewelColour(f.variant));
}

void jewelFlying(cairo_t* cr, const Frame& f) {
    flyingBase(cr, f);
}

void jewelNine(cairo_t* cr, const Frame& f) {
    // The ring comes first so that its glow stays behind the jewel. At radius 38 the jewel reaches
    // at most 40.2, just inside the ring's inner edge at 45 - 4.5 = 40.5.
    nineMark(cr, f.cx(), f.cy(), 45);
    gem(cr, f.variant, f.cx(), f.cy(), 38);
}

void jewelRecolour(cairo_t* cr, const Frame& f) {
    glow(cr, f.cx(), f.cy(), 58, {1, 1, 1}, 0.45);
    gem(cr, f.variant, f.cx(), f.cy(), 38);
    rainbowRing(cr, f.cx(), f.cy(), 49, -pi / 2);
}

void jewelFlyingRow(cairo_t* cr, const Frame& f) {
    flyingBase(cr, f);
    // The arrow lies on the cloud below the jewel and takes a fixed blue instead of the jewel's
    // colour.
    lineMark(cr, f.cx(), f.cy() + 32, 76, false, hex(0x3050A0));
}

void jewelFlyingColumn(cairo_t* cr, const Frame& f) {
    flyingBase(cr, f);
    lineMark(cr, f.cx() + 36, f.cy() + 14, 60, true, hex(0x3050A0));
}

void jewelFlyingNine(cairo_t* cr, const Frame& f) {
    // Does not use flyingBase, because the ring has to go between the cloud and the jewel and the
    // jewel must be small enough to fit inside it.
    cloud(cr, f.cx(), f.cy() + 26, 100, 1.0);
    nineMark(cr, f.cx(), f.cy() - 8, 30);
    gem(cr, f.variant, f.cx(), f.cy() - 8, 26);
}

void colourBomb(cairo_t* cr, const Frame& f) {
    const double cx = f.cx(), cy = f.cy(), r = 44;
    glow(cr, cx, cy, 58, hex(0xFFFFFF), 0.5);
    circle(cr, cx, cy, r);
    shadowPath(cr, 0, 4, 0.4);
    fillRadial(cr, cx - 14, cy - 16, r * 1.3, hex(0x6B3AA0), hex(0x12041F));
    cairo_new_path(cr);
    // Sparks of every colour swirling inside.
    for (int i = 0; i < 24; ++i) {
        int c = i % 8 + 1;
        // Turning by 2.4 radians, close to the golden angle, keeps the sparks from lining up in
        // spokes, and the square root spreads them evenly over the area. The distance runs from
        // 12.3 to 37.7, so the dots stay inside the sphere of 44.
        double a = i * 2.4, d = 8 + 30 * std::sqrt((i + 0.5) / 24.0);
        double x = cx + std::cos(a) * d, y = cy + std::sin(a) * d;
        glow(cr, x, y, 9, jewelColour(c), 0.8);
        circle(cr, x, y, 2.8);
        source(cr, lighter(jewelColour(c), 0.5));
        cairo_fill(cr);
    }
    circle(cr, cx, cy, r);
    source(cr, hex(0xF5E6FF), 0.9);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    rainbowRing(cr, cx, cy, r + 4, 0.3);
    ellipse(cr, cx - 13, cy - 20, 17, 9);
    source(cr, {1, 1, 1}, 0.45);
    cairo_fill(cr);
    sparkle(cr, cx - 18, cy - 20, 14, {1, 1, 1}, 1);
}

void auraFlying(cairo_t* cr, const Frame& f) {
    glow(cr, f.cx(), f.cy(), 56, hex(0xB8FF7A), 0.75);
    glow(cr, f.cx(), f.cy(), 30, hex(0xFFF6C0), 0.8);
    for (int i = 0; i < 7; ++i) {
        // Seven steps of 0.9 radians make 6.3, almost a full turn, so the sparkles are spread
        // nearly evenly around the centre while their distance varies.
        double a = i * 0.9 + 0.3, d = 18 + 24 * rnd(i, 7);
        sparkle(cr, f.cx() + std::cos(a) * d, f.cy() + std::sin(a) * d, 6 + 5 * rnd(i, 9), hex(0xF4FFD0),
                0.9);
    }
}

void coal(cairo_t* cr, const Frame& f) {
    const double cx = f.cx(), cy = f.cy() + 3;
    std::vector<Pt> lump;
    for (int i = 0; i < 11; ++i) {
        // Eleven corners from the top round, each with its own radius of 40 or more, then
        // stretched in width and flattened in height to make an uneven lump.
        double a = 2 * pi * i / 11 - pi / 2, r = 40 + 8 * rnd(i, 31);
        lump.push_back({cx + std::cos(a) * r * 1.08, cy + std::sin(a) * r * 0.88});
    }
    polygon(cr, lump);
    shadowPath(cr, 0, 5, 0.45);
    fillRadial(cr, cx - 12, cy - 14, 52, hex(0x4A4556), hex(0x0E0C12));
    cairo_new_path(cr);
    // Matte facets with cool glints.
    for (size_t i = 0; i < lump.size(); i += 2) {
        const Pt& a = lump[i];
        const Pt& b = lump[(i + 1) % lump.size()];
        polygon(cr, {a,
                     b,
                     {cx + (b.x - cx) * 0.45, cy + (b.y - cy) * 0.45},
                     {cx + (a.x - cx) * 0.5, cy + (a.y - cy) * 0.5}});
        // The comparison counts as 1 or 0, so facets starting in the upper half get an opacity of
        // 0.65 and the others 0.35.
        source(cr, hex(0x6A6580), 0.35 + 0.3 * (a.y < cy));
        cairo_fill(cr);
    }
    polygon(cr, lump);
    source(cr, hex(0x050407));
    cairo_set_line_width(cr, 3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    for (int i = 0; i < 5; ++i)
        sparkle(cr, cx - 24 + 50 * rnd(i, 3), cy - 24 + 40 * rnd(i, 4), 3 + 3 * rnd(i, 5), hex(0xC8D8FF),
                0.8);
}

void medal(cairo_t* cr, const Frame& f) {
    // The centre is lowered by 10 to make room for the ribbons: they start 46 above the frame's
    // centre and the disc ends 46 below it.
    const double cx = f.cx(), cy = f.cy() + 10;
    // The ribbons are drawn before the disc, which hides their lower ends. They cross near the
    // bottom, and the blue one, drawn second, lies on top.
    for (int side : {-1, 1}) {
        polygon(cr, {{cx + side * 6, cy - 22},
                     {cx + side * 30, cy - 56},
                     {cx + side * 12, cy - 56},
                     {cx - side * 10, cy - 22}});
        source(cr, side < 0 ? hex(0xD7264A) : hex(0x2F6BE0));
        cairo_fill_preserve(cr);
        source(cr, hex(0x3A0A20));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    circle(cr, cx, cy, 36);
    shadowPath(cr, 0, 4, 0.4);
    fillRadial(cr, cx - 10, cy - 12, 48, hex(0xFFF3B0), hex(0xD98C0A));
    source(cr, hex(0x8A4B06));
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
    for (int i = 0; i < 16; ++i) {
        double a = 2 * pi * i / 16;
        circle(cr, cx + std::cos(a) * 30, cy + std::sin(a) * 30, 2);
        source(cr, hex(0xB86F08));
        cairo_fill(cr);
    }
    polygon(cr, starPoints(cx, cy + 1, 21, 9, 5, -pi / 2));
    fillVertical(cr, cy - 21, hex(0xFFFFFF), cy + 20, hex(0xFFC819));
    source(cr, hex(0x9A5A05));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    sparkle(cr, cx - 16, cy - 18, 10, {1, 1, 1}, 1);
}

void totem(cairo_t* cr, const Frame& f) {
    crown(cr, f.cx(), f.cy() + 2, 64);
    // The bubble follows the crown so that its shine lies over it. At a width of 64 the crown,
    // beads included, reaches 35.5 to the side and stays well within the radius of 52.
    bubble(cr, f.cx(), f.cy(), 52, 1.0);
}

void totemPure(cairo_t* cr, const Frame& f) {
    crown(cr, f.cx(), f.cy() + 4, 92);
}

void magitekTotem(cairo_t* cr, const Frame& f) {
    const double cx = f.cx(), cy = f.cy();
    roundRect(cr, cx - 48, cy - 48, 96, 96, 18);
    shadowPath(cr, 0, 4, 0.4);
    fillVertical(cr, cy - 48, hex(0xA7B3CF), cy + 48, hex(0x3D4660));
    source(cr, hex(0x1C2033));
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
    circle(cr, cx, cy, 34);
    fillRadial(cr, cx, cy, 34, hex(0xCFFFF8), hex(0x138C9C));
    source(cr, hex(0x0B3F4A));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    crown(cr, cx, cy + 2, 50);
    // Laid over the crown on purpose of order: drawn after it, the glow tints crown and window
    // alike, so the crown seems to be behind lit glass.
    glow(cr, cx, cy, 34, hex(0x9CFFF2), 0.35);
    for (int i = 0; i < 4; ++i) {
        double x = cx + (i % 2 ? 38 : -38), y = cy + (i < 2 ? -38 : 38);
        circle(cr, x, y, 4.5);
        fillRadial(cr, x - 1, y - 1, 5, hex(0xFFFFFF), hex(0x59627E));
        cairo_new_path(cr);
    }
}

void hammer(cairo_t* cr, const Frame& f) {
    // The qualifier is needed: inside art::paint the plain name finds this function, which hides
    // the one in art::piece. The negative angle tilts the head to the left by about 34 degrees.
    piece::hammer(cr, f.cx(), f.cy() + 6, f.width * 0.95, -0.6);
}

}  // namespace art::paint
