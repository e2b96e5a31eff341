// Reads the asset checklist (the design notes' ASSETS.md) and checks that the art catalogue and the
// generated tree hold every file, sub-texture and animation it lists.
#include "ArtFiles.h"
#include "tools/art/Catalog.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace {

using art::Catalog;

// One sprite the checklist asks for; minFrames is 1 when anim is false.
struct ChecklistSprite {
    std::string atlas, name;
    bool anim;
    int minFrames;
};

struct Checklist {
    std::vector<std::string> files;  // "textures/map-1-v0005", "fonts/NunitoBlack-v0001"
    std::vector<ChecklistSprite> sprites;
    // Atlas name to version with its letter, such as "v0056", as taken from the section headings.
    std::map<std::string, std::string> atlasVersions;
};

// Splits a Markdown table row into trimmed cells. The row must start with '|', which is dropped;
// the closing '|' adds no empty cell because getline finds nothing after it. "| a | b |" gives "a"
// and "b", and a lone "|" gives no cells.
std::vector<std::string> cells(const std::string& row) {
    std::vector<std::string> out;
    std::stringstream in(row.substr(1));
    for (std::string c; std::getline(in, c, '|');)
        out.push_back(std::regex_replace(c, std::regex("^\\s+|\\s+$"), ""));
    return out;
}

// Names of a table's first cell: "a, b (and up)", "button-connect †", "jewel-c".
std::vector<std::string> namesOf(std::string cell, bool jewels) {
    // Notes in brackets go before the split, since a comma inside them would otherwise break one
    // name into two.
    cell = std::regex_replace(cell, std::regex("\\([^)]*\\)|\\*\\*|†"), "");
    std::vector<std::string> out;
    std::stringstream in(cell);
    for (std::string n; std::getline(in, n, ',');) {
        n = std::regex_replace(n, std::regex("^\\s+|\\s+$"), "");
        if (!std::regex_match(n, std::regex("[a-z0-9-]+"))) continue;  // "ward-component-T" and prose
        // In the jewels atlas the letter c stands for 1 to 8. The 7 characters of "jewel-c" are
        // replaced and the rest kept, so "jewel-c-x" becomes "jewel-1-x" up to "jewel-8-x".
        if (jewels && std::regex_search(n, std::regex("^jewel-c(-|$)"))) {
            for (int c = 1; c <= 8; ++c)
                out.push_back("jewel-" + std::to_string(c) + n.substr(7));
            continue;
        }
        out.push_back(n);
    }
    return out;
}

// Turns one row of the file table into stems with their folder. Rows with fewer than two cells, or
// whose kind is not a font, map, background, image or atlas, add nothing.
void addFileRow(Checklist& list, const std::vector<std::string>& c) {
    if (c.size() < 2) return;
    const std::string kind = c[0];
    const bool font = kind.find("font") != std::string::npos;
    if (!font && kind.find("map") == std::string::npos && kind.find("background") == std::string::npos &&
        kind.find("image") == std::string::npos && kind.find("atlas") == std::string::npos)
        return;  // sounds, music and data rows belong to other tools
    const std::string& files = c[1];
    // Episodes that the row names by number are collected first, so that expanding "-E-" below
    // does not list them again with the general version.
    std::set<int> explicitEpisodes;
    std::smatch m;
    for (auto it = files.cbegin(); std::regex_search(it, files.cend(), m, std::regex("bg-ingame-([0-9]+)-"));
         it = m.suffix().first)
        explicitEpisodes.insert(std::stoi(m[1]));
    const std::regex stem("[A-Za-z0-9-]+-v[0-9]{4}");
    for (auto it = files.cbegin(); std::regex_search(it, files.cend(), m, stem); it = m.suffix().first) {
        std::string s = m.str();
        s = s.substr(s.find_last_of('/') + 1);
        if (s.rfind("textures/", 0) == 0 || s.rfind("fonts/", 0) == 0) s = s.substr(s.find('/') + 1);
        const std::string folder = font ? "fonts/" : "textures/";
        // "-E-" stands for episodes 1 to 12. If the row also names bg-ingame-10- explicitly, the
        // pattern yields the other eleven and episode 10 comes from its own stem.
        if (s.find("-E-") != std::string::npos) {
            for (int e = 1; e <= 12; ++e)
                if (!explicitEpisodes.count(e))
                    list.files.push_back(
                        folder + std::regex_replace(s, std::regex("-E-"), "-" + std::to_string(e) + "-"));
            continue;
        }
        list.files.push_back(folder + s);
    }
}

// Reads the Markdown line by line, carrying three pieces of state: the current section heading,
// the atlas that heading names, if it names one, and whether the current table has a kind column.
// Table rows are interpreted by that state, so the order of the checks in the loop matters.
Checklist readChecklist(const std::string& path) {
    Checklist list;
    std::istringstream in(arttest::readFile(path));
    std::string section, atlas;
    bool kindColumn = false;
    // Matches headings like: ### 2.3 Atlas "huds" (huds-v0056). Group 1 is the atlas name and
    // group 3 the version.
    const std::regex atlasHeading("^### 2\\.[0-9]+ Atlas \"([a-z0-9-]+)\" \\(([a-z0-9-]+)-(v[0-9]{4})\\)");
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (line.rfind("### ", 0) == 0 || line.rfind("## ", 0) == 0) {
            section = line;
            // Cleared at each section heading, so tables under a heading that names no atlas are
            // not credited to the previous one.
            atlas.clear();
            if (std::regex_search(line, m, atlasHeading)) {
                atlas = m[1];
                list.atlasVersions[atlas] = m[3];
            }
            continue;
        }
        if (line.rfind("|", 0) != 0 || line.rfind("|---", 0) == 0) continue;
        std::vector<std::string> c = cells(line);
        if (c.empty()) continue;
        // A header row sets how the rows below it are read, and that holds until the next header
        // row.
        if (c[0] == "name / prefix" || c[0] == "name" || c[0] == "name (c = 1 to 8)") {
            kindColumn = c.size() > 1 && c[1] == "kind";
            continue;
        }
        if (section.rfind("### 1.4", 0) == 0) {
            if (c[0] != "kind") addFileRow(list, c);
            continue;
        }
        if (atlas.empty()) continue;
        bool anim = kindColumn && c.size() > 2 && c[1].rfind("anim", 0) == 0;
        // Optional sprites are not required of the catalogue, so they never enter the list.
        if (kindColumn && c.size() > 1 && c[1].find("optional") != std::string::npos) continue;
        // atoi reads the leading digits and ignores text after them, so "8 or more" gives 8; a
        // cell without leading digits gives 0.
        int minFrames = anim ? std::atoi(c[2].c_str()) : 1;
        for (const std::string& n : namesOf(c[0], atlas == "jewels"))
            list.sprites.push_back({atlas, n, anim, minFrames});
    }
    return list;
}

class ArtChecklist : public ::testing::Test {
  protected:
    // GTEST_SKIP leaves SetUp and the test body is not run, so a checkout without the design notes
    // reports skips instead of failures. GoogleTest makes a new fixture for each test, so the
    // checklist is parsed again each time.
    void SetUp() override {
        if (std::string(BM_ART_CHECKLIST).empty() || !arttest::exists(BM_ART_CHECKLIST))
            GTEST_SKIP() << "the asset checklist (design/ASSETS.md) is not beside the repository";
        list = readChecklist(BM_ART_CHECKLIST);
    }
    Checklist list;
};

TEST_F(ArtChecklist, ParsesTheWholeChecklist) {
    // Guards the parser itself: a format change must not silently empty the lists below.
    EXPECT_EQ(list.atlasVersions.size(), 16u);
    // These two are lower bounds, so the checklist may grow freely, while the atlas count above is
    // exact and must be updated with it.
    EXPECT_GE(list.sprites.size(), 270u);
    EXPECT_GE(list.files.size(), 68u);
}

TEST_F(ArtChecklist, EveryAtlasHasTheChecklistsVersion) {
    for (const auto& [name, version] : list.atlasVersions) {
        const art::AtlasEntry* a = Catalog::findAtlas(name);
        ASSERT_NE(a, nullptr) << name;
        EXPECT_EQ(a->version, version) << name;
    }
}

// One-way check: the catalogue may hold more than the checklist. The key is atlas plus name, so a
// sprite placed in the wrong atlas counts as lacking.
TEST_F(ArtChecklist, EverySubTextureAndAnimationIsInTheCatalogue) {
    std::map<std::pair<std::string, std::string>, const art::SpriteEntry*> byName;
    for (const art::SpriteEntry& s : Catalog::sprites())
        byName[{s.atlas, s.name}] = &s;
    for (const ChecklistSprite& want : list.sprites) {
        auto it = byName.find({want.atlas, want.name});
        if (it == byName.end()) {
            ADD_FAILURE() << want.atlas << " lacks " << want.name;
            continue;
        }
        EXPECT_EQ(it->second->kind == art::SpriteKind::Anim, want.anim) << want.name;
        if (want.anim) {
            EXPECT_GE(it->second->frames, want.minFrames) << want.name;
        }
    }
}

TEST_F(ArtChecklist, EveryTextureAndFontFileIsGeneratedAtAllResolutions) {
    const std::string g3 = arttest::g3Dir() + "/";
    for (const std::string& stem : list.files) {
        const bool font = stem.rfind("fonts/", 0) == 0;
        // Strips folder and version to get the catalogue name. Searching for the last "-v"
        // matters: "textures/bg-loading-v-v0001" must give "bg-loading-v", not "bg-loading".
        std::string name = stem.substr(stem.find('/') + 1);
        name = name.substr(0, name.rfind("-v"));
        const bool atlas = Catalog::findAtlas(name) != nullptr;
        for (const art::Resolution& r : Catalog::resolutions()) {
            EXPECT_TRUE(arttest::exists(g3 + stem + r.suffix + ".png")) << stem << r.suffix;
            // Atlases need an XML beside each PNG and fonts a .fnt; other pictures need the PNG
            // alone.
            if (atlas) {
                EXPECT_TRUE(arttest::exists(g3 + stem + r.suffix + ".xml")) << stem << r.suffix;
            }
            if (font) {
                EXPECT_TRUE(arttest::exists(g3 + stem + r.suffix + ".fnt")) << stem << r.suffix;
            }
        }
    }
}

}  // namespace
