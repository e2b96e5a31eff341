#pragma once

#include "tools/art/Draw.h"

#include <cairo.h>

#include <vector>

// Piece drawings shared by the jewel atlas, the goal symbols and the effects.
namespace art::piece {

// Silhouette of jewel colour c: each colour has its own shape, so colour is never the only cue.
std::vector<draw::Pt> gemOutline(int c, double cx, double cy, double r);
// A faceted jewel of colour c within radius r of (cx, cy).
void gem(cairo_t* cr, int c, double cx, double cy, double r);
// A flat white emblem of the shape of colour c.
void gemEmblem(cairo_t* cr, int c, double cx, double cy, double r, draw::Rgb colour, double alpha);
void crown(cairo_t* cr, double cx, double cy, double w);
void bubble(cairo_t* cr, double cx, double cy, double r, double alpha);
void cloud(cairo_t* cr, double cx, double cy, double w, double alpha);
void potion(cairo_t* cr, int c, double cx, double cy, double h);
void hammer(cairo_t* cr, double cx, double cy, double size, double angle);
void lightningBolt(cairo_t* cr, double x0, double y0, double x1, double y1, double width, unsigned seed,
                   draw::Rgb colour, double alpha);
void flame(cairo_t* cr, double cx, double baseY, double w, double h, double phase, draw::Rgb outer,
           draw::Rgb inner, double alpha);
void coin(cairo_t* cr, double cx, double cy, double r);
void energy(cairo_t* cr, double cx, double cy, double h);
// The game's framed panel: a gold rim, a deep purple body with a faint lattice, moss along the top
// edge and small crystals in the corners.
void ornatePanel(cairo_t* cr, double x, double y, double w, double h, double r, unsigned seed);

}  // namespace art::piece
