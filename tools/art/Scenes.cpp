/*
 * Paints the full-size pictures: backgrounds, dialog panels and promotional cards. Each painter
 * takes its size and variant from the Frame and works from back to front, with the landscape or
 * panel first, then the shading, then logos, jewels and text. Positions are mostly fractions of
 * the frame, while corner radii, jewel sizes and line widths are fixed in full-size units. The two
 * helpers at the top lay a dark gradient over whatever has been drawn so far, so their place in
 * the order decides what gets dimmed.
 */
#include "tools/art/Landscape.h"
#include "tools/art/Painters.h"
#include "tools/art/PieceArt.h"

#include <cmath>

namespace art::paint {

using namespace draw;

namespace {

// Darkens the bottom of a picture so that buttons and text read over it.
void vignette(cairo_t* cr, double w, double h, double strength) {
    // Clear inside 0.3 of the shorter side, then darker outwards on all sides. The outer radius is
    // 0.75 of the longer side and the frame's corners lie at most 0.71 of it from the centre, so
    // the full strength falls outside the picture.
    cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h * 0.45, std::min(w, h) * 0.3, w / 2, h * 0.5,
                                                     std::max(w, h) * 0.75);
    stop(p, 0, pal::cover, 0);
    stop(p, 1, pal::cover, strength);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// A calm band for the code's text line.
void band(cairo_t* cr, double w, double y, double h) {
    // y is the middle of the band. At a height of 110 the full 0.55 covers the middle 44, with a
    // fade of 33 above and below.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y - h / 2, 0, y + h / 2);
    stop(p, 0, pal::cover, 0);
    stop(p, 0.3, pal::cover, 0.55);
    stop(p, 0.7, pal::cover, 0.55);
    stop(p, 1, pal::cover, 0);
    cairo_rectangle(cr, 0, y - h / 2, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

}  // namespace

void loadingBg(cairo_t* cr, const Frame& f) {
    const double w = f.width, h = f.height;
    scene::landscape(cr, 1, w, h);
    vignette(cr, w, h, 0.6);
    const bool portrait = f.variant == 1;
    // Drawn after the vignette so that the logo is not dimmed with the landscape.
    scene::logo(cr, w / 2, h * (portrait ? 0.36 : 0.4), portrait ? 140 : 190);
    band(cr, w, h * (portrait ? 0.7 : 0.837), 110);
}

void startBg(cairo_t* cr, const Frame& f) {
    const double w = f.width, h = f.height;
    const bool portrait = f.variant == 1;
    scene::landscape(cr, 4, w, h);
    vignette(cr, w, h, 0.5);
    scene::logo(cr, w / 2, h * (portrait ? 0.26 : 0.3), portrait ? 150 : 210);
    // Jewels float in two arcs beside the title, clear of its letters.
    for (int c = 1; c <= 8; ++c) {
        // Jewels come in pairs with the same k: 1 and 2 have k = 0, 7 and 8 have k = 3. The offset
        // runs over -0.75, -0.25, 0.25 and 0.75 radians, and its sign flips with the side, so a
        // pair mirrors. In landscape, jewels 1 and 2 stand about 600 right and left of the middle,
        // both about 170 above the arcs' centre.
        const int side = c % 2, k = (c - 1) / 2;
        // Landscape: arcs left and right of the title; portrait: arcs above and below it.
        const double a = (portrait ? pi / 2 : 0) + (side ? 0 : pi) + (side ? 1 : -1) * (-0.75 + 0.5 * k);
        const double rx = portrait ? 460 : 820, ry = portrait ? 230 : 250;
        double x = w / 2 + std::cos(a) * rx, y = h * (portrait ? 0.27 : 0.31) + std::sin(a) * ry;
        // The glow goes first so that the jewel lies on top of it.
        glow(cr, x, y, 80, jewelColour(c), 0.35);
        piece::gem(cr, c, x, y, 46);
    }
    // The lower part holds the buttons: keep it calm.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, h * 0.6, 0, h);
    stop(p, 0, pal::cover, 0);
    stop(p, 1, pal::cover, 0.6);
    cairo_rectangle(cr, 0, h * 0.6, w, h * 0.4);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void dialogBg(cairo_t* cr, const Frame& f) {
    const double w = f.width, h = f.height;
    // The panel starts 40 down, which lets the plaque straddle its top edge.
    piece::ornatePanel(cr, 6, 40, w - 12, h - 46, 56, 300 + f.variant);
    // The title plaque at the top edge, 0.6 of the width.
    const double tw = w * 0.62, th = h * 0.1, ty = h * 0.05 - th / 2 + 4;
    // h * 0.05 and th / 2 cancel out, so ty is 4 at any height.
    roundRect(cr, (w - tw) / 2, ty, tw, th, th / 2);
    shadowPath(cr, 0, 4, 0.4);
    fillVertical(cr, ty, hex(0xFFE27A), ty + th, hex(0xC27A0A));
    // fillVertical leaves its path in place, which moreGame relies on for its stroke, so the path
    // has to be cleared before the next shape.
    cairo_new_path(cr);
    // Inset by 6 with the radius cut by 6 as well, which leaves a gold rim of even width.
    roundRect(cr, (w - tw) / 2 + 6, ty + 6, tw - 12, th - 12, th / 2 - 6);
    fillVertical(cr, ty, hex(0x3A0E5A), ty + th, hex(0x24063A));
    cairo_new_path(cr);
    sparkle(cr, (w - tw) / 2 + 8, ty + th / 2, 14, {1, 1, 1}, 0.9);
    sparkle(cr, (w + tw) / 2 - 8, ty + th / 2, 14, {1, 1, 1}, 0.9);
}

void dialogBoard(cairo_t* cr, const Frame& f) {
    const double w = f.width, h = f.height;
    piece::ornatePanel(cr, 4, 4, w - 8, h - 8, 40, 400 + f.variant);
    // The row window is a darker well.
    const bool portrait = f.variant == 1;
    // Both layouts end at 0.95 of the width. Landscape starts at 0.27 and so keeps the left part
    // of the panel free.
    const double x0 = w * (portrait ? 0.05 : 0.27), y0 = h * (portrait ? 0.25 : 0.17);
    const double ww = w * (portrait ? 0.9 : 0.68), wh = h * (portrait ? 0.44 : 0.585);
    roundRect(cr, x0 - 6, y0 - 6, ww + 12, wh + 12, 18);
    source(cr, hex(0x1E0634), 0.6);
    cairo_fill(cr);
}

void firstDayOffer(cairo_t* cr, const Frame& f) {
    const double w = f.width, h = f.height;
    piece::ornatePanel(cr, 4, 4, w - 8, h - 8, 40, 500);
    for (int i = 0; i < 5; ++i)
        piece::coin(cr, w * 0.2 + i * 34, h * 0.62 - (i % 2) * 20, 40);
    piece::gem(cr, 8, w * 0.72, h * 0.5, 70);
    piece::gem(cr, 7, w * 0.84, h * 0.62, 46);
    source(cr, hex(0xFFC819));
    // textPath only adds the outline; the fill after it paints the letters in the colour set
    // before.
    textPath(cr, "FIRST DAY", "Lato-Black.ttf", 60, w / 2, h * 0.3, 0.5);
    cairo_fill(cr);
}

void ingameBg(cairo_t* cr, const Frame& f) {
    const int episode = f.variant / 2;
    scene::landscape(cr, episode, f.width, f.height);
}

void gameNameFloat(cairo_t* cr, const Frame& f) {
    scene::logo(cr, f.cx(), f.cy(), 150);
}

void moreGame(cairo_t* cr, const Frame& f) {
    const double w = f.width, h = f.height;
    const bool first = f.variant == 1;
    roundRect(cr, 4, 4, w - 8, h - 8, 30);
    fillVertical(cr, 0, first ? hex(0x2A6A9C) : hex(0x7A2A6A), h, first ? hex(0x14304A) : hex(0x2A0A2A));
    source(cr, hex(0xFFC819));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    cairo_save(cr);
    // The stroke used up the first path, so the outline is built again as the clip that keeps the
    // motes inside the rounded card. The restore lifts the clip before the jewels and text.
    roundRect(cr, 4, 4, w - 8, h - 8, 30);
    cairo_clip(cr);
    scene::motes(cr, 0, 0, w, h, 40, 50 + f.variant);
    cairo_restore(cr);
    if (first) {
        piece::gem(cr, 1, w * 0.18, h * 0.5, 60);
        piece::gem(cr, 3, w * 0.3, h * 0.62, 34);
    } else {
        piece::crown(cr, w * 0.2, h * 0.5, 130);
    }
    source(cr, {1, 1, 1});
    textPath(cr, first ? "Glowbound" : "Mossling Tales", "Lato-Black.ttf", first ? 64 : 52, w * 0.64,
             h * 0.56, 0.5);
    cairo_fill(cr);
}

}  // namespace art::paint
