/*
 * Paints a layered landscape for one of twelve biomes with cairo, and also draws the title
 * lettering and scattered lights. landscape looks up the biome's colours and works from back to
 * front: sky and stars, two ridges, an optional rise under the trail, the biome's own scenery, a
 * nearer ridge, then moss and motes, so later layers cover earlier ones. Heights converts authored
 * heights to the actual picture, and Keep turns down spots too close to the trail. Positions come
 * from rnd and fbm with seeds derived from the biome number. landscape does not save the cairo
 * state, so the source and line settings may come back changed.
 */
#include "tools/art/Landscape.h"

#include "tools/art/Draw.h"
#include "tools/art/PieceArt.h"
#include "tools/art/Trail.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace art::scene {

using namespace draw;

namespace {

// Where scenery may stand: everything, or all but a band along the trail.
struct Keep {
    // Borrowed from the caller of landscape, not owned. Null means there is no trail and every
    // spot is free.
    const std::vector<Pt>* trail = nullptr;
    // Whether a shape around the segment from a to b, reaching half its width either side, stays off the
    // trail.
    bool free(Pt a, Pt b, double half) const {
        // Without a trail every test passes, so scenery takes its first choice of place.
        if (!trail) return true;
        // Samples lie roughly 12 units apart, though rounding down can stretch that to just under
        // 24: a length of 30 gives 2 steps of 15. The minimum of 1 keeps the division below valid
        // for a segment of no length.
        const int steps = std::max(1, int(std::hypot(b.x - a.x, b.y - a.y) / 12));
        for (int i = 0; i <= steps; ++i) {
            const double t = double(i) / steps;
            // The half width is added to the clearance, so it is the edge of the shape, not its
            // centre line, that has to stay outside the band.
            if (trail::distance(*trail, {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}) <
                half + trail::clearance)
                return false;
        }
        return true;
    }
    // An upright shape standing on (x, bottom) and reaching up to top.
    bool upright(double x, double top, double bottom, double half) const {
        return free({x, top}, {x, bottom}, half);
    }
    // A segment of no length: free takes one step and tests the same point twice, which leaves a
    // plain radius test.
    bool disc(double x, double y, double r) const { return free({x, y}, {x, y}, r); }
    // Trees and rocks the trail displaces look for room elsewhere a few times.
    int tries() const { return trail ? 4 : 1; }
};

// Selects the branch in features. That switch has no default, so a new value needs its own case or
// its biome gets only the shared layers.
enum class Feature { Meadow, Forest, Lake, Crystals, Dunes, Cave, Snow, Swamp, Lava, Islands, Ruins, Castle };

// One row of the table below: the palette, the scenery to draw and the shape of the hills.
struct Biome {
    Rgb skyTop, skyBottom;
    Rgb far, mid, near;  // hill layers, back to front
    Rgb glow;            // the magic light of the place
    Feature feature;
    // Weight of the fine wave in ridge relative to the broad one. The nearest ridge uses half of
    // it.
    double roughness;  // hill jaggedness
};

// Row order is the biome number minus one. landscape wraps its index with biomeCount, so the
// number of rows and that constant must change together.
const Biome biomes[] = {
    {hex(0x3A1A6A), hex(0xF2A0B8), hex(0x6A5AA8), hex(0x3F9A5A), hex(0x2E7D3A), hex(0xC8FF7A),
     Feature::Meadow, 0.3},
    {hex(0x14203A), hex(0x4A7A6A), hex(0x2A4A4A), hex(0x1E5A3A), hex(0x12402A), hex(0x9CFF6A),
     Feature::Forest, 0.5},
    {hex(0x1A2456), hex(0x8AA8E8), hex(0x4A5A9A), hex(0x3A8A7A), hex(0x2A6A5A), hex(0xA8E8FF), Feature::Lake,
     0.3},
    {hex(0x2A0E4A), hex(0xC88AD8), hex(0x6A3A9A), hex(0x5A2A8A), hex(0x3A1A6A), hex(0xF0A8FF),
     Feature::Crystals, 0.9},
    {hex(0x5A2A5A), hex(0xFFC880), hex(0xD08A5A), hex(0xE0A060), hex(0xC8803A), hex(0xFFE08A), Feature::Dunes,
     0.15},
    {hex(0x0E0618), hex(0x2A1446), hex(0x2A1A3E), hex(0x20122E), hex(0x160A22), hex(0x7AF0FF), Feature::Cave,
     0.8},
    {hex(0x2A4A8A), hex(0xD8E8FF), hex(0xA8B8E0), hex(0xE8F0FF), hex(0xC8D8F0), hex(0xFFFFFF), Feature::Snow,
     1.0},
    {hex(0x1A2A1A), hex(0x6A8A4A), hex(0x3A4A2A), hex(0x2A3A1A), hex(0x1E2A12), hex(0xE8FF6A), Feature::Swamp,
     0.3},
    {hex(0x1A0608), hex(0xC8402A), hex(0x4A1A1A), hex(0x2A0E0E), hex(0x1A0808), hex(0xFF8A2A), Feature::Lava,
     0.9},
    {hex(0x4A8AE8), hex(0xFFE8F8), hex(0xB8D0F8), hex(0x8AC86A), hex(0x5AA84A), hex(0xFFF4A8),
     Feature::Islands, 0.3},
    {hex(0x06283A), hex(0x2A8A9A), hex(0x1A5A6A), hex(0x16485A), hex(0x0E3442), hex(0x8AFFE8), Feature::Ruins,
     0.4},
    {hex(0x0A0620), hex(0x3A2A7A), hex(0x2A1E5A), hex(0x1E1446), hex(0x140E32), hex(0xFFE8A0),
     Feature::Castle, 0.5},
};

// A ridge line across the width at height base, with hills from fractal noise.
void ridge(cairo_t* cr, double w, double h, double base, double amp, double rough, uint32_t seed, Rgb top,
           Rgb bottom) {
    cairo_new_path(cr);
    // The ridge runs a quarter of the width past both sides: 96 steps span the frame and 24 more
    // follow on either side, so x goes from -w/4 to 5w/4.
    const int n = 96, beyond = n / 4;
    cairo_move_to(cr, -w * beyond / n, h);
    for (int i = -beyond; i <= n + beyond; ++i) {
        double x = w * i / n;
        // Two waves are added: a broad one over 420 units and a finer one over 90, scaled by
        // rough. y grows downwards, so noise above 0.5 lifts the crest and noise below 0.5 lowers
        // it. x is taken in units, not as a share of w, so a wider picture shows more hills rather
        // than stretched ones.
        double y = base - amp * (fbm(x / 420.0, 0.5, seed, 3) - 0.5) * 2 -
                   amp * rough * (fbm(x / 90.0, 1.5, seed + 9, 2) - 0.5);
        cairo_line_to(cr, x, y);
    }
    // Down to the bottom edge and back to the start, so the fill covers everything under the
    // crest.
    cairo_line_to(cr, w * (n + beyond) / n, h);
    cairo_close_path(cr);
    fillVertical(cr, base - amp, top, h, bottom);
    cairo_new_path(cr);
}

// Draws a tree standing on (x, y). The pine reaches 1.15 s up and 0.4 s sideways, the round tree
// about 1.16 s up and 0.45 s sideways; the callers' trail tests use these half widths. The soft
// glow is not part of them.
void tree(cairo_t* cr, double x, double y, double s, Rgb leaf, Rgb glowC, bool pine) {
    cairo_rectangle(cr, x - s * 0.06, y - s * 0.35, s * 0.12, s * 0.35);
    source(cr, hex(0x3A2418));
    cairo_fill(cr);
    if (pine) {
        for (int i = 0; i < 3; ++i) {
            // Three tiers start at 0.25, 0.5 and 0.75 s and are 0.4 s tall each, so they overlap
            // and the top one ends at 1.15 s. Going from the bottom up lays the lighter, narrower
            // tiers over the darker ones.
            double ty = y - s * (0.25 + i * 0.25);
            polygon(cr, {{x - s * (0.4 - i * 0.08), ty}, {x + s * (0.4 - i * 0.08), ty}, {x, ty - s * 0.4}});
            source(cr, mix(leaf, lighter(leaf, 0.2), i / 3.0));
            cairo_fill(cr);
        }
    } else {
        for (int i = 0; i < 4; ++i) {
            // The circles swing left and right of the trunk while they rise and shrink: the first
            // is centred at 0.5 s with radius 0.3 s, the last at 0.95 s with radius 0.21 s.
            circle(cr, x + s * (i % 2 ? 0.15 : -0.15), y - s * (0.5 + 0.15 * i), s * (0.3 - i * 0.03));
            source(cr, mix(leaf, lighter(leaf, 0.25), i / 4.0));
            cairo_fill(cr);
        }
    }
    glow(cr, x, y - s * 0.6, s * 0.5, glowC, 0.12);
}

// Draws a crystal standing on (x, y). lean moves the upper points sideways as a share of s while
// the foot stays put: with s 100 and lean 0.1 the tip is 10 to the right. The glow comes first so
// that it stays behind the body.
void crystal(cairo_t* cr, double x, double y, double s, Rgb c, double lean) {
    glow(cr, x, y - s * 0.4, s * 0.9, c, 0.35);
    polygon(cr, {{x - s * 0.18, y},
                 {x - s * 0.2 + lean * s, y - s * 0.7},
                 {x + lean * s, y - s},
                 {x + s * 0.2 + lean * s, y - s * 0.7},
                 {x + s * 0.18, y}});
    fillVertical(cr, y - s, lighter(c, 0.6), y, darker(c, 0.3), 0.95);
    cairo_new_path(cr);
    // A darker veil over the right half, from the middle of the foot to the tip, makes it read as
    // a second facet.
    polygon(cr, {{x, y}, {x + lean * s, y - s}, {x + s * 0.2 + lean * s, y - s * 0.7}, {x + s * 0.18, y}});
    source(cr, darker(c, 0.3), 0.4);
    cairo_fill(cr);
}

void mossGlow(cairo_t* cr, double w, double h, double y0, Rgb c, uint32_t seed, int count, const Keep& keep) {
    // Glowing moss tufts: a few rounded cushions lit from above, with a halo of the place's light.
    for (int i = 0; i < count; ++i) {
        double x = w * rnd(seed, i), y = y0 + (h - y0) * rnd(seed, i, 1);
        // Tufts grow towards the bottom edge to suggest nearness: the factor runs from 0.6 at y0
        // to 1.2 at h. A roll of 0.5 halfway down gives 17 * 0.9 = 15.3. The lower limit of 1
        // avoids dividing by zero when y0 equals h.
        double r = (8 + 18 * rnd(seed, i, 2)) * (0.6 + 0.6 * (y - y0) / std::max(h - y0, 1.0));
        // A tuft on the trail is dropped, not moved, so count is an upper limit.
        if (!keep.disc(x, y, r * 1.4)) continue;
        glow(cr, x, y - r * 0.3, r * 2.6, c, 0.22);
        for (int k = 0; k < 3; ++k) {
            // The middle cushion is raised and larger than the two beside it, which gives the tuft
            // its domed outline.
            double px = x + (k - 1) * r * 0.8, py = y - (k == 1 ? r * 0.25 : 0),
                   pr = r * (k == 1 ? 0.8 : 0.6);
            ellipse(cr, px, py, pr * 1.3, pr * 0.75);
            fillVertical(cr, py - pr, lighter(mix(hex(0x4FB85A), c, 0.35), 0.25), py + pr, hex(0x1E5A2A));
            cairo_new_path(cr);
        }
        for (int k = 0; k < 3; ++k) {
            // The offsets 10 and 20 give the dots random values apart from those used for the
            // tuft's place and size.
            circle(cr, x + (rnd(seed, i, 10 + k) - 0.5) * r * 2, y - r * 0.5 * rnd(seed, i, 20 + k),
                   1.2 + r * 0.06);
            source(cr, lighter(c, 0.6), 0.9);
            cairo_fill(cr);
        }
    }
}

// Heights are authored for a horizon at 0.42 of the picture; gy moves land heights to the actual horizon,
// sky moves sky heights, k and sk scale lengths on the land and in the sky.
struct Heights {
    // h is the picture's height; horizon is the share of it, from the top, where land begins.
    double h, horizon;
    // Maps 0.42 to the horizon and 1 to the bottom edge, evenly in between. With a horizon of
    // 0.16, 0.8 becomes 0.16 + 0.84 * 0.38 / 0.58, about 0.71 of h.
    double gy(double f) const { return h * (horizon + (1 - horizon) * (f - 0.42) / 0.58); }
    // Squeezes the sky in proportion: with a horizon of 0.16, 0.2 becomes about 0.076 of h.
    double sky(double f) const { return h * f * horizon / 0.42; }
    // Also scales how many pieces stand on the land: a horizon of 0.16 gives about 1.45, so 14
    // trees become 20.
    double k() const { return (1 - horizon) / 0.58; }
    // The floor of 0.6 keeps sun and moon from shrinking as far as the sky does: a horizon of 0.16
    // alone would give 0.38.
    double sk() const { return std::max(0.6, horizon / 0.42); }
};

// A rise of the land under the trail wherever it climbs above the hills, so it never runs in the sky.
void trailHill(cairo_t* cr, const Biome& b, double w, double h, const std::vector<Pt>& line, uint32_t seed) {
    // 241 columns run from a quarter width before the frame to a quarter width after it, as far as
    // the ridges do. reach is counted in columns of w/160.
    const int n = 160, reach = 12;
    std::vector<double> xs, top;
    for (int i = -n / 4; i <= n + n / 4; ++i) {
        const double x = w * i / n;
        // Starting at the bottom edge keeps the hill flat there where no trail point is near, and
        // for an empty trail.
        double y = h;
        // Every trail point carries a parabola that peaks 110 above it and drops by dx * dx / 900,
        // so it is 100 lower at a distance of 300. The highest of them wins in each column.
        for (const Pt& p : line)
            y = std::min(y, p.y - 110 + (p.x - x) * (p.x - x) / 900);
        xs.push_back(x);
        top.push_back(y);
    }
    // Widened upwards, then evened out: the crest rounds over the trail's dips without a notch and still
    // stays above every point of it.
    const int count = int(top.size());
    std::vector<double> wide(top.size()), even(top.size());
    // Smaller y is higher, so taking the minimum of the neighbourhood spreads the peaks sideways.
    for (int i = 0; i < count; ++i)
        wide[size_t(i)] = *std::min_element(top.begin() + std::max(0, i - reach),
                                            top.begin() + std::min(count, i + reach + 1));
    double highest = h;
    for (int i = 0; i < count; ++i) {
        // This window must not be wider than the one above. Every widened value within reach of
        // column i already took top[i] into account, so their average cannot lie below it; a wider
        // average could cut into the trail's margin.
        const int a = std::max(0, i - reach), z = std::min(count, i + reach + 1);
        double sum = 0;
        for (int k = a; k < z; ++k)
            sum += wide[size_t(k)];
        // Dividing by z - a, the columns really summed, keeps the ends level where the window is
        // cut off. The noise then roughens the even crest by a small amount.
        even[size_t(i)] = sum / (z - a) - 14 * fbm(xs[size_t(i)] / 160.0, 3.5, seed, 2);
        // The true crest height, needed as the start of the gradient below.
        highest = std::min(highest, even[size_t(i)]);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, xs.front(), h);
    for (int i = 0; i < count; ++i)
        cairo_line_to(cr, xs[size_t(i)], even[size_t(i)]);
    cairo_line_to(cr, xs.back(), h);
    cairo_close_path(cr);
    fillVertical(cr, highest, lighter(b.mid, 0.12), h, darker(b.mid, 0.3));
    cairo_new_path(cr);
}

void cottage(cairo_t* cr, double x, double y, double s) {
    cairo_rectangle(cr, x - s * 0.4, y - s * 0.5, s * 0.8, s * 0.5);
    fillVertical(cr, y - s * 0.5, hex(0x5A4A7A), y, hex(0x2E2246));
    cairo_new_path(cr);
    // The roof starts 0.02 s below the top of the wall and sticks out 0.12 s on both sides, so no
    // gap shows between them.
    polygon(cr, {{x - s * 0.52, y - s * 0.48}, {x + s * 0.52, y - s * 0.48}, {x, y - s * 0.95}});
    source(cr, hex(0x7A2A6A));
    cairo_fill(cr);
    // Light first, then the window over it, so the pane keeps its crisp edge.
    glow(cr, x, y - s * 0.28, s * 0.5, hex(0xFFD27A), 0.45);
    cairo_rectangle(cr, x - s * 0.12, y - s * 0.36, s * 0.24, s * 0.18);
    source(cr, hex(0xFFE6A0));
    cairo_fill(cr);
}

void mushroom(cairo_t* cr, double x, double y, double s, Rgb cap) {
    glow(cr, x, y - s * 0.6, s * 1.1, cap, 0.35);
    cairo_rectangle(cr, x - s * 0.1, y - s * 0.5, s * 0.2, s * 0.5);
    source(cr, hex(0xE8DCC8));
    cairo_fill(cr);
    cairo_new_path(cr);
    // With y pointing down, the angles from pi to 2 pi trace the upper half of the circle; closing
    // the path gives the cap its flat underside.
    cairo_arc(cr, x, y - s * 0.45, s * 0.42, pi, 2 * pi);
    cairo_close_path(cr);
    fillVertical(cr, y - s * 0.9, lighter(cap, 0.4), y - s * 0.45, cap);
    cairo_new_path(cr);
    for (int i = 0; i < 3; ++i) {
        // The middle spot sits at 0.7 s, the outer two at 0.62 s, following the curve of the cap.
        circle(cr, x + (i - 1) * s * 0.2, y - s * (0.62 + 0.08 * (i % 2)), s * 0.05);
        source(cr, {1, 1, 1}, 0.85);
        cairo_fill(cr);
    }
}

// Draws a swaying stalk rooted at (x, y) and s tall. It bends at most 0.12 s sideways, and half
// the line adds 0.03 s, which makes up the 0.15 its caller tests for.
void seaweed(cairo_t* cr, double x, double y, double s, Rgb c) {
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    for (int i = 1; i <= 6; ++i)
        cairo_line_to(cr, x + std::sin(i * 1.3) * s * 0.12, y - s * i / 6);
    source(cr, c, 0.85);
    cairo_set_line_width(cr, s * 0.06);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// Draws the scenery that sets one biome apart, on top of the middle ridge and the trail's hill.
// Within a branch, later shapes cover earlier ones. The last argument of rnd separates the random
// values for place, size and colour, so a reused number ties two of them together.
void features(cairo_t* cr, const Biome& b, int biome, double w, const Heights& at, const Keep& keep) {
    const uint32_t seed = uint32_t(biome) * 977u;
    const double h = at.h;
    const double s = h / 1080.0;  // feature scale follows the height
    const double k = at.k(), sk = at.sk();
    auto gy = [&](double f) { return at.gy(f); };
    auto sky = [&](double f) { return at.sky(f); };
    switch (b.feature) {
        case Feature::Meadow:
            // Each retry adds 1000 to the index for a new place and size. Counts stay far below
            // 1000, so retries do not land on another tree's values, and the first try matches the
            // picture without a trail.
            for (int i = 0; i < int(14 * k); ++i)
                for (int t = 0, j = i; t < keep.tries(); ++t, j += 1000) {
                    const double x = w * rnd(seed, j), y = gy(0.55 + 0.4 * rnd(seed, j, 1)),
                                 size = s * (90 + 60 * rnd(seed, j, 2));
                    if (!keep.upright(x, y - size, y, size * 0.45)) continue;
                    tree(cr, x, y, size, hex(0x3FA85A), b.glow, false);
                    break;
                }
            for (int i = 0; i < int(90 * k); ++i) {
                double x = w * rnd(seed, i, 5), y = gy(0.6 + 0.4 * rnd(seed, i, 6));
                // 6 * s is the largest radius a flower can reach, so one test covers all sizes.
                if (!keep.disc(x, y, 6 * s)) continue;
                circle(cr, x, y, s * (3 + 3 * rnd(seed, i, 7)));
                source(cr, i % 3 ? hex(0xFFE08A) : hex(0xF28B99));
                cairo_fill(cr);
            }
            for (int i = 0; i < int(8 * k); ++i) {
                const double x = w * rnd(seed, i, 60), y = gy(0.62 + 0.36 * rnd(seed, i, 61)),
                             size = s * (26 + 20 * rnd(seed, i, 62));
                if (keep.upright(x, y - size, y, size * 0.45))
                    mushroom(cr, x, y, size, i % 2 ? hex(0xE8405A) : hex(0xF28B99));
            }
            break;
        case Feature::Forest:
            for (int i = 0; i < int(40 * k); ++i)
                for (int t = 0, j = i; t < keep.tries(); ++t, j += 1000) {
                    const double x = w * rnd(seed, j), y = gy(0.45 + 0.55 * rnd(seed, j, 1)),
                                 size = s * (140 + 120 * rnd(seed, j, 2));
                    if (!keep.upright(x, y - size * 1.15, y, size * 0.4)) continue;
                    tree(cr, x, y, size, mix(hex(0x1E5A3A), hex(0x2E7A4A), rnd(seed, i, 3)), b.glow, true);
                    break;
                }
            break;
        case Feature::Lake: {
            // The lake shrinks until its shore keeps off the trail.
            double rx = w * 0.27, ry = h * 0.22 * k;
            // Tests 48 points around the shore, 7.5 degrees apart, with no extra width: the
            // trail's clearance alone is the gap.
            auto shoreFree = [&] {
                for (int a = 0; a < 48; ++a)
                    if (!keep.disc(w * 0.5 + rx * std::cos(a * pi / 24),
                                   gy(0.62) + ry * std::sin(a * pi / 24), 0))
                        return false;
                return true;
            };
            // Both radii shrink together, so the lake keeps its shape. It goes from 0.27 to below
            // 0.08 of the width in at most 20 steps, then stops and is drawn at that size.
            while (rx > w * 0.08 && !shoreFree()) {
                rx *= 0.94;
                ry *= 0.94;
            }
            ellipse(cr, w * 0.5, gy(0.62), rx, ry);
            fillRadial(cr, w * 0.5 - rx * 0.1, gy(0.62) - ry * 0.2, rx * 1.1, hex(0xA8D8FF), hex(0x2A5AA8));
            cairo_new_path(cr);
            ellipse(cr, w * 0.5, gy(0.62), rx, ry);
            source(cr, hex(0xE0F4FF), 0.6);
            cairo_set_line_width(cr, 6 * s);
            cairo_stroke(cr);
            circle(cr, w * 0.5, sky(0.2), h * 0.07 * sk);
            source(cr, hex(0xF4F8FF), 0.9);
            cairo_fill(cr);
            ellipse(cr, w * 0.5, gy(0.62), h * 0.05, h * 0.02 * k);
            source(cr, {1, 1, 1}, 0.5);
            cairo_fill(cr);
            for (int i = 0; i < int(10 * k); ++i) {
                const double x = w * rnd(seed, i), y = gy(0.8 + 0.2 * rnd(seed, i, 1));
                // A pine of size 110 is about 126 tall and 44 to either side.
                if (keep.upright(x, y - s * 126, y, s * 44))
                    tree(cr, x, y, s * 110, hex(0x2A7A5A), b.glow, true);
            }
            break;
        }
        case Feature::Crystals:
        case Feature::Cave:
            for (int i = 0; i < int(26 * k); ++i) {
                // Colour depends on i alone, so a crystal keeps it wherever the retries put it.
                Rgb c = b.feature == Feature::Cave ? (i % 2 ? hex(0x7AF0FF) : hex(0xC88AFF))
                                                   : (i % 3 ? hex(0xE0A0FF) : hex(0xF28B99));
                for (int t = 0, j = i; t < keep.tries(); ++t, j += 1000) {
                    const double x = w * rnd(seed, j), y = gy(0.5 + 0.5 * rnd(seed, j, 1)),
                                 size = s * (60 + 120 * rnd(seed, j, 2));
                    if (!keep.upright(x, y - size, y, size * 0.3)) continue;
                    crystal(cr, x, y, size, c, (rnd(seed, i, 3) - 0.5) * 0.4);
                    break;
                }
            }
            if (b.feature == Feature::Cave)
                for (int i = 0; i < int(14 * k); ++i) {
                    const double x = w * rnd(seed, i, 40), y = gy(0.6 + 0.4 * rnd(seed, i, 41)),
                                 size = s * (30 + 30 * rnd(seed, i, 42));
                    if (keep.upright(x, y - size, y, size * 0.45))
                        mushroom(cr, x, y, size, i % 2 ? hex(0x7AF0FF) : hex(0xF28B99));
                }
            if (b.feature == Feature::Cave)
                for (int i = 0; i < 20; ++i) {
                    // Spikes hang from the top edge, so their number and length follow the whole
                    // picture and not the land's scale.
                    double x = w * rnd(seed, i, 8), len = h * (0.08 + 0.15 * rnd(seed, i, 9));
                    if (!keep.upright(x, 0, len, 30 * s)) continue;
                    polygon(cr, {{x - 30 * s, 0}, {x + 30 * s, 0}, {x, len}});
                    source(cr, hex(0x1A0E2A));
                    cairo_fill(cr);
                }
            break;
        case Feature::Dunes:
            circle(cr, w * 0.8, sky(0.2), h * 0.09 * sk);
            source(cr, hex(0xFFF0C0));
            cairo_fill(cr);
            glow(cr, w * 0.8, sky(0.2), h * 0.3 * sk, hex(0xFFD080), 0.5);
            for (int i = 0; i < int(8 * k); ++i) {
                double x = w * rnd(seed, i), y = gy(0.6 + 0.35 * rnd(seed, i, 1));
                if (!keep.upright(x, y - 70 * s, y, 30 * s)) continue;
                // The stem and both arms form one path and are filled together; the arms end 30 *
                // s from the middle, the half width tested above.
                roundRect(cr, x - 8 * s, y - 70 * s, 16 * s, 70 * s, 8 * s);
                roundRect(cr, x - 30 * s, y - 50 * s, 10 * s, 30 * s, 5 * s);
                roundRect(cr, x + 20 * s, y - 60 * s, 10 * s, 34 * s, 5 * s);
                source(cr, hex(0x5A8A3A));
                cairo_fill(cr);
            }
            break;
        case Feature::Snow:
            for (int i = 0; i < int(16 * k); ++i)
                for (int t = 0, j = i; t < keep.tries(); ++t, j += 1000) {
                    const double x = w * rnd(seed, j), y = gy(0.6 + 0.4 * rnd(seed, j, 1)),
                                 size = s * (100 + 60 * rnd(seed, j, 2));
                    if (!keep.upright(x, y - size * 1.15, y, size * 0.4)) continue;
                    tree(cr, x, y, size, hex(0x3A6A6A), hex(0xFFFFFF), true);
                    break;
                }
            // Flakes fall over the whole picture, so they are neither tested against the trail nor
            // scaled with the land.
            for (int i = 0; i < 160; ++i) {
                circle(cr, w * rnd(seed, i, 4), h * rnd(seed, i, 5), s * (2 + 3 * rnd(seed, i, 6)));
                source(cr, {1, 1, 1}, 0.8);
                cairo_fill(cr);
            }
            break;
        case Feature::Swamp:
            for (int i = 0; i < int(10 * k); ++i) {
                const double x = w * rnd(seed, i), y = gy(0.7 + 0.25 * rnd(seed, i, 1)),
                             rx = s * (120 + 80 * rnd(seed, i, 2));
                // A pool is wide and flat, so it is tested along its long axis with its short
                // radius as the half width.
                if (!keep.free({x - rx, y}, {x + rx, y}, s * 26)) continue;
                ellipse(cr, x, y, rx, s * 26);
                source(cr, hex(0x2A4A3A), 0.9);
                cairo_fill(cr);
            }
            for (int i = 0; i < int(12 * k); ++i)
                for (int t = 0, j = i; t < keep.tries(); ++t, j += 1000) {
                    const double x = w * rnd(seed, j, 3), y = gy(0.55 + 0.4 * rnd(seed, j, 4)),
                                 size = s * (130 + 50 * rnd(seed, j, 5));
                    if (!keep.upright(x, y - size, y, size * 0.45)) continue;
                    tree(cr, x, y, size, hex(0x3A5A2A), b.glow, false);
                    break;
                }
            for (int i = 0; i < 60; ++i)
                glow(cr, w * rnd(seed, i, 6), h * (0.3 + 0.7 * rnd(seed, i, 7)), s * 12, b.glow, 0.8);
            break;
        case Feature::Lava: {
            // The foot follows the land and the top follows the sky, so the mountain still spans
            // the horizon when that moves.
            polygon(
                cr,
                {{w * 0.38, gy(0.55)}, {w * 0.47, sky(0.16)}, {w * 0.53, sky(0.16)}, {w * 0.64, gy(0.55)}});
            fillVertical(cr, sky(0.16), hex(0x5A2A2A), gy(0.55), hex(0x2A0E0E));
            cairo_new_path(cr);
            glow(cr, w * 0.5, sky(0.15), h * 0.2 * sk, hex(0xFF8A2A), 0.8);
            for (int i = 0; i < 5; ++i) {
                cairo_new_path(cr);
                double x = w * (0.1 + 0.2 * i);
                // Tests the straight line from the stream's start to its end, with 60 * s to
                // either side for the bends. The end lies at 0.6 + 6 * 0.07 = 1.02, just past the
                // bottom edge.
                if (!keep.free({x, gy(0.6)}, {x + 60 * s * std::sin(6 + i), gy(1.02)}, 60 * s)) continue;
                cairo_move_to(cr, x, gy(0.6));
                // This k counts the bends and hides the length scale of the same name.
                for (int k = 1; k <= 6; ++k)
                    cairo_line_to(cr, x + 60 * s * std::sin(k + i), gy(0.6 + 0.07 * k));
                source(cr, hex(0xFF6A1A), 0.9);
                cairo_set_line_width(cr, 10 * s);
                cairo_stroke(cr);
            }
            for (int i = 0; i < 50; ++i)
                glow(cr, w * rnd(seed, i), h * rnd(seed, i, 2), s * 8, hex(0xFFB04A), 0.8);
            break;
        }
        case Feature::Islands:
            for (int i = 0; i < 7; ++i) {
                // Islands float, so their height is a share of the whole picture and ignores the
                // horizon.
                double x = w * (0.07 + 0.14 * i), y = h * (0.25 + 0.5 * rnd(seed, i)),
                       r = s * (90 + 60 * rnd(seed, i, 1));
                // Two tests make a cross: one along the plate, one from the treetop down to the
                // rock's lower end.
                if (!keep.free({x - r * 0.6, y}, {x + r * 0.6, y}, r * 0.5) ||
                    !keep.upright(x, y - r * 0.7, y + r, r * 0.4))
                    continue;
                polygon(cr, {{x - r, y}, {x + r, y}, {x + r * 0.3, y + r * 0.9}, {x - r * 0.2, y + r * 1.1}});
                fillVertical(cr, y, hex(0x8A6A4A), y + r, hex(0x4A3A2A));
                cairo_new_path(cr);
                ellipse(cr, x, y, r, r * 0.2);
                source(cr, hex(0x6AC85A));
                cairo_fill(cr);
                tree(cr, x - r * 0.3, y, r * 0.7, hex(0x3FA85A), b.glow, false);
            }
            for (int i = 0; i < 9; ++i) {
                const double x = w * rnd(seed, i, 5), y = h * (0.1 + 0.8 * rnd(seed, i, 6)),
                             size = s * (160 + 100 * rnd(seed, i, 7));
                if (keep.free({x - size * 0.4, y}, {x + size * 0.4, y}, size * 0.3))
                    piece::cloud(cr, x, y, size, 0.7);
            }
            break;
        case Feature::Ruins:
            for (int i = 0; i < int(30 * k); ++i) {
                const double x = w * rnd(seed, i, 50), y = gy(0.5 + 0.5 * rnd(seed, i, 51)),
                             size = s * (60 + 80 * rnd(seed, i, 52));
                if (keep.upright(x, y - size, y, size * 0.15))
                    seaweed(cr, x, y, size, i % 2 ? hex(0x3FA88A) : hex(0x6AD8A0));
            }
            for (int i = 0; i < int(12 * k); ++i) {
                double x = w * rnd(seed, i), y = gy(0.55 + 0.45 * rnd(seed, i, 1)),
                       hh = s * (120 + 160 * rnd(seed, i, 2));
                // The tested height includes the 14 * s slab on top, and 32 * s is half that
                // slab's width.
                if (!keep.upright(x, y - hh - 14 * s, y, 32 * s)) continue;
                cairo_rectangle(cr, x - 22 * s, y - hh, 44 * s, hh);
                fillVertical(cr, y - hh, hex(0x6AA8A8), y, hex(0x2A5A6A));
                cairo_new_path(cr);
                cairo_rectangle(cr, x - 32 * s, y - hh - 14 * s, 64 * s, 14 * s);
                source(cr, hex(0x8AC8C8));
                cairo_fill(cr);
            }
            for (int i = 0; i < 70; ++i) {
                circle(cr, w * rnd(seed, i, 5), h * rnd(seed, i, 6), s * (3 + 6 * rnd(seed, i, 7)));
                source(cr, hex(0xC8FFF8), 0.35);
                cairo_set_line_width(cr, 1.5 * s);
                cairo_stroke(cr);
            }
            break;
        case Feature::Castle: {
            // The castle stands at the first place the trail leaves it room: full size on the far hills,
            // else smaller and nearer, below the trail; or nowhere.
            struct Place {
                // share is the position across the width, ground an authored land height for gy,
                // and scale a factor on the castle's size.
                double share, ground, scale;
            };
            const Place places[] = {{0.82, 0.62, 1},   {0.5, 0.62, 1},    {0.18, 0.62, 1},
                                    {0.66, 0.62, 1},   {0.34, 0.62, 1},   {0.5, 0.74, 0.5},
                                    {0.82, 0.76, 0.5}, {0.18, 0.76, 0.5}, {0.66, 0.76, 0.45},
                                    {0.34, 0.76, 0.45}};
            // Hides the Heights parameter in this branch: here at is the chosen place, or null if
            // none fits. gy and sky still use the Heights object.
            const Place* at = nullptr;
            double base = 0, cs = s, tall = 1;
            // Reads cs and tall by reference, so it follows the place being tried. At full scale
            // the towers are 220, 360, 500, 360 and 220 tall.
            auto towerHeight = [&](int i) { return cs * tall * (220 + 140 * (2 - std::abs(i))); };
            for (const Place& p : places) {
                base = gy(p.ground);
                cs = s * p.scale;
                // Lowers the towers when the horizon is high. At height 1080 and horizon 0.16 the
                // far ground lies at about 486, where a 500 tower with its 90 roof would leave the
                // picture; the factor of 0.725 brings both to about 453.
                tall = std::min(1.0, gy(0.62) / (h * 0.62));
                bool room = true;
                for (int i = -2; i <= 2 && room; ++i)
                    room = keep.upright(w * p.share + i * 90 * cs, base - towerHeight(i) - 90 * cs, base,
                                        45 * cs);
                // Stopping here leaves base, cs and tall set for the chosen place, and the drawing
                // below relies on that.
                if (room) {
                    at = &p;
                    break;
                }
            }
            for (int i = -2; i <= 2 && at; ++i) {
                double tw = 70 * cs, th = towerHeight(i);
                double x = w * at->share + i * 90 * cs;
                cairo_rectangle(cr, x - tw / 2, base - th, tw, th);
                fillVertical(cr, base - th, hex(0x4A3A7A), base, hex(0x2A1E4A));
                cairo_new_path(cr);
                polygon(cr,
                        {{x - tw * 0.65, base - th}, {x + tw * 0.65, base - th}, {x, base - th - 90 * cs}});
                source(cr, hex(0x5A2A8A));
                cairo_fill(cr);
                cairo_rectangle(cr, x - 8 * cs, base - th * 0.7, 16 * cs, 26 * cs);
                source(cr, hex(0xFFE08A));
                cairo_fill(cr);
                glow(cr, x, base - th * 0.65, 40 * cs, hex(0xFFE08A), 0.5);
            }
            for (int i = 0; i < int(10 * k); ++i) {
                double x = w * (0.05 + 0.65 * rnd(seed, i, 30)), y = gy(0.6 + 0.38 * rnd(seed, i, 31));
                if (!keep.upright(x, y - s * 126, y, s * 50)) continue;
                // The village keeps to the castle's sides.
                if (at && std::abs(x - w * at->share) < 240 * cs + 50 * s) continue;
                if (i % 3 == 0)
                    tree(cr, x, y, s * 110, hex(0x2A3A5A), b.glow, true);
                else
                    cottage(cr, x, y, s * (60 + 30 * rnd(seed, i, 32)));
            }
            circle(cr, w * 0.2, sky(0.18), h * 0.08 * sk);
            source(cr, hex(0xFFF8E0));
            cairo_fill(cr);
            glow(cr, w * 0.2, sky(0.18), h * 0.25 * sk, hex(0xFFF0C0), 0.4);
            break;
        }
    }
}

}  // namespace

// Scatters count lights over the rectangle at (x, y). Every fifth is a sparkle and the rest are
// glows: of 15, 3 sparkle, 8 are greenish and 4 warm. A count of zero or less draws nothing.
void motes(cairo_t* cr, double x, double y, double w, double h, int count, unsigned seed) {
    for (int i = 0; i < count; ++i) {
        double px = x + w * rnd(seed, i), py = y + h * rnd(seed, i, 1);
        double r = 1.5 + 3.5 * rnd(seed, i, 2);
        if (i % 5 == 0)
            sparkle(cr, px, py, r * 2.5, hex(0xFFF8E0), 0.9);
        else
            glow(cr, px, py, r * 2, i % 3 ? hex(0xD8FFB0) : hex(0xFFE8A0), 0.7);
    }
}

void landscape(cairo_t* cr, int biome, double w, double h, double horizon, const std::vector<Pt>* trail) {
    // Wraps around the table: 1 is the first row, 13 the first again, and 0 the last. The seeds
    // use the number as given, so 13 has the colours of 1 but other hills.
    const Biome& b = biomes[(biome - 1 + biomeCount) % biomeCount];
    const uint32_t seed = uint32_t(biome) * 131u;
    const Heights at{h, horizon};
    cairo_rectangle(cr, -w / 2, 0, 2 * w, h);  // the sky, like the hills, runs on past the frame
    // The gradient is finished at 0.62, somewhat below the horizon, so the lower sky colour is not
    // quite reached where the hills begin.
    fillVertical(cr, 0, b.skyTop, at.sky(0.62), b.skyBottom);
    cairo_new_path(cr);
    // Stars can fall a little below the horizon; the ridges painted next cover those.
    for (int i = 0; i < 80; ++i) {
        circle(cr, w * rnd(seed, i, 40), at.sky(0.45) * rnd(seed, i, 41), 1 + 1.8 * rnd(seed, i, 42));
        source(cr, {1, 1, 1}, 0.3 + 0.5 * rnd(seed, i, 43));
        cairo_fill(cr);
    }
    const double s = h / 1080.0;
    // The layers add different numbers to the seed, so their hills do not repeat one another.
    ridge(cr, w, h, at.gy(0.42), 120 * s, b.roughness, seed + 1, lighter(b.far, 0.1), darker(b.far, 0.2));
    ridge(cr, w, h, at.gy(0.56), 90 * s, b.roughness, seed + 2, b.mid, darker(b.mid, 0.3));
    // Comes after the two far ridges, to rise in front of them, and before the scenery, which
    // stands on it.
    if (trail) trailHill(cr, b, w, h, *trail, seed + 6);
    const Keep keep{trail};
    features(cr, b, biome, w, at, keep);
    // Painted after the scenery, so it hides whatever reaches below its crest and sets the scenery
    // back.
    ridge(cr, w, h, at.gy(0.8), 60 * s, b.roughness * 0.5, seed + 3, b.near, darker(b.near, 0.35));
    // Moss and motes follow the width: 1920 gives 32 tufts at most and 76 motes.
    mossGlow(cr, w, h, at.gy(0.8), b.glow, seed + 4, int(w / 60), keep);
    motes(cr, 0, 0, w, h, int(w / 25), seed + 5);
}

// Builds the title in layers from the back: glow, leaves, two outlines, gradient letters, shine,
// then sparkles and a gem. All measures are shares of size, so it scales as a whole.
void logo(cairo_t* cr, double cx, double cy, double size) {
    const std::string title = "Brightmoss";
    const std::string font = "Lato-Black.ttf";
    // Text stands on its baseline, so this lies below cy to centre the letters on it.
    const double baseline = cy + size * 0.36;
    glow(cr, cx, cy, size * 3.2, hex(0xFFE08A), 0.35);
    // Leaves of moss behind the letters.
    for (int i = 0; i < 9; ++i) {
        // Nine leaves, 0.62 of size apart, reach 2.48 to either side of the centre; the sine makes
        // their row uneven.
        double x = cx + (i - 4) * size * 0.62, y = cy + size * (0.45 + 0.1 * std::sin(i * 1.7));
        ellipse(cr, x, y, size * 0.42, size * 0.16);
        source(cr, mix(hex(0x3FA85A), hex(0x9CFF6A), rnd(i, 77)), 0.95);
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    textPath(cr, title, font, size, cx, baseline, 0.5);
    // Round joins keep the thick outlines from growing spikes at sharp corners of the letters.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    source(cr, hex(0x210131));
    cairo_set_line_width(cr, size * 0.16);
    // The stroke is centred on the letter's edge, so at size 100 it shows 8 outside it. The second
    // stroke covers the inner 4.5, and the fill hides what lies inside. Both strokes must preserve
    // the path for the next step.
    cairo_stroke_preserve(cr);
    source(cr, hex(0x571787));
    cairo_set_line_width(cr, size * 0.09);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - size * 0.5, 0, baseline);
    stop(p, 0, hex(0xFFF8C0));
    stop(p, 0.5, hex(0xFFC819));
    stop(p, 1, hex(0xE07A10));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // cairo_set_source holds its own reference, so this only gives up ours.
    cairo_pattern_destroy(p);
    // A shine over the upper half of the letters.
    cairo_save(cr);
    // The fill above used up the path, so the letters are traced again as a clip. A clip can only
    // get smaller, hence the save and restore around it.
    textPath(cr, title, font, size, cx, baseline, 0.5);
    cairo_clip(cr);
    cairo_rectangle(cr, cx - size * 4, cy - size * 0.6, size * 8, size * 0.45);
    source(cr, {1, 1, 1}, 0.3);
    cairo_fill(cr);
    cairo_restore(cr);
    // Must measure the same title, font and size as drawn above, since the sparkles and the gem
    // are placed from the ends of the word.
    const double half = textWidth(title, font, size) / 2;
    sparkle(cr, cx - half + size * 0.1, cy - size * 0.35, size * 0.28, {1, 1, 1}, 1);
    sparkle(cr, cx + half - size * 0.2, cy - size * 0.1, size * 0.2, {1, 1, 1}, 1);
    piece::gem(cr, 8, cx + half + size * 0.35, cy + size * 0.05, size * 0.3);
}

}  // namespace art::scene
