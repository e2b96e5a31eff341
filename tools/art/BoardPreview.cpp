/*
 * Paints a fixed nine by nine board from finished sub-textures, which it asks for by name through
 * the lookup. make() lays down the dark floor, then walks the cells again for the layers above it,
 * so that a picture overhanging its cell is still covered by its neighbours' higher layers. The
 * pictures go through place(), which skips names the lookup can't supply.
 */
#include "tools/art/BoardPreview.h"

#include "tools/art/Draw.h"

namespace art {
namespace {

constexpr int cells = 9;
constexpr double cell = 115, border = 22;

// One cell of the preview: its floor overlay, piece and blocker, bottom to top.
struct Cell {
    const char* under;    // crystal, aura, water ... (may be empty)
    const char* piece;    // a jewel or other piece (may be empty)
    const char* blocker;  // lock, shell, fire ... (may be empty)
};

// A board that shows every kind of piece and cover at least once among plain jewels.
const Cell layout[cells][cells] = {
    {{"", "jewel-1", ""},
     {"", "jewel-2", ""},
     {"", "jewel-3", ""},
     {"", "jewel-4", ""},
     {"", "jewel-5", ""},
     {"", "jewel-6", ""},
     {"", "jewel-7", ""},
     {"", "jewel-8", ""},
     {"", "jewel-1", ""}},
    {{"", "jewel-5", ""},
     {"", "jewel-1-r", ""},
     {"", "jewel-2-c", ""},
     {"", "jewel-3-n", ""},
     {"", "jewel-4-f", ""},
     {"", "jewel-5-rc", ""},
     {"", "jewel-oc", ""},
     {"", "jewel-6-f-r", ""},
     {"", "jewel-7", ""}},
    {{"", "jewel-8", ""},
     {"", "jewel-3", "tile-lock-1"},
     {"", "", "tile-shell-2"},
     {"", "", "magitek-2"},
     {"", "jewel-2", ""},
     {"", "coal", ""},
     {"", "medal", ""},
     {"", "totem", ""},
     {"", "jewel-4", ""}},
    {{"tile-crystal-1", "jewel-6", ""},
     {"tile-crystal-3", "jewel-7", ""},
     {"tile-crystal-2", "jewel-1", ""},
     {"", "jewel-8", "fire-1"},
     {"", "jewel-2", "fire-2"},
     {"", "jewel-3", "lightning-1"},
     {"", "jewel-4", "lightning-2"},
     {"", "magitek-totem", ""},
     {"", "jewel-5", ""}},
    {{"aura", "jewel-2", ""},
     {"aura", "jewel-4", ""},
     {"", "jewel-6", ""},
     {"", "jewel-8", ""},
     {"", "jewel-1-w", ""},
     {"", "jewel-3-w", ""},
     {"", "jewel-5", ""},
     {"", "jewel-7", ""},
     {"", "jewel-1", ""}},
    {{"", "jewel-3", ""},
     {"", "jewel-5", ""},
     {"", "jewel-7", ""},
     {"", "jewel-1", ""},
     {"", "jewel-3", ""},
     {"", "jewel-5", ""},
     {"", "jewel-7", ""},
     {"", "jewel-2", ""},
     {"", "jewel-6", ""}},
    {{"", "jewel-4", "tile-shell-3"},
     {"", "jewel-6", ""},
     {"", "jewel-8", ""},
     {"", "jewel-2", ""},
     {"", "jewel-4", ""},
     {"", "jewel-6", ""},
     {"", "jewel-8", ""},
     {"", "jewel-3", ""},
     {"", "jewel-5", ""}},
    {{"water-loop-0000", "jewel-7", ""},
     {"water-loop-0000", "jewel-1", ""},
     {"water-loop-0000", "jewel-3", ""},
     {"water-loop-0000", "jewel-5", ""},
     {"water-loop-0000", "jewel-7", ""},
     {"water-loop-0000", "jewel-2", ""},
     {"water-loop-0000", "jewel-4", ""},
     {"water-loop-0000", "jewel-6", ""},
     {"water-loop-0000", "jewel-8", ""}},
    {{"water", "jewel-2", ""},
     {"water", "jewel-4", ""},
     {"water", "jewel-6", ""},
     {"water", "jewel-8", ""},
     {"water", "jewel-1", ""},
     {"water", "jewel-3", ""},
     {"water", "jewel-5", ""},
     {"water", "jewel-7", ""},
     {"water", "jewel-2", ""}},
};

// Centres r on cx, cy. The mirror comes after the translate, so it flips the picture about its own
// centre and leaves it in the same cell. A null r draws nothing.
void place(cairo_t* cr, const Raster* r, double cx, double cy, bool mirror = false) {
    if (!r) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    if (mirror) cairo_scale(cr, -1, 1);
    cairo_set_source_surface(cr, r->surface(), -r->width() / 2.0, -r->height() / 2.0);
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace

Raster BoardPreview::make(const Lookup& find) {
    // 9 * 115 + 2 * 22 gives 1079, and 40 pixels of cover on each side make a picture of 1159 by
    // 1159.
    const double size = cells * cell + 2 * border;
    Raster out(int(size) + 80, int(size) + 80);
    cairo_t* cr = cairo_create(out.surface());
    // Dimmed background, as in a level.
    draw::source(cr, draw::pal::cover);
    cairo_paint(cr);
    cairo_translate(cr, 40 + border, 40 + border);
    auto centre = [](int i) { return i * cell + cell / 2; };
    for (int r = 0; r < cells; ++r)
        for (int c = 0; c < cells; ++c) {
            // Each floor square reaches over its neighbours by the border, which leaves a rim of
            // 22 pixels around the outer cells.
            cairo_rectangle(cr, c * cell - border, r * cell - border, cell + 2 * border, cell + 2 * border);
            draw::source(cr, draw::pal::cell);
            cairo_fill(cr);
        }
    for (int r = 0; r < cells; ++r)
        for (int c = 0; c < cells; ++c)
            if ((r % 2 + c) % 2 == 0) place(cr, find("tile-bg"), centre(c), centre(r));
    for (int r = 0; r < cells; ++r)
        for (int c = 0; c < cells; ++c) {
            const Cell& cl = layout[r][c];
            const std::string under = cl.under;
            // The plain name water is no sub-texture but a flooded cell, filled with the colour
            // that waterFill ends on. One extra pixel covers the seam to the next cell.
            if (under == "water") {
                cairo_rectangle(cr, c * cell, r * cell, cell + 1, cell + 1);
                draw::source(cr, draw::hex(0x5055B8));
                cairo_fill(cr);
            } else if (!under.empty()) {
                // Odd columns show the water mirrored; its surface is equally high at both sides
                // of the frame, so the cells still join. The prefix test leaves auras and crystals
                // as they are.
                place(cr, find(under), centre(c), centre(r), under.rfind("water", 0) == 0 && c % 2 == 1);
            }
        }
    for (int c = 0; c < cells; ++c)
        place(cr, find("falling-line"), centre(c), 6 * cell);
    for (int r = 0; r < cells; ++r)
        for (int c = 0; c < cells; ++c) {
            // The names are C strings, so a zero first character means there is nothing to draw.
            if (*layout[r][c].piece) place(cr, find(layout[r][c].piece), centre(c), centre(r));
            if (*layout[r][c].blocker) place(cr, find(layout[r][c].blocker), centre(c), centre(r));
        }
    // The 24 pixel line is centred 12 above the lower edge of the seventh row, so it spans 781 to
    // 805 and ends on the cell border.
    for (int c = 0; c < cells; ++c)
        place(cr, find("finish-line-" + std::to_string(c % 4)), centre(c), 7 * cell - 12);
    place(cr, find("highlight"), centre(4), centre(5));
    cairo_destroy(cr);
    // Pending drawing must reach the pixels before the raster's memory is read directly.
    cairo_surface_flush(out.surface());
    return out;
}

}  // namespace art
