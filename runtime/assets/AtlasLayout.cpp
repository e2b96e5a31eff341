/*
 * Turns atlas XML into regions. Text that is not well-formed or has no TextureAtlas element ends
 * the parse with an error, while a bad SubTexture only adds a line to the problems and is skipped,
 * so the entries around it survive. Regions keep document order and repeated names, and their
 * bounds are not compared with any picture size.
 */
#include "runtime/assets/AtlasLayout.h"

#include <spdlog/fmt/fmt.h>
#include <pugixml.hpp>

#include <cmath>
#include <cstdlib>

namespace rt {

namespace {

// A finite number, or nullopt when the attribute is missing or not a number.
std::optional<double> number(const pugi::xml_node& node, const char* name) {
    pugi::xml_attribute a = node.attribute(name);
    if (!a) return std::nullopt;
    const char* text = a.value();
    char* end = nullptr;
    double v = std::strtod(text, &end);
    // The first test catches an empty value and the second trailing text such as 12px; strtod also
    // accepts inf and nan, hence isfinite.
    if (end == text || *end != '\0' || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace

std::optional<AtlasLayout> AtlasLayout::parse(std::string_view xml, std::string& error) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        error = fmt::format("not well-formed XML at byte {}: {}", parsed.offset, parsed.description());
        return std::nullopt;
    }
    pugi::xml_node root = doc.child("TextureAtlas");
    if (!root) {
        error = "no TextureAtlas element";
        return std::nullopt;
    }
    AtlasLayout layout;
    layout.imagePath = root.attribute("imagePath").value();
    int index = 0;
    for (pugi::xml_node sub : root.children("SubTexture")) {
        // Counted before any check, so the number in a message is the entry's place among the
        // SubTextures, from 1.
        ++index;
        std::string name = sub.attribute("name").value();
        if (name.empty()) {
            layout.problems.push_back(fmt::format("SubTexture {} has no name", index));
            continue;
        }
        auto x = number(sub, "x"), y = number(sub, "y"), w = number(sub, "width"), h = number(sub, "height");
        if (!x || !y || !w || !h || *x < 0 || *y < 0 || *w < 0 || *h < 0) {
            layout.problems.push_back(fmt::format("'{}' lacks a valid x, y, width or height", name));
            continue;
        }
        Region region{name, {*x, *y, *w, *h}, std::nullopt};
        bool anyFrame = sub.attribute("frameX") || sub.attribute("frameY") || sub.attribute("frameWidth") ||
                        sub.attribute("frameHeight");
        if (anyFrame) {
            auto fx = number(sub, "frameX"), fy = number(sub, "frameY"), fw = number(sub, "frameWidth"),
                 fh = number(sub, "frameHeight");
            // One frame attribute makes all four required, so frameX alone is refused rather than
            // completed with zeros. Offsets may be negative; sizes may not.
            if (!fx || !fy || !fw || !fh || *fw < 0 || *fh < 0) {
                layout.problems.push_back(fmt::format("'{}' has an incomplete or invalid frame", name));
                continue;
            }
            region.frame = Rectangle{*fx, *fy, *fw, *fh};
        }
        if (sub.attribute("rotated").as_bool()) {
            layout.problems.push_back(fmt::format("'{}' is rotated, which is not supported", name));
            continue;
        }
        layout.regions.push_back(std::move(region));
    }
    return layout;
}

}  // namespace rt
