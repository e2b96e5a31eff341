#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

// Drawing helpers shared by the painters: colours, shapes, light, deterministic noise, easing, text.
namespace art::draw {

struct Rgb {
    double r, g, b;
};
struct Pt {
    double x, y;
};

constexpr double pi = 3.14159265358979323846;

Rgb hex(uint32_t rgb);
Rgb mix(Rgb a, Rgb b, double t);
Rgb lighter(Rgb c, double t);  // towards white
Rgb darker(Rgb c, double t);   // towards black
void source(cairo_t* cr, Rgb c, double alpha = 1.0);
void stop(cairo_pattern_t* p, double at, Rgb c, double alpha = 1.0);

// The palette the game's configuration fixes, and the jewel hues.
namespace pal {
inline const Rgb cell = hex(0x571787);
inline const Rgb cover = hex(0x210131);
inline const Rgb gold = hex(0xFFC819);
inline const Rgb pink = hex(0xF28B99);
inline const Rgb lavender = hex(0xB599D7);
inline const Rgb moss = hex(0x7BE36A);
inline const Rgb mossDark = hex(0x2E7D3A);
inline const Rgb white = hex(0xFFFFFF);
}  // namespace pal
// Base colour of jewel colour c (1 blue .. 8 purple).
Rgb jewelColour(int c);

// Paths (they start a new sub-path; the caller fills or strokes).
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void polygon(cairo_t* cr, const std::vector<Pt>& pts);
std::vector<Pt> regular(double cx, double cy, double r, int n, double rotation);
std::vector<Pt> starPoints(double cx, double cy, double ro, double ri, int n, double rotation);
void circle(cairo_t* cr, double cx, double cy, double r);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);

// A filled disc fading from colour at the centre to transparent at r.
void glow(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha);
// A four-pointed sparkle.
void sparkle(cairo_t* cr, double cx, double cy, double size, Rgb c, double alpha);
// Vertical gradient fill of the current path, preserving it.
void fillVertical(cairo_t* cr, double y0, Rgb top, double y1, Rgb bottom, double alpha = 1.0);
// Radial gradient fill of the current path, preserving it.
void fillRadial(cairo_t* cr, double cx, double cy, double r, Rgb inner, Rgb outer, double alpha = 1.0);
// Soft shadow under a shape: the current path filled dark at low alpha, offset.
void shadowPath(cairo_t* cr, double dx, double dy, double alpha);

// Deterministic noise: hashes, value noise and fractal noise in [0, 1).
uint32_t hash(uint32_t a, uint32_t b = 0, uint32_t c = 0);
double rnd(uint32_t a, uint32_t b = 0, uint32_t c = 0);
double noise(double x, double y, uint32_t seed);
double fbm(double x, double y, uint32_t seed, int octaves);

// Easing on [0, 1].
double clamp01(double t);
double easeOut(double t);    // cubic
double easeIn(double t);     // cubic
double easeInOut(double t);  // smooth
double easeOutBack(double t);
double window(double t, double a, double b);              // 0 before a, 1 after b, linear between
double pulse(double t, double a, double peak, double b);  // 0 at a, 1 at peak, 0 at b

// Text as a path from a TrueType file of the font folder (set once by the generator).
void setFontFolder(const std::string& folder);
void textPath(cairo_t* cr, const std::string& utf8, const std::string& fontFile, double size, double x,
              double baseline, double align /*0 left, 0.5 centre, 1 right*/);
double textWidth(const std::string& utf8, const std::string& fontFile, double size);

}  // namespace art::draw
