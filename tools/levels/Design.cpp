#include "tools/levels/Design.h"

#include <sstream>
#include <stdexcept>

namespace levels {

namespace {

// level, type, shape, move limit, colours in play, then what the level holds. Types: 1 water, 2 boxes,
// 3 totems, 4 fire, 5 magitek, 6 aura, 7 lightning, 8 colour hunt. Each mechanic first comes alone on
// the level whose lesson teaches it (locks, coal and shells, which have none, on 7, 20 and 24); levels 5, 10
// and 14 of an episode are its hard ones, each followed by an easier one.
const char* const rows[] = {
    "  1 8 sq7       34 5 nja=15 njc=2",
    "  2 8 sq7       29 5 nja=23 njc=3",
    "  3 8 sq7       29 5 nja=23 njc=4",
    "  4 8 sq8       29 5 nja=23 njc=5",
    "  5 8 sq8       27 5 nja=29 njc=1",
    "  6 6 ring      34 5 aura=3 nra=20",
    "  7 8 r8x9      29 5 nja=23 njc=3 lock=4",
    "  8 6 twin      29 5 aura=3 nra=22",
    "  9 1 corners   29 5 water=1 gw=12",
    " 10 6 arch      27 5 aura=3 nra=26",
    " 11 1 cross     34 5 water=1 gw=12",
    " 12 6 sq8       29 5 aura=3 nra=22",
    " 13 1 hourglass 29 5 water=1 gw=12 lock=2",
    " 14 6 sq9       27 5 aura=3 nra=26",
    " 15 1 steps     34 5 water=1 gw=12",
    " 16 5 cross     33 5 magitek=2 mhits=1",
    " 17 6 arch      28 5 aura=3 nra=24 lock=3",
    " 18 5 hourglass 28 5 magitek=2 mhits=1",
    " 19 6 diamond   28 5 aura=3 nra=24 lock=3",
    " 20 5 steps     26 5 magitek=3 mhits=1 coal=3",
    " 21 6 ring      33 5 aura=3 nra=22",
    " 22 5 corners   28 5 magitek=2 mhits=1",
    " 23 6 twin      28 5 aura=3 nra=24 lock=3",
    " 24 5 cross     28 5 magitek=2 mhits=1 shell=3",
    " 25 1 arch      26 5 water=1 gw=10 lock=4 coal=3",
    " 26 5 hourglass 33 5 magitek=2 mhits=1",
    " 27 6 diamond   28 5 aura=3 nra=24 lock=3",
    " 28 5 steps     28 5 magitek=2 mhits=1 shell=2 shellhits=1",
    " 29 1 ring      26 5 water=1 gw=10 lock=4 coal=3",
    " 30 5 corners   33 5 magitek=2 mhits=1",
    " 31 3 steps     32 5 totem=1",
    " 32 5 ring      27 6 magitek=3 mhits=1 shell=3 shellhits=1",
    " 33 3 corners   27 6 totem=3 lock=3",
    " 34 5 twin      27 6 magitek=3 mhits=1",
    " 35 3 cross     25 6 totem=3 lock=4 coal=3",
    " 36 5 arch      32 5 magitek=2 mhits=1",
    " 37 3 hourglass 27 6 totem=3 lock=3",
    " 38 5 diamond   27 6 magitek=3 mhits=1",
    " 39 3 steps     27 6 totem=3 lock=3",
    " 40 5 ring      25 6 magitek=3 mhits=2 coal=3 shell=3 shellhits=2",
    " 41 3 corners   32 5 totem=2",
    " 42 5 twin      27 6 magitek=3 mhits=1",
    " 43 3 cross     27 6 totem=3 lock=3",
    " 44 5 arch      25 6 magitek=3 mhits=2 coal=3 shell=3 shellhits=2",
    " 45 3 hourglass 32 5 totem=2",
    " 46 2 cross     31 5 box=3 boxsize=1",
    " 47 6 arch      26 6 aura=1 nra=28 lock=4 crystal=5",
    " 48 2 hourglass 26 6 box=3 boxsize=2 shell=3 shellhits=1",
    " 49 1 diamond   26 6 water=1 gw=10 lock=4",
    " 50 2 steps     24 6 box=4 boxsize=1 coal=4",
    " 51 3 ring      31 5 totem=3",
    " 52 2 corners   26 6 box=3 boxsize=1 shell=3 shellhits=1",
    " 53 5 twin      26 6 magitek=3 mhits=1 lock=4",
    " 54 2 cross     26 6 box=3 boxsize=2",
    " 55 6 arch      24 6 aura=1 nra=32 lock=5 coal=4",
    " 56 2 hourglass 31 5 box=3 boxsize=1",
    " 57 1 diamond   26 6 water=1 gw=10 lock=4 crystal=5",
    " 58 2 steps     26 6 box=3 boxsize=1",
    " 59 3 ring      24 6 totem=4 lock=5 coal=4",
    " 60 2 corners   31 5 box=3 boxsize=1",
    " 61 5 steps     30 5 magitek=3 mhits=1",
    " 62 2 ring      25 6 box=3 boxsize=1",
    " 63 6 corners   25 6 aura=1 nra=30 lock=4",
    " 64 2 twin      25 6 box=3 boxsize=1 shell=3 shellhits=2",
    " 65 1 cross     23 6 water=0 gw=9 lock=5 coal=4",
    " 66 2 arch      30 5 box=3 boxsize=2",
    " 67 3 hourglass 25 6 totem=3 lock=4 crystal=5",
    " 68 5 diamond   25 6 magitek=3 mhits=2 shell=3 shellhits=2",
    " 69 6 steps     25 6 aura=1 nra=30 lock=4",
    " 70 8 ring      23 6 nja=41 njc=5 coal=4",
    " 71 1 corners   30 5 water=1 gw=10",
    " 72 2 twin      25 6 box=3 boxsize=2 shell=3 shellhits=2",
    " 73 3 cross     25 6 totem=3 lock=4",
    " 74 5 arch      23 6 magitek=4 mhits=2 coal=4",
    " 75 6 hourglass 30 5 aura=1 nra=28",
    " 76 4 cross     29 5 fire=11",
    " 77 8 arch      24 6 nja=38 njc=6 lock=5 crystal=6",
    " 78 4 hourglass 24 6 fire=12",
    " 79 1 diamond   24 6 water=0 gw=9 lock=5",
    " 80 4 steps     22 6 fire=14 coal=4 shell=4 shellhits=2",
    " 81 2 ring      29 5 box=3 boxsize=2",
    " 82 4 corners   24 6 fire=12 crystal=6",
    " 83 3 twin      24 6 totem=4 lock=5",
    " 84 4 cross     24 6 fire=12 shell=4 shellhits=2",
    " 85 5 arch      22 6 magitek=4 mhits=2 lock=6 coal=4",
    " 86 4 hourglass 29 5 fire=11",
    " 87 6 diamond   24 6 aura=1 nra=32 lock=5 crystal=6",
    " 88 4 steps     24 6 fire=12 shell=4 shellhits=2",
    " 89 8 ring      22 6 nja=44 njc=6 lock=6 coal=4",
    " 90 4 corners   29 5 fire=11",
    " 91 1 steps     28 5 water=0 gw=9",
    " 92 4 ring      23 6 fire=13 shell=4 shellhits=2 crystal=6",
    " 93 2 corners   23 6 box=4 boxsize=2 lock=5",
    " 94 4 twin      23 6 fire=13",
    " 95 3 cross     21 6 totem=5 lock=6 coal=5",
    " 96 4 arch      28 5 fire=12",
    " 97 5 hourglass 23 6 magitek=4 mhits=2 lock=5 crystal=6",
    " 98 4 diamond   23 6 fire=13",
    " 99 6 steps     23 6 aura=1 nra=34 lock=5",
    "100 4 ring      21 6 fire=15 coal=5 shell=5 shellhits=2",
    "101 8 corners   28 5 nja=38 njc=2",
    "102 4 twin      23 6 fire=13 crystal=6",
    "103 1 cross     23 6 water=0 gw=9 lock=5",
    "104 4 arch      21 6 fire=15 coal=5 shell=5 shellhits=2",
    "105 2 hourglass 28 5 box=4 boxsize=2",
    "106 4 cross     27 5 fire=13",
    "107 3 arch      22 6 totem=4 lock=6 crystal=7",
    "108 4 hourglass 22 6 fire=14 shell=4 shellhits=2",
    "109 5 diamond   22 6 magitek=4 mhits=2 lock=6",
    "110 6 steps     20 6 aura=1 nra=40 coal=5",
    "111 8 ring      27 5 nja=41 njc=2",
    "112 1 corners   22 6 water=0 gw=8 shell=4 shellhits=2 crystal=7",
    "113 2 twin      22 6 box=4 boxsize=1 lock=6",
    "114 3 cross     22 6 totem=4",
    "115 4 arch      20 6 fire=16 lock=7 coal=5",
    "116 5 hourglass 27 5 magitek=4 mhits=2",
    "117 6 diamond   22 6 aura=1 nra=36 lock=6 crystal=7",
    "118 8 steps     22 6 nja=44 njc=5",
    "119 1 ring      20 6 water=0 gw=7 lock=7 coal=5",
    "120 2 corners   27 5 box=4 boxsize=2",
    "121 7 steps     26 5 lightning=8 lnlevel=1",
    "122 3 ring      21 6 totem=5 crystal=7",
    "123 7 corners   21 6 lightning=8 lnlevel=1 lock=6",
    "124 4 twin      21 6 fire=15 shell=5 shellhits=2",
    "125 7 cross     19 6 lightning=9 lnlevel=2 lock=7 coal=5",
    "126 5 arch      26 5 magitek=4 mhits=2",
    "127 7 hourglass 21 6 lightning=8 lnlevel=1 lock=6 crystal=7",
    "128 6 diamond   21 6 aura=1 nra=38 shell=5 shellhits=2",
    "129 7 steps     21 6 lightning=8 lnlevel=1 lock=6",
    "130 8 ring      19 6 nja=53 njc=5 coal=5",
    "131 7 corners   26 5 lightning=8 lnlevel=1",
    "132 1 twin      21 6 water=0 gw=8 shell=5 shellhits=2 crystal=7",
    "133 7 cross     21 6 lightning=8 lnlevel=1 lock=6",
    "134 2 arch      19 6 box=5 boxsize=1 coal=5",
    "135 3 hourglass 26 5 totem=4",
    "136 4 cross     25 5 fire=15",
    "137 5 arch      20 6 magitek=5 mhits=3 lock=7 crystal=8",
    "138 6 hourglass 20 6 aura=1 nra=40",
    "139 7 diamond   20 6 lightning=9 lnlevel=1 lock=7",
    "140 8 steps     18 6 nja=56 njc=3 coal=6 shell=6 shellhits=3",
    "141 1 ring      25 5 water=0 gw=8",
    "142 2 corners   20 6 box=5 boxsize=1",
    "143 3 twin      20 6 totem=5 lock=7",
    "144 4 cross     20 6 fire=16 shell=5 shellhits=3",
    "145 5 arch      18 6 magitek=6 mhits=3 lock=8 coal=6",
    "146 6 hourglass 25 5 aura=1 nra=38",
    "147 7 diamond   20 6 lightning=9 lnlevel=1 lock=7 crystal=8",
    "148 8 steps     20 6 nja=50 njc=5 shell=5 shellhits=3",
    "149 1 ring      18 6 water=0 gw=6 lock=8 coal=6",
    "150 2 corners   25 5 box=5 boxsize=2",
    "151 3 steps     24 5 totem=5",
    "152 4 ring      19 6 fire=17 shell=5 shellhits=3 crystal=8",
    "153 5 corners   19 6 magitek=5 mhits=3 lock=7",
    "154 6 twin      19 6 aura=1 nra=42",
    "155 7 cross     18 6 lightning=10 lnlevel=2 lock=8 coal=6",
    "156 8 arch      24 5 nja=50 njc=2",
    "157 1 hourglass 19 6 water=0 gw=7 lock=7 crystal=8",
    "158 2 diamond   19 6 box=5 boxsize=1",
    "159 3 steps     19 6 totem=5 lock=7",
    "160 4 ring      18 6 fire=18 bluefire coal=6 shell=6 shellhits=3",
    "161 5 corners   24 5 magitek=5 mhits=3",
    "162 6 twin      19 6 aura=1 nra=42 crystal=8",
    "163 7 cross     19 6 lightning=9 lnlevel=1 lock=7",
    "164 8 arch      18 6 nja=59 njc=3 coal=6 shell=6 shellhits=3",
    "165 1 hourglass 24 5 water=0 gw=7",
    "166 2 cross     23 5 box=5 boxsize=1",
    "167 3 arch      18 6 totem=6 lock=8 crystal=8",
    "168 4 hourglass 18 6 fire=18 shell=6 shellhits=3",
    "169 5 diamond   18 6 magitek=6 mhits=3 lock=8",
    "170 6 steps     18 6 aura=1 nra=44 coal=6",
    "171 7 ring      23 5 lightning=9 lnlevel=1",
    "172 8 corners   18 6 nja=56 njc=5 shell=6 shellhits=3 crystal=8",
    "173 1 twin      18 6 water=0 gw=6 lock=8",
    "174 2 cross     18 6 box=6 boxsize=2",
    "175 3 arch      18 6 totem=6 lock=9 coal=6",
    "176 4 hourglass 23 5 fire=17",
    "177 5 diamond   18 6 magitek=6 mhits=3 lock=8 crystal=8",
    "178 6 steps     18 6 aura=1 nra=44",
    "179 7 ring      18 6 lightning=11 lnlevel=2 lock=9 coal=6",
    "180 8 corners   23 5 nja=53 njc=1",
};

}  // namespace

DesignRow parseRow(const std::string& text) {
    std::istringstream in(text);
    DesignRow row;
    if (!(in >> row.level >> row.type >> row.shape >> row.moves >> row.colours))
        throw std::invalid_argument("design row \"" + text + "\" lacks its first five columns");
    std::string token;
    while (in >> token) {
        const auto equals = token.find('=');
        if (equals == std::string::npos) {
            row.items[token] = 1;
            continue;
        }
        try {
            row.items[token.substr(0, equals)] = std::stoi(token.substr(equals + 1));
        } catch (const std::exception&) {
            throw std::invalid_argument("design row " + std::to_string(row.level) + ": bad value in " +
                                        token);
        }
    }
    return row;
}

const std::vector<DesignRow>& designTable() {
    static const std::vector<DesignRow> table = [] {
        std::vector<DesignRow> result;
        for (const char* row : rows)
            result.push_back(parseRow(row));
        return result;
    }();
    return table;
}

}  // namespace levels
