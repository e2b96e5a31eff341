/*
 * Builds the curve of a map's trail and measures how far a point lies from it. Control points come
 * first, from an episode's nodes or from the coming-soon page's size; centreLine turns them into a
 * dense polyline, which is what gets drawn and what distance expects. Trails enter at the seam
 * height, and an episode's trail leaves at it too, so neighbouring maps meet.
 */
#include "tools/art/Trail.h"

#include "tools/art/Landscape.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace art::trail {

using draw::Pt;

namespace {

// Where the nodes close a loop, the trail leaves it by a way round that keeps off its own track:
// points after node index i (0-based) of an episode.
const std::map<int, std::map<size_t, std::vector<Pt>>> detours = {
    {3, {{13, {{430, 860}, {560, 1020}, {900, 1030}, {1300, 1005}, {1640, 860}}}}},
};

Pt bezier(Pt a, Pt b, Pt c, Pt d, double t) {
    const double u = 1 - t;
    return {u * u * u * a.x + 3 * u * u * t * b.x + 3 * u * t * t * c.x + t * t * t * d.x,
            u * u * u * a.y + 3 * u * u * t * b.y + 3 * u * t * t * c.y + t * t * t * d.y};
}

}  // namespace

std::vector<Pt> controlPoints(int episode, const Nodes& nodes, double width) {
    // The point 60 outside the frame carries the stroke past the edge, so its round cap is not
    // seen there.
    std::vector<Pt> pts = {{-60, scene::seamY}, {0, scene::seamY}};
    const auto found = detours.find(episode);
    for (size_t i = 0; i < nodes.size(); ++i) {
        pts.push_back({nodes[i][0], nodes[i][1]});
        if (found == detours.end()) continue;
        // Looked up by 0-based index: key 13 in episode 3 adds its points right after the
        // fourteenth node.
        const auto via = found->second.find(i);
        if (via != found->second.end()) pts.insert(pts.end(), via->second.begin(), via->second.end());
    }
    pts.push_back({width, scene::seamY});
    pts.push_back({width + 60, scene::seamY});
    return pts;
}

std::vector<Pt> soonControlPoints(double width, double height) {
    return {{-60, scene::seamY},
            {0, scene::seamY},
            {width * 0.2, scene::seamY + 10},
            {width * 0.36, height * 0.45}};
}

// Catmull-Rom through the points, as cubic Beziers sampled finely enough to draw.
std::vector<Pt> centreLine(const std::vector<Pt>& p) {
    std::vector<Pt> out;
    if (p.empty()) return out;
    out.push_back(p[0]);
    constexpr int steps = 24;
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        // The first and last segments lack an outer neighbour, so the end point stands in for it.
        const Pt& a = p[i == 0 ? 0 : i - 1];
        const Pt& b = p[i];
        const Pt& c = p[i + 1];
        const Pt& d = p[i + 2 < p.size() ? i + 2 : i + 1];
        // The curve's slope at b is (c - a) / 2, and a Bezier handle is a third of the slope,
        // hence the 6.
        const Pt b1{b.x + (c.x - a.x) / 6, b.y + (c.y - a.y) / 6};
        const Pt c1{c.x - (d.x - b.x) / 6, c.y - (d.y - b.y) / 6};
        // Starts at 1 because the segment's first point is already in the list. Four control
        // points give 1 + 3 * 24 = 73 points.
        for (int s = 1; s <= steps; ++s)
            out.push_back(bezier(b, b1, c1, c, double(s) / steps));
    }
    return out;
}

double distance(const std::vector<Pt>& line, Pt p) {
    double best = 1e18;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const Pt a = line[i], b = line[i + 1];
        const double dx = b.x - a.x, dy = b.y - a.y, len = dx * dx + dy * dy;
        // len is the squared length. Two equal points make it 0, and t = 0 then avoids the
        // division.
        const double t = len > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len, 0.0, 1.0) : 0.0;
        best = std::min(best, std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y));
    }
    // A single point has no segment, so it is measured directly. An empty line returns 1e18,
    // farther than any clearance.
    return line.size() == 1 ? std::hypot(line[0].x - p.x, line[0].y - p.y) : best;
}

}  // namespace art::trail
