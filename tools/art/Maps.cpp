#include "tools/art/Landscape.h"
#include "tools/art/Painters.h"
#include "tools/art/PieceArt.h"
#include "tools/art/Trail.h"

#include <cmath>

namespace art::paint {

using namespace draw;

namespace {

constexpr int soonPage = 13;
constexpr double blendWidth = 320;  // where a map gives way to its neighbour's landscape

// The centre line of a page's trail: an episode's through its nodes, the coming-soon page's into the picture.
std::vector<Pt> trailOf(int page, const Frame& f) {
    if (page == soonPage) return trail::centreLine(trail::soonControlPoints(f.width, f.height));
    if (!f.episodes || size_t(page) >= f.episodes->size() || (*f.episodes)[size_t(page)].empty()) return {};
    return trail::centreLine(trail::controlPoints(page, (*f.episodes)[size_t(page)], f.width));
}

int biomeOf(int page) {
    return page == soonPage ? 12 : page;
}

void land(cairo_t* cr, int page, const Frame& f) {
    const std::vector<Pt> line = trailOf(page, f);
    scene::landscape(cr, biomeOf(page), f.width, f.height, scene::mapHorizon, line.empty() ? nullptr : &line);
}

// Both pictures of a join show the same even mix of the two landscapes at the join, each continued past its
// own frame, and each gives way to its own landscape within blendWidth: no strip belongs to neither map.
void blendNeighbours(cairo_t* cr, int page, const Frame& f) {
    const double w = f.width, h = f.height;
    for (int side : {-1, 1}) {
        const int other = page + side;
        if (other < 1 || other > soonPage || (other != soonPage && trailOf(other, f).empty())) continue;
        const double x0 = side < 0 ? 0 : w - blendWidth;
        cairo_push_group(cr);
        cairo_rectangle(cr, x0, 0, blendWidth, h);
        cairo_clip(cr);
        cairo_translate(cr, side * w, 0);
        land(cr, other, f);
        cairo_pattern_t* mask =
            cairo_pattern_create_linear(side < 0 ? 0 : w, 0, side < 0 ? blendWidth : w - blendWidth, 0);
        for (int i = 0; i <= 16; ++i) {
            const double t = i / 16.0;
            cairo_pattern_add_color_stop_rgba(mask, t, 0, 0, 0, 0.5 * (1 - easeInOut(t)));
        }
        cairo_pop_group_to_source(cr);
        cairo_mask(cr, mask);
        cairo_pattern_destroy(mask);
    }
}

void polyline(cairo_t* cr, const std::vector<Pt>& line) {
    cairo_new_path(cr);
    cairo_move_to(cr, line[0].x, line[0].y);
    for (size_t i = 1; i < line.size(); ++i)
        cairo_line_to(cr, line[i].x, line[i].y);
}

// The trail: a dark bed, a glowing moss-gold track, and stepping stones; the nodes sit on it.
void trailPath(cairo_t* cr, const std::vector<Pt>& line) {
    if (line.size() < 2) return;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    polyline(cr, line);
    source(cr, pal::cover, 0.55);
    cairo_set_line_width(cr, trail::bedWidth);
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
    land(cr, f.variant, f);
    blendNeighbours(cr, f.variant, f);
    if (!f.nodes || f.nodes->empty()) return;
    trailPath(cr, trailOf(f.variant, f));
    // A soft clearing centred under each node; the nodes themselves are sprites drawn over the map.
    for (const auto& n : *f.nodes) {
        ellipse(cr, n[0], n[1], 62, 40);
        source(cr, pal::cover, 0.3);
        cairo_fill(cr);
        glow(cr, n[0], n[1], 80, hex(0xFFF0B0), 0.35);
    }
}

void mapSoon(cairo_t* cr, const Frame& f) {
    const double w = f.width, h = f.height;
    land(cr, soonPage, f);
    blendNeighbours(cr, soonPage, f);
    trailPath(cr, trailOf(soonPage, f));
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
