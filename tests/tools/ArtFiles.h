#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Readers for the generated art tree, shared by the art tool's tests.
namespace arttest {

std::string g3Dir();
std::string readFile(const std::string& path);
bool exists(const std::string& path);

struct PngSize {
    int width = 0, height = 0;
};
// Size from the PNG header; zero when the file is missing or not a PNG.
PngSize pngSize(const std::string& path);

struct SubTexture {
    std::string name;
    int x, y, width, height;
};
struct AtlasXml {
    bool ok = false;
    std::string error;
    std::string imagePath;
    std::vector<SubTexture> subs;
};
AtlasXml readAtlasXml(const std::string& path);

struct FntChar {
    int x, y, width, height, xoffset, yoffset, xadvance;
};
struct Fnt {
    std::string face, pageFile;
    int size = 0, scaleW = 0, scaleH = 0, pages = 0;
    std::map<uint32_t, FntChar> chars;
};
Fnt readFnt(const std::string& path);

}  // namespace arttest
