/*
 * Lays rasters out in a grid below a title band and returns the whole as a new raster. The grid is
 * worked out first because it sets the canvas size. Text only adds a path, so each caption is
 * filled before the next is begun.
 */
#include "tools/art/ContactSheet.h"

#include "tools/art/Draw.h"

#include <algorithm>
#include <cmath>

namespace art {

Raster ContactSheet::make(const std::string& title, const std::vector<Item>& items, int cell) {
    // With 10 items and cell 200 this gives min(10, 7) = 7 columns, and the next line rounds up to
    // 2 rows. An empty list still gets one column, so the divisor stays above zero.
    const int columns = std::max(1, std::min(int(items.size()), 1440 / cell));
    const int rows = (int(items.size()) + columns - 1) / columns;
    const int label = 18, header = 40;
    Raster sheet(columns * cell, header + rows * (cell + label));
    cairo_t* cr = cairo_create(sheet.surface());
    cairo_set_source_rgb(cr, 0.16, 0.13, 0.2);
    cairo_paint(cr);
    draw::source(cr, draw::pal::white);
    draw::textPath(cr, title, "Lato-Bold.ttf", 24, 10, 30, 0);
    cairo_fill(cr);
    for (size_t i = 0; i < items.size(); ++i) {
        const int x = int(i % columns) * cell, y = header + int(i / columns) * (cell + label);
        for (int cy = 0; cy < cell; cy += 8)
            for (int cx = 0; cx < cell; cx += 8) {
                bool dark = ((cx + cy) / 8) % 2;
                cairo_set_source_rgb(cr, dark ? 0.32 : 0.42, dark ? 0.32 : 0.42, dark ? 0.34 : 0.44);
                cairo_rectangle(cr, x + cx, y + cy, 8, 8);
                cairo_fill(cr);
            }
        const Raster& r = *items[i].raster;
        // The 1.0 keeps small pictures at their own size.
        double s = std::min({1.0, (cell - 6.0) / r.width(), (cell - 6.0) / r.height()});
        cairo_save(cr);
        cairo_translate(cr, x + (cell - r.width() * s) / 2, y + (cell - r.height() * s) / 2);
        cairo_scale(cr, s, s);
        cairo_set_source_surface(cr, r.surface(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        std::string name = items[i].name;
        double size = 12;
        // Shrinking ends at 7, so a very long name can still run past its cell.
        while (size > 7 && draw::textWidth(name, "Lato-Regular.ttf", size) > cell - 4)
            size -= 0.5;
        draw::source(cr, draw::hex(0xE8DDF5));
        draw::textPath(cr, name, "Lato-Regular.ttf", size, x + cell / 2.0, y + cell + 13, 0.5);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(sheet.surface());
    return sheet;
}

}  // namespace art
