/*
 * Gives painters colours, shapes, gradients, repeatable noise, timing curves and text outlines on
 * top of cairo. The shape and text helpers only add to the current path and leave filling to the
 * caller. The gradient fills keep that path, so more layers can go on the same shape, while glow
 * and sparkle drop it and fill their own. Text becomes cairo paths through FreeType; opened fonts
 * are cached per thread, but the font folder is one variable for all threads.
 */
#include "tools/art/Draw.h"

#include "runtime/display/Utf8.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>

namespace art::draw {

Rgb hex(uint32_t rgb) {
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}

Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb lighter(Rgb c, double t) {
    return mix(c, {1, 1, 1}, t);
}
Rgb darker(Rgb c, double t) {
    return mix(c, {0, 0, 0}, t);
}

void source(cairo_t* cr, Rgb c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void stop(cairo_pattern_t* p, double at, Rgb c, double alpha) {
    cairo_pattern_add_color_stop_rgba(p, at, c.r, c.g, c.b, alpha);
}

// Numbers outside 1 to 8 fall back to entry 0, the grey.
Rgb jewelColour(int c) {
    static const uint32_t colours[] = {0x9E9E9E, 0x2F9BFF, 0xB8763A, 0x34C759, 0xFF8A1C,
                                       0xFF6CC4, 0xE8283C, 0xFFD21F, 0xA24DFF};
    return hex(colours[(c >= 1 && c <= 8) ? c : 0]);
}

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Corners may not exceed half the shorter side, or the arcs would overlap: a 40 by 10 box with
    // r = 8 gets r = 5 and round ends.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    // Cairo joins each arc to the previous one with a line, which draws the straight edges.
    cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
    cairo_arc(cr, x + r, y + r, r, pi, 1.5 * pi);
    cairo_close_path(cr);
}

void polygon(cairo_t* cr, const std::vector<Pt>& pts) {
    if (pts.empty()) return;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i)
        cairo_line_to(cr, pts[i].x, pts[i].y);
    cairo_close_path(cr);
}

std::vector<Pt> regular(double cx, double cy, double r, int n, double rotation) {
    std::vector<Pt> pts;
    for (int i = 0; i < n; ++i) {
        double a = rotation + 2 * pi * i / n;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return pts;
}

std::vector<Pt> starPoints(double cx, double cy, double ro, double ri, int n, double rotation) {
    std::vector<Pt> pts;
    // Outer and inner corners alternate, so n = 5 gives 10 points, 36 degrees apart, starting with
    // an outer one.
    for (int i = 0; i < 2 * n; ++i) {
        double a = rotation + pi * i / n;
        double r = (i % 2 == 0) ? ro : ri;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return pts;
}

void circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, std::max(r, 0.0), 0, 2 * pi);
    cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // A zero scale would make the matrix singular and put the context into an error state.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    circle(cr, 0, 0, 1);
    cairo_restore(cr);
}

void glow(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha) {
    if (r <= 0 || alpha <= 0) return;
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    stop(p, 0, c, alpha);
    // Drops to 55% of alpha at about a third of the radius, then fades to nothing at the rim, so
    // no edge shows.
    stop(p, 0.35, c, alpha * 0.55);
    stop(p, 1, c, 0);
    cairo_set_source(cr, p);
    cairo_new_path(cr);
    circle(cr, cx, cy, r);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void sparkle(cairo_t* cr, double cx, double cy, double size, Rgb c, double alpha) {
    if (size <= 0 || alpha <= 0) return;
    glow(cr, cx, cy, size * 0.6, c, alpha * 0.6);
    cairo_new_path(cr);
    // Both control points of each curve sit this close to the centre, which pulls the sides in and
    // leaves four thin spikes.
    double w = size * 0.14;
    cairo_move_to(cr, cx, cy - size);
    cairo_curve_to(cr, cx + w, cy - w, cx + w, cy - w, cx + size, cy);
    cairo_curve_to(cr, cx + w, cy + w, cx + w, cy + w, cx, cy + size);
    cairo_curve_to(cr, cx - w, cy + w, cx - w, cy + w, cx - size, cy);
    cairo_curve_to(cr, cx - w, cy - w, cx - w, cy - w, cx, cy - size);
    cairo_close_path(cr);
    source(cr, lighter(c, 0.6), alpha);
    cairo_fill(cr);
}

void fillVertical(cairo_t* cr, double y0, Rgb top, double y1, Rgb bottom, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    stop(p, 0, top, alpha);
    stop(p, 1, bottom, alpha);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern, so ours can go at once.
    cairo_pattern_destroy(p);
}

void fillRadial(cairo_t* cr, double cx, double cy, double r, Rgb inner, Rgb outer, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, std::max(r, 0.001));
    stop(p, 0, inner, alpha);
    stop(p, 1, outer, alpha);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

void shadowPath(cairo_t* cr, double dx, double dy, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, dx, dy);
    cairo_set_source_rgba(cr, 0.05, 0, 0.1, alpha);
    cairo_fill_preserve(cr);
    cairo_restore(cr);
}

uint32_t hash(uint32_t a, uint32_t b, uint32_t c) {
    // The offsets keep three zero inputs from hashing to zero, which the steps below would leave
    // at zero. Unsigned overflow wraps, so equal inputs give equal results.
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

double rnd(uint32_t a, uint32_t b, uint32_t c) {
    // The top 24 bits divided by 2^24 give a value from 0 up to, but not including, 1.
    return (hash(a, b, c) >> 8) / double(1u << 24);
}

double noise(double x, double y, uint32_t seed) {
    // Rounding down, not towards zero, keeps cells even across the origin: x = -0.25 lies in cell
    // -1 with tx = 0.75.
    double fx = std::floor(x), fy = std::floor(y);
    auto ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy);
    double tx = x - fx, ty = y - fy;
    // The smoothed share has no slope at either end, so neighbouring cells meet without a crease;
    // 0.25 becomes 0.15625.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    auto v = [&](int32_t i, int32_t j) { return rnd(uint32_t(i), uint32_t(j), seed); };
    double a = v(ix, iy) + (v(ix + 1, iy) - v(ix, iy)) * tx;
    double b = v(ix, iy + 1) + (v(ix + 1, iy + 1) - v(ix, iy + 1)) * tx;
    return a + (b - a) * ty;
}

// Adds layers of noise, each half as strong and about twice as fine as the one before. Dividing by
// the summed strengths, 0.875 for three octaves, keeps the result between 0 and 1. Needs at least
// one octave.
double fbm(double x, double y, uint32_t seed, int octaves) {
    double sum = 0, amp = 0.5, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * noise(x, y, seed + uint32_t(o) * 101u);
        norm += amp;
        amp *= 0.5;
        x *= 2.03;
        y *= 2.03;
    }
    return sum / norm;
}

double clamp01(double t) {
    return std::clamp(t, 0.0, 1.0);
}
double easeOut(double t) {
    t = 1 - clamp01(t);
    return 1 - t * t * t;
}
double easeIn(double t) {
    t = clamp01(t);
    return t * t * t;
}
double easeInOut(double t) {
    t = clamp01(t);
    return t * t * (3 - 2 * t);
}
// Runs from 0 to 1 but overshoots to about 1.1 near t = 0.58 before settling.
double easeOutBack(double t) {
    t = clamp01(t) - 1;
    const double s = 1.70158;
    return 1 + t * t * ((s + 1) * t + s);
}
double window(double t, double a, double b) {
    // An empty or reversed span becomes a step at a, which also avoids dividing by zero.
    return b <= a ? (t >= a ? 1 : 0) : clamp01((t - a) / (b - a));
}
// Rises in a line from 0 at a to 1 at peak and falls back to 0 at b. The peak may equal a or b,
// because the branch that would divide by zero is then not reached.
double pulse(double t, double a, double peak, double b) {
    if (t <= a || t >= b) return 0;
    return t < peak ? (t - a) / (peak - a) : (b - t) / (b - peak);
}

namespace {

std::string fontFolder = "/usr/share/fonts/truetype/lato";

struct FtLibrary {
    FT_Library lib = nullptr;
    std::map<std::string, FT_Face> faces;
    FtLibrary() {
        if (FT_Init_FreeType(&lib) != 0) throw std::runtime_error("FreeType did not start");
    }
    ~FtLibrary() {
        // Faces belong to the library, so they must be released before it.
        for (auto& [name, face] : faces)
            FT_Done_Face(face);
        FT_Done_FreeType(lib);
    }
    // A face is cached only once it has opened; a failed open throws and is tried again on the
    // next call.
    FT_Face face(const std::string& file) {
        auto it = faces.find(file);
        if (it != faces.end()) return it->second;
        FT_Face f = nullptr;
        std::string path = fontFolder + "/" + file;
        if (FT_New_Face(lib, path.c_str(), 0, &f) != 0) throw std::runtime_error("cannot open font " + path);
        faces[file] = f;
        return f;
    }
};

// FreeType faces are not shared between threads; each painter thread has its own.
FtLibrary& library() {
    thread_local FtLibrary lib;
    return lib;
}

// Carries the state of one glyph through FreeType's callbacks. Font units grow upwards and cairo's
// y grows downwards, hence the minus in y(). The last point is kept in cairo coordinates for
// conicTo.
struct OutlineSink {
    cairo_t* cr;
    double scale, ox, oy;
    double lastX = 0, lastY = 0;
    double x(const FT_Vector* v) const { return ox + v->x * scale; }
    double y(const FT_Vector* v) const { return oy - v->y * scale; }
};

int moveTo(const FT_Vector* to, void* user) {
    auto* s = static_cast<OutlineSink*>(user);
    // FreeType reports no end of a contour, so the previous one is closed when the next starts;
    // textPath closes the last.
    cairo_close_path(s->cr);
    cairo_move_to(s->cr, s->x(to), s->y(to));
    s->lastX = s->x(to);
    s->lastY = s->y(to);
    return 0;
}
int lineTo(const FT_Vector* to, void* user) {
    auto* s = static_cast<OutlineSink*>(user);
    cairo_line_to(s->cr, s->x(to), s->y(to));
    s->lastX = s->x(to);
    s->lastY = s->y(to);
    return 0;
}
int conicTo(const FT_Vector* c, const FT_Vector* to, void* user) {
    auto* s = static_cast<OutlineSink*>(user);
    double cx = s->x(c), cy = s->y(c), tx = s->x(to), ty = s->y(to);
    // Cairo has only cubic curves. The same curve results when each control point lies two thirds
    // of the way from an end to the conic's control: ends 0 and 6 with control 3 give 2 and 4.
    cairo_curve_to(s->cr, s->lastX + 2.0 / 3 * (cx - s->lastX), s->lastY + 2.0 / 3 * (cy - s->lastY),
                   tx + 2.0 / 3 * (cx - tx), ty + 2.0 / 3 * (cy - ty), tx, ty);
    s->lastX = tx;
    s->lastY = ty;
    return 0;
}
int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* s = static_cast<OutlineSink*>(user);
    cairo_curve_to(s->cr, s->x(c1), s->y(c1), s->x(c2), s->y(c2), s->x(to), s->y(to));
    s->lastX = s->x(to);
    s->lastY = s->y(to);
    return 0;
}

}  // namespace

// Faces already cached keep coming from the old folder, so set this before any text is measured or
// drawn and before painter threads start.
void setFontFolder(const std::string& folder) {
    fontFolder = folder;
}

double textWidth(const std::string& utf8, const std::string& fontFile, double size) {
    FT_Face face = library().face(fontFile);
    double scale = size / face->units_per_EM;
    double w = 0;
    for (char32_t cp : rt::decodeUtf8(utf8)) {
        // Unscaled loading gives advances in font units, so no face size has to be set: 500 units
        // of a 1000-unit em at size 20 add 10. A character that fails to load adds nothing, and
        // textPath skips it too, so width and drawing agree.
        if (FT_Load_Char(face, cp, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0) continue;
        w += face->glyph->metrics.horiAdvance * scale;
    }
    return w;
}

void textPath(cairo_t* cr, const std::string& utf8, const std::string& fontFile, double size, double x,
              double baseline, double align) {
    FT_Face face = library().face(fontFile);
    double scale = size / face->units_per_EM;
    // An align of 0 starts the text at x, 0.5 centres it there and 1 ends it there.
    double pen = x - align * textWidth(utf8, fontFile, size);
    FT_Outline_Funcs funcs = {moveTo, lineTo, conicTo, cubicTo, 0, 0};
    for (char32_t cp : rt::decodeUtf8(utf8)) {
        if (FT_Load_Char(face, cp, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0) continue;
        OutlineSink sink{cr, scale, pen, baseline};
        cairo_new_sub_path(cr);
        FT_Outline_Decompose(&face->glyph->outline, &funcs, &sink);
        cairo_close_path(cr);
        pen += face->glyph->metrics.horiAdvance * scale;
    }
}

}  // namespace art::draw
