#pragma once

#include "tools/art/Draw.h"

#include <array>
#include <vector>

// The trail of an episode map: it enters and leaves at the seam height and runs through the level nodes
// in level order. The painters draw it and keep the scenery clear of it; the tests measure it.
namespace art::trail {

using Nodes = std::vector<std::array<double, 2>>;

constexpr double bedWidth = 60;  // the widest stroke of the trail
// Scenery keeps this far from the centre line: half the bed and half a level node (104 px).
constexpr double clearance = 56;

// The points the trail's curve passes through: the entry, the nodes (with the episode's detours) and the
// exit.
std::vector<draw::Pt> controlPoints(int episode, const Nodes& nodes, double width);
// The same points for the coming-soon page, whose trail ends in the picture.
std::vector<draw::Pt> soonControlPoints(double width, double height);
// The trail's centre line: the smooth curve through the points, as a fine polyline.
std::vector<draw::Pt> centreLine(const std::vector<draw::Pt>& points);
// Distance from p to the polyline.
double distance(const std::vector<draw::Pt>& line, draw::Pt p);

}  // namespace art::trail
