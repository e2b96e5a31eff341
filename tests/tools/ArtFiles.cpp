/*
 * Reads generated art back for the tests: raw bytes, PNG dimensions, atlas XML and text-format
 * bitmap font descriptions. The parsers take only the parts the tests compare, and missing numbers
 * generally come back as -1 so that a test can notice them. readFile serves as the base for the
 * PNG and font readers, while the XML goes through pugixml.
 */
#include "ArtFiles.h"

#include <pugixml.hpp>

#include <sys/stat.h>
#include <fstream>
#include <sstream>

namespace arttest {

std::string g3Dir() {
    return BM_TEST_G3_DIR;
}

// A file that cannot be opened gives an empty string, the same as an empty file, so use exists()
// to tell them apart.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool exists(const std::string& path) {
    struct stat st;
    // Directories do not count, only regular files or links to them.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

PngSize pngSize(const std::string& path) {
    std::string head = readFile(path).substr(0, 24);
    // A PNG starts with an 8-byte signature, then the IHDR chunk: length at 8, type at 12, width
    // at 16, height at 20. Shorter or different data gives a default PngSize.
    if (head.size() < 24 || head.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || head.compare(12, 4, "IHDR") != 0)
        return {};
    // Reads a big-endian 32-bit number: bytes 0, 0, 2, 0 give 512. The uint8_t casts stop bytes
    // above 127 from turning negative.
    auto be = [&](size_t at) {
        return int((uint8_t(head[at]) << 24) | (uint8_t(head[at + 1]) << 16) | (uint8_t(head[at + 2]) << 8) |
                   uint8_t(head[at + 3]));
    };
    return {be(16), be(20)};
}

AtlasXml readAtlasXml(const std::string& path) {
    AtlasXml out;
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_file(path.c_str());
    if (!parsed) {
        out.error = parsed.description();
        return out;
    }
    pugi::xml_node root = doc.child("TextureAtlas");
    if (!root) {
        out.error = "no TextureAtlas root";
        return out;
    }
    out.imagePath = root.attribute("imagePath").as_string();
    for (pugi::xml_node s : root.children()) {
        if (std::string(s.name()) != "SubTexture") {
            out.error = std::string("unexpected element ") + s.name();
            return out;
        }
        out.subs.push_back({s.attribute("name").as_string(), s.attribute("x").as_int(-1),
                            s.attribute("y").as_int(-1), s.attribute("width").as_int(-1),
                            s.attribute("height").as_int(-1)});
    }
    // Reached only when the whole file was accepted; after an unexpected element, subs keeps the
    // entries read before it.
    out.ok = true;
    return out;
}

namespace {

std::map<std::string, std::string> fields(const std::string& line) {
    std::map<std::string, std::string> out;
    std::istringstream in(line);
    std::string tag, item;
    in >> tag;
    while (in >> item) {
        auto eq = item.find('=');
        if (eq == std::string::npos) continue;
        std::string value = item.substr(eq + 1);
        // Quoted values may hold spaces.
        if (!value.empty() && value.front() == '"')
            while (value.size() < 2 || value.back() != '"') {
                // Splitting on spaces cuts face="Two Words" in two, so pieces are joined until one
                // ends with a quote. The size test keeps a lone opening quote from counting as the
                // closing one.
                std::string more;
                if (!(in >> more)) break;
                value += " " + more;
            }
        if (value.size() >= 2 && value.front() == '"') value = value.substr(1, value.size() - 2);
        out[item.substr(0, eq)] = value;
    }
    return out;
}

// Gives -1 for an absent key; a value that does not start with a number makes std::stoi throw.
int num(const std::map<std::string, std::string>& f, const std::string& key) {
    auto it = f.find(key);
    return it == f.end() ? -1 : std::stoi(it->second);
}

}  // namespace

Fnt readFnt(const std::string& path) {
    Fnt out;
    std::istringstream in(readFile(path));
    for (std::string line; std::getline(in, line);) {
        std::string tag = line.substr(0, line.find(' '));
        auto f = fields(line);
        if (tag == "info") {
            out.face = f["face"];
            out.size = num(f, "size");
        } else if (tag == "common") {
            out.scaleW = num(f, "scaleW");
            out.scaleH = num(f, "scaleH");
            out.pages = num(f, "pages");
        } else if (tag == "page") {
            out.pageFile = f["file"];
        } else if (tag == "char") {
            // Keyed by character code, so a repeated id keeps the last entry.
            out.chars[uint32_t(num(f, "id"))] = {num(f, "x"),       num(f, "y"),       num(f, "width"),
                                                 num(f, "height"),  num(f, "xoffset"), num(f, "yoffset"),
                                                 num(f, "xadvance")};
        }
    }
    return out;
}

}  // namespace arttest
