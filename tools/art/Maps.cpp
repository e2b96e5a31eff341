#include "tools/art/Landscape.h"
#include "tools/art/Painters.h"
#include "tools/art/PieceArt.h"

#include <cmath>

namespace art::paint {

using namespace draw;

namespace {

constexpr double edge = 260;  // width over which a map fades into the shared seam strip

void fadeEdges(cairo_t* cr, double w, double h) {
    for (int side = 0; side < 2; ++side) {
        cairo_push_group(cr);
        scene::seamStrip(cr, side ? w - edge : 0, edge, h, scene::mapHorizon);
        cairo_pattern_t* mask = cairo_pattern_create_linear(side ? w : 0, 0, side ? w - edge : edge, 0);
        // Eased, so the landscape gives way gently rather than along a visible band.
        for (int i = 0; i <= 8; ++i) {
            double t = i / 8.0;
            cairo_pattern_add_color_stop_rgba(mask, t, 0, 0, 0, (1 - t) * (1 - t) * (1 + 2 * t));
        }
        cairo_pop_group_to_source(cr);
        cairo_mask(cr, mask);
        cairo_pattern_destroy(mask);
    }
}

// A smooth curve through the points (Catmull-Rom as cubic Beziers).
void smoothPath(cairo_t* cr, const std::vector<Pt>& p) {
    cairo_new_path(cr);
    cairo_move_to(cr, p[0].x, p[0].y);
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        const Pt& a = p[i == 0 ? 0 : i - 1];
        const Pt& b = p[i];
        const Pt& c = p[i + 1];
        const Pt& d = p[i + 2 < p.size() ? i + 2 : i + 1];
        cairo_curve_to(cr, b.x + (c.x - a.x) / 6, b.y + (c.y - a.y) / 6, c.x - (d.x - b.x) / 6,
                       c.y - (d.y - b.y) / 6, c.x, c.y);
    }
}

// The trail: a dark bed, a glowing moss-gold track, and stepping stones; the nodes sit on it.
void trail(cairo_t* cr, const std::vector<Pt>& pts) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    smoothPath(cr, pts);
    source(cr, pal::cover, 0.55);
    cairo_set_line_width(cr, 60);
    cairo_stroke_preserve(cr);
    source(cr, hex(0x8A6A4A));
    cairo_set_line_width(cr, 44);
    cairo_stroke_preserve(cr);
    source(cr, hex(0xE8C88A));
    cairo_set_line_width(cr, 32);
    cairo_stroke_preserve(cr);
    const double dash[] = {18, 26};
    cairo_set_dash(cr, dash, 2, 0);
    source(cr, hex(0xFFF0C0), 0.9);
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
}

}  // namespace

void map(cairo_t* cr, const Frame& f) {
    const double w = f.width, h = f.height;
    scene::landscape(cr, f.variant, w, h, scene::mapHorizon);
    fadeEdges(cr, w, h);
    if (!f.nodes || f.nodes->empty()) return;
    // The path enters at the seam height on the left and leaves at it on the right.
    std::vector<Pt> pts = {{-60, scene::seamY}, {0, scene::seamY}};
    for (const auto& n : *f.nodes)
        pts.push_back({n[0], n[1]});
    pts.push_back({w, scene::seamY});
    pts.push_back({w + 60, scene::seamY});
    trail(cr, pts);
    // A soft clearing under each node; the nodes themselves are sprites drawn over the map.
    for (const auto& n : *f.nodes) {
        ellipse(cr, n[0], n[1] + 30, 62, 20);
        source(cr, pal::cover, 0.35);
        cairo_fill(cr);
        glow(cr, n[0], n[1], 80, hex(0xFFF0B0), 0.35);
    }
}

void mapSoon(cairo_t* cr, const Frame& f) {
    const double w = f.width, h = f.height;
    scene::landscape(cr, 12, w, h, scene::mapHorizon);
    fadeEdges(cr, w, h);
    std::vector<Pt> pts = {
        {-60, scene::seamY}, {0, scene::seamY}, {w * 0.2, scene::seamY + 10}, {w * 0.36, h * 0.45}};
    trail(cr, pts);
    // A light parchment keeps the text and the two buttons readable.
    const double px = w * 0.08, py = h * 0.5, pw = w * 0.84, ph = h * 0.42;
    roundRect(cr, px, py, pw, ph, 40);
    shadowPath(cr, 0, 8, 0.4);
    fillVertical(cr, py, hex(0xFFF6E0), py + ph, hex(0xF0DDB8));
    source(cr, hex(0xC28A3A));
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    for (int i = 0; i < 12; ++i)
        sparkle(cr, px + pw * (0.05 + 0.9 * rnd(i, 3)), py - 20 + 30 * rnd(i, 4), 10, {1, 1, 1}, 0.9);
    piece::crown(cr, w / 2, h * 0.38, 200);
}

}  // namespace art::paint
