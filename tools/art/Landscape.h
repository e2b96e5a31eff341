#pragma once

#include "tools/art/Draw.h"

#include <cairo.h>

#include <vector>

// Scenery shared by the maps, the backgrounds and the start pictures.
namespace art::scene {

constexpr int biomeCount = 12;
// Height of the ground line where the map path crosses from one episode to the next.
constexpr double seamY = 542;

// Where the land meets the sky: low on backgrounds, high on maps, whose paths run over the land.
constexpr double backgroundHorizon = 0.42;
constexpr double mapHorizon = 0.16;

// Paints biome 1..12 (the episodes' landscapes) over a w by h area. Given a trail's centre line, the land
// rises to carry it and the scenery keeps clear of it. Hills run on past both sides, so a neighbour's
// landscape can be drawn beyond its own frame where two maps meet.
void landscape(cairo_t* cr, int biome, double w, double h, double horizon = backgroundHorizon,
               const std::vector<draw::Pt>* trail = nullptr);
// The game's title, centred on (cx, cy), about size px tall.
void logo(cairo_t* cr, double cx, double cy, double size);
// Twinkles and glowing motes scattered over an area.
void motes(cairo_t* cr, double x, double y, double w, double h, int count, unsigned seed);

}  // namespace art::scene
