/*
 * Checks the catalogue, then produces the output tree in two parallel stages. The first draws
 * sprite frames into memory, and draws or copies pictures and fonts straight to disk; the second
 * packs the frames in memory into atlas pages and builds the optional overview sheets. Both stages
 * fill a list of tasks and hand it to runParallel, which returns after the last one has ended, so
 * the second stage can read the first one's results without locks. Tasks hold pointers into
 * containers local to run, which therefore must not grow or move once the pointers are taken.
 */
#include "tools/art/Generator.h"

#include "tools/art/AtlasPacker.h"
#include "tools/art/BoardPreview.h"
#include "tools/art/Catalog.h"
#include "tools/art/ContactSheet.h"
#include "tools/art/Draw.h"
#include "tools/art/FontBaker.h"
#include "tools/art/Raster.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <regex>
#include <set>
#include <stdexcept>
#include <thread>

namespace art {
namespace {

namespace fs = std::filesystem;

// Tasks run at the same time as others of their list, so run may write just what belongs to it
// alone, or must take a lock.
struct Task {
    double cost;  // estimated pixels, to start the heavy work first
    std::function<void()> run;
};

// Runs the tasks on the calling thread plus threads - 1 helpers: 4 starts three, and 1 or less
// starts none. A failing task does not stop the others; the first exception caught is rethrown
// once they have ended.
void runParallel(std::vector<Task>& tasks, int threads) {
    // With the longest tasks first, a big one is not left running alone at the end while the other
    // threads idle. The stable sort keeps the given order among equal costs.
    std::stable_sort(tasks.begin(), tasks.end(),
                     [](const Task& a, const Task& b) { return a.cost > b.cost; });
    std::atomic<size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    auto worker = [&] {
        // The atomic increment hands each index to exactly one worker. A worker stops at the first
        // index past the end.
        for (size_t i = next++; i < tasks.size(); i = next++) {
            try {
                tasks[i].run();
            } catch (...) {
                std::lock_guard<std::mutex> lock(failureLock);
                // An exception that left a helper thread would end the program, so it is kept
                // here. Later ones are dropped.
                if (!failure) failure = std::current_exception();
            }
        }
    };
    std::vector<std::thread> pool;
    for (int i = 1; i < std::max(threads, 1); ++i)
        pool.emplace_back(worker);
    worker();
    // Must come before the rethrow: the helpers use this function's locals, and destroying a
    // thread that is not joined ends the program.
    for (std::thread& t : pool)
        t.join();
    if (failure) std::rethrow_exception(failure);
}

void writeText(const fs::path& path, const std::string& text) {
    // Binary mode keeps line ends as a plain \n on each platform. A failed open also leaves the
    // stream in a failed state, so the one check below covers it too.
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

int scaled(int size, double ratio) {
    return std::max(1, int(std::lround(size * ratio)));
}

// Frames of one entry at one resolution.
struct Rendered {
    const SpriteEntry* entry;
    std::vector<Raster> frames;
};

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The maps end to end as the map screen lays them (each overlapping the one before by a pixel),
// four to a row, so that seams and paths can be looked over.
void writeMapStrip(const std::map<std::string, std::vector<Raster>>& thumbs, const fs::path& file) {
    std::vector<const Raster*> maps;
    // Twelve numbered maps, then the placeholder as the thirteenth. If one is absent, as in a
    // restricted run, no strip is written.
    for (int m = 1; m <= 13; ++m) {
        auto it = thumbs.find(m == 13 ? std::string("map-soon") : "map-" + std::to_string(m));
        if (it == thumbs.end()) return;
        maps.push_back(&it->second.front());
    }
    // Columns step by one pixel less than the width, which makes the overlap: maps 200 wide start
    // at 0, 199, 398 and 597, and the strip is 4 * 199 + 1 = 797 wide. Thirteen maps need four
    // rows, each with a gap of 8. The first map's size is taken for all of them.
    const int w = maps[0]->width() - 1, h = maps[0]->height();
    Raster strip(4 * w + 1, 4 * (h + 8));
    cairo_t* cr = cairo_create(strip.surface());
    for (size_t i = 0; i < maps.size(); ++i) {
        cairo_set_source_surface(cr, maps[i]->surface(), double(i % 4) * w, double(i / 4) * (h + 8));
        cairo_paint(cr);
    }
    cairo_destroy(cr);
    strip.writePng(file.string());
}

}  // namespace

Generator::Generator(GeneratorOptions options) : options_(std::move(options)) {}

// Names must match exactly; an empty list lets everything through.
bool Generator::wanted(const std::string& name) const {
    return options_.only.empty() ||
           std::find(options_.only.begin(), options_.only.end(), name) != options_.only.end();
}

namespace {

// A soft effect fades out over 8 % of its shorter side; a beam's far end over 12 % of its length.
void fadeEdges(Raster& r, Fade fade) {
    const int side = std::max(2, int(std::lround(std::min(r.width(), r.height()) * 0.08)));
    const int tip = std::max(2, int(std::lround(r.width() * 0.12)));
    switch (fade) {
        case Fade::None:
            return;
        case Fade::Around:
            return r.fadeEdges(side, side, side, side);
        case Fade::Beam:
            return r.fadeEdges(tip, side, 0, side);
        case Fade::Strip:
            return r.fadeEdges(0, side, 0, side);
    }
}

}  // namespace

// Keeps the order of the file's maps array, because a map picture's variant is used as the index
// into the result. A missing key or malformed JSON throws from the JSON library.
Generator::Nodes Generator::readNodes(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file);
    nlohmann::json doc = nlohmann::json::parse(in);
    Nodes out;
    for (const auto& entry : doc.at("maps")) {
        std::vector<std::array<double, 2>> positions;
        for (const auto& p : entry.at("positions"))
            positions.push_back({p.at(0).get<double>(), p.at(1).get<double>()});
        out.push_back(std::move(positions));
    }
    return out;
}

std::vector<std::string> Generator::validateCatalog() {
    std::vector<std::string> problems;
    std::map<std::string, std::string> owner;
    // Sprite frames of all atlases and the pictures share one set of names. emplace leaves the
    // first owner in place, so the message can name both.
    auto claim = [&](const std::string& name, const std::string& where) {
        auto [it, fresh] = owner.emplace(name, where);
        if (!fresh) problems.push_back("name " + name + " is in both " + it->second + " and " + where);
    };
    for (const SpriteEntry& s : Catalog::sprites()) {
        if (!Catalog::findAtlas(s.atlas)) problems.push_back(s.name + " names unknown atlas " + s.atlas);
        if (s.kind == SpriteKind::Anim && s.frames < s.minFrames)
            problems.push_back(s.name + " has fewer frames than it needs");
        for (const std::string& n : Catalog::frameNames(s))
            claim(n, s.atlas);
    }
    for (const ImageEntry& i : Catalog::images())
        claim(i.name, "picture " + i.name);
    // An animation takes exactly prefix + digits; no other sub-texture may look like one of its frames.
    for (const SpriteEntry& s : Catalog::sprites()) {
        if (s.kind != SpriteKind::Anim) continue;
        // Builds the pattern of the animation's own frames, with special characters in the name
        // escaped so that a dot matches just a dot. For an animation named coin, a foreign coin12
        // matches and is reported, while coins1 is not.
        std::regex own(std::regex_replace(s.name, std::regex(R"([.^$|()\[\]{}*+?\\-])"), R"(\$&)") +
                       "[0-9]+");
        for (const SpriteEntry& other : Catalog::sprites()) {
            if (&other == &s) continue;
            for (const std::string& n : Catalog::frameNames(other))
                if (std::regex_match(n, own)) problems.push_back(n + " would join animation " + s.name);
        }
    }
    return problems;
}

void Generator::run() {
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::string> problems = validateCatalog();
    // Stops before anything is written, and reports just the first problem.
    if (!problems.empty()) throw std::runtime_error("catalogue: " + problems.front());
    draw::setFontFolder(options_.fontDir);
    const Nodes nodes = readNodes(options_.nodesFile);

    const fs::path out(options_.outDir);
    fs::create_directories(out / "textures");
    fs::create_directories(out / "fonts");
    if (!options_.sheetDir.empty()) fs::create_directories(options_.sheetDir);
    const auto& resolutions = Catalog::resolutions();

    // Stage 1: every sprite frame, picture and font at every resolution.
    std::vector<Task> tasks;
    // Filled completely by the next loop before any task takes an address in it. Adding entries or
    // resizing frames after that would leave tasks with dangling pointers.
    std::map<std::pair<std::string, size_t>, std::vector<Rendered>> rendered;  // (atlas, resolution)
    std::map<std::string, std::vector<Raster>> imageThumbs;                    // smallest pictures
    std::mutex thumbLock;
    for (const AtlasEntry& atlas : Catalog::atlases()) {
        if (!wanted(atlas.name)) continue;
        for (size_t r = 0; r < resolutions.size(); ++r) {
            auto& slot = rendered[{atlas.name, r}];
            for (const SpriteEntry* s : Catalog::spritesOf(atlas.name))
                slot.push_back({s, {}});
        }
    }
    for (auto& [key, list] : rendered) {
        const Resolution& res = resolutions[key.second];
        for (Rendered& item : list) {
            const SpriteEntry* s = item.entry;
            // The slots exist before the tasks do, so each task writes its own raster and needs no
            // lock.
            item.frames.resize(size_t(s->frames));
            for (int f = 0; f < s->frames; ++f) {
                Raster* target = &item.frames[size_t(f)];
                tasks.push_back(
                    {double(s->width) * s->height * res.ratio * res.ratio, [s, f, target, &res] {
                         // The frame has the full size at each resolution; just the raster's size
                         // is scaled.
                         Frame frame{double(s->width), double(s->height), f, s->frames, s->variant};
                         *target = Raster::render(s->paint, frame, scaled(s->width, res.ratio),
                                                  scaled(s->height, res.ratio));
                         fadeEdges(*target, s->fade);
                     }});
            }
        }
    }
    for (const ImageEntry& img : Catalog::images()) {
        if (!wanted(img.name)) continue;
        for (const Resolution& res : resolutions) {
            const ImageEntry* image = &img;
            const Resolution* rp = &res;
            tasks.push_back(
                {double(img.width) * img.height * res.ratio * res.ratio * 4,
                 [=, &nodes, &out, &thumbLock, &imageThumbs] {
                     Frame frame{double(image->width), double(image->height), 0, 1, image->variant};
                     // A map whose variant has no entry in the file keeps a null nodes pointer.
                     // The placeholder map gets the episodes but no nodes of its own.
                     if (image->group == ImageGroup::Map && size_t(image->variant) < nodes.size())
                         frame.nodes = &nodes[size_t(image->variant)];
                     if (image->group == ImageGroup::Map || image->group == ImageGroup::MapSoon)
                         frame.episodes = &nodes;
                     Raster r = Raster::render(image->paint, frame, scaled(image->width, rp->ratio),
                                               scaled(image->height, rp->ratio));
                     r.writePng((out / (Catalog::imageStem(*image, *rp) + ".png")).string());
                     // The exact comparison works because 0.25 has no rounding error in binary.
                     // The raster is moved away here, so the PNG has to be written first. Picture
                     // tasks share the map, hence the lock.
                     if (rp->ratio == 0.25) {
                         std::lock_guard<std::mutex> lock(thumbLock);
                         imageThumbs[image->name].push_back(std::move(r));
                     }
                 }});
        }
    }
    for (const BitmapFontEntry& font : Catalog::bitmapFonts()) {
        if (!wanted(font.face)) continue;
        for (const Resolution& res : resolutions) {
            const BitmapFontEntry* fp = &font;
            const Resolution* rp = &res;
            tasks.push_back(
                {4e6 * res.ratio * res.ratio, [=, &out, this] {
                     std::string stem = Catalog::fontStem(*fp, *rp);
                     // The .fnt names its page without folders, as the two files are written side
                     // by side.
                     std::string png = fs::path(stem).filename().string() + ".png";
                     FontBaker::Result result = FontBaker::bake(*fp, options_.fontDir, rp->ratio, png);
                     // Fails the run before this font's files are written, so a font with gaps is
                     // not put out.
                     if (result.missingGlyphs > 0)
                         throw std::runtime_error(fp->sourceFile + " lacks glyphs of the font's set");
                     result.page.writePng((out / (stem + ".png")).string());
                     writeText(out / (stem + ".fnt"), result.fnt);
                     if (rp->ratio == 1.0 && !options_.sheetDir.empty()) {
                         const std::vector<std::string> lines = {
                             "Brightmoss  Level 12  12,345  3/10  29:59  0.99 USD",
                             "FANTASTIC! TERRIFIC! SHUFFLE! LEGEND! x3 +5 5/5",
                             "¡Hola! ¿Qué tal? Ärger Öl Über façade naïve œuvre l’été",
                             "ÀÁÉÖÚÜ àáâãäçèéêíóôõöùü ñß «quoted» “curly” …"};
                         FontBaker::sample(result, lines)
                             .writePng(
                                 (fs::path(options_.sheetDir) / ("font-" + fp->face + ".png")).string());
                     }
                 }});
        }
    }
    for (const OutlineFontEntry& font : Catalog::outlineFonts()) {
        if (!wanted(font.face)) continue;
        const OutlineFontEntry* fp = &font;
        // Overwriting lets a repeated run succeed where the file is already there. The lowest cost
        // lets the drawing start first.
        tasks.push_back({1, [=, &out, this] {
                             fs::copy_file(fs::path(options_.fontDir) / fp->sourceFile,
                                           out / "fonts" / fp->fileName,
                                           fs::copy_options::overwrite_existing);
                         }});
    }
    // Stage 2 must not start before this returns. If a task failed, it throws here and no atlas is
    // packed.
    runParallel(tasks, options_.threads);
    timings_["draw"] = seconds(start);

    // Stage 2: pack and write each atlas at each resolution, and the contact sheets.
    const auto packStart = std::chrono::steady_clock::now();
    // Without this the second call would run the drawing tasks again.
    tasks.clear();
    for (auto& [key, list] : rendered) {
        const AtlasEntry* atlas = Catalog::findAtlas(key.first);
        const Resolution& res = resolutions[key.second];
        const auto* items = &list;
        // The number of entries times the ratio is enough to order the packing. Tasks of this
        // stage may read the same rasters at once, so none of them may alter one.
        tasks.push_back({double(list.size()) * res.ratio, [=, &out] {
                             std::vector<AtlasPacker::Input> inputs;
                             for (const Rendered& item : *items) {
                                 // Names and frames are paired by index, so frameNames must not
                                 // return more names than the entry has frames.
                                 std::vector<std::string> names = Catalog::frameNames(*item.entry);
                                 for (size_t f = 0; f < names.size(); ++f)
                                     inputs.push_back({names[f], &item.frames[f]});
                             }
                             std::vector<PackedSprite> placed;
                             Raster page = AtlasPacker::pack(inputs, placed);
                             std::string stem = Catalog::atlasStem(*atlas, res);
                             page.writePng((out / (stem + ".png")).string());
                             writeText(out / (stem + ".xml"),
                                       AtlasPacker::xml(fs::path(stem).filename().string() + ".png", placed));
                         }});
        // Sheets are made from the first resolution in the catalogue's list.
        if (key.second == 0 && !options_.sheetDir.empty()) {
            tasks.push_back(
                {double(list.size()), [=, this] {
                     std::vector<ContactSheet::Item> cells;
                     for (const Rendered& item : *items) {
                         std::vector<std::string> names = Catalog::frameNames(*item.entry);
                         for (size_t f = 0; f < names.size(); ++f)
                             cells.push_back({names[f], &item.frames[f]});
                     }
                     Raster sheet = ContactSheet::make(atlas->name + "-" + atlas->version, cells, 160);
                     sheet.writePng((fs::path(options_.sheetDir) / (atlas->name + ".png")).string());
                 }});
        }
    }
    if (!options_.sheetDir.empty() && !imageThumbs.empty()) {
        tasks.push_back({1, [&] {
                             std::vector<ContactSheet::Item> cells;
                             // Goes by the catalogue so that the cells keep its order rather than
                             // the map's alphabetical one; pictures without a thumbnail are left
                             // out.
                             for (const ImageEntry& img : Catalog::images())
                                 if (auto it = imageThumbs.find(img.name); it != imageThumbs.end())
                                     cells.push_back({img.name, &it->second.front()});
                             Raster sheet = ContactSheet::make("pictures (quarter size)", cells, 360);
                             sheet.writePng((fs::path(options_.sheetDir) / "pictures.png").string());
                             writeMapStrip(imageThumbs, fs::path(options_.sheetDir) / "maps.png");
                         }});
    }
    // Made in unrestricted runs only, since the preview looks up sprites by name across the
    // atlases. Merging these into one map loses none, because validateCatalog has refused
    // duplicates.
    if (!options_.sheetDir.empty() && options_.only.empty()) {
        tasks.push_back({1, [&] {
                             std::map<std::string, const Raster*> byName;
                             for (auto& [key, list] : rendered) {
                                 if (key.second != 0) continue;
                                 for (const Rendered& item : list) {
                                     std::vector<std::string> names = Catalog::frameNames(*item.entry);
                                     for (size_t f = 0; f < names.size(); ++f)
                                         byName[names[f]] = &item.frames[f];
                                 }
                             }
                             BoardPreview::make([&](const std::string& n) {
                                 auto it = byName.find(n);
                                 // A name that is not a sprite frame gives null, which the preview
                                 // has to handle.
                                 return it == byName.end() ? nullptr : it->second;
                             }).writePng((fs::path(options_.sheetDir) / "board-preview.png").string());
                         }});
    }
    // The tasks refer to locals of run, which stay alive because this call waits for them.
    runParallel(tasks, options_.threads);
    timings_["pack"] = seconds(packStart);
    timings_["total"] = seconds(start);
}

}  // namespace art
