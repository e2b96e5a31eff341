/*
 * Holds the design of the 180 levels as lines of text and turns them into DesignRow values.
 * designTable is the way in: its first call sends each line through parseRow and keeps the results
 * for the rest of the program. A line has five fixed columns, then any number of key=value items
 * or bare words, so a new kind of item needs no change to the parser. The parser checks the form
 * of a line but not its sense: unknown keys, types and shapes pass through to whoever reads the
 * table.
 */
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
    "  1 8 sq7       12 5 nja=15 njc=2",
    "  2 8 sq7       10 5 nja=23 njc=3 s2=42 s3=57",
    "  3 8 sq7       16 5 nja=23 njc=4 s2=42 s3=106",
    "  4 8 sq8       12 5 nja=23 njc=5",
    "  5 8 sq8       14 5 nja=29 njc=1 s2=34 s3=77",
    "  6 6 ring      12 5 aura=3 nra=20 s2=35 s3=81",
    "  7 8 r8x9      8 5 nja=23 njc=3 lock=4 s2=30 s3=106",
    "  8 6 twin      11 5 aura=3 nra=22 s2=47 s3=79",
    "  9 1 corners   9 5 water=1 gw=12 s2=31 s3=36",
    " 10 6 arch      8 5 aura=3 nra=26 s2=33 s3=52",
    " 11 1 cross     9 5 water=1 gw=12 s2=33 s3=67",
    " 12 6 sq8       8 5 aura=3 nra=22 s2=32 s3=57",
    " 13 1 hourglass 13 5 water=1 gw=12 lock=2 s2=46 s3=59",
    " 14 6 sq9       8 5 aura=3 nra=26 s2=49 s3=82",
    " 15 1 steps     8 5 water=1 gw=12 s2=34 s3=57",
    " 16 5 cross     9 5 magitek=3 mhits=2 s2=36 s3=66",
    " 17 6 arch      11 5 aura=3 nra=24 lock=3 s2=63 s3=86",
    " 18 5 hourglass 10 5 magitek=3 mhits=2 s2=39 s3=49",
    " 19 6 diamond   8 5 aura=3 nra=29 lock=3 s2=55 s3=79",
    " 20 5 steps     8 5 magitek=4 mhits=2 coal=3 s2=22 s3=37",
    " 21 6 ring      8 5 aura=3 nra=22 s2=16 s3=30",
    " 22 5 corners   8 5 magitek=3 mhits=2 s2=52 s3=90",
    " 23 6 twin      9 5 aura=3 nra=24 lock=3 s2=35 s3=41",
    " 24 5 cross     8 5 magitek=2 mhits=1 shell=3 s2=31 s3=57",
    " 25 1 arch      14 5 water=1 gw=10 lock=4 coal=3 s2=52 s3=63",
    " 26 5 hourglass 8 5 magitek=4 mhits=3 s2=34 s3=79",
    " 27 6 diamond   8 5 aura=3 nra=29 lock=3 s2=56 s3=96",
    " 28 5 steps     8 5 magitek=3 mhits=2 shell=2 shellhits=1 s2=23 s3=43",
    " 29 1 ring      15 5 water=1 gw=10 lock=4 coal=3 s2=43 s3=60",
    " 30 5 corners   8 5 magitek=2 mhits=1 s2=39 s3=50",
    " 31 3 steps     8 5 totem=1 s2=41 s3=55",
    " 32 5 ring      9 6 magitek=3 mhits=1 shell=3 shellhits=1 s2=26 s3=42",
    " 33 3 corners   38 6 totem=3 lock=3 s2=138 s3=194",
    " 34 5 twin      8 6 magitek=3 mhits=1 s2=17 s3=37",
    " 35 3 cross     32 6 totem=3 lock=4 coal=3 s2=74 s3=117",
    " 36 5 arch      15 6 magitek=3 mhits=2 s2=24 s3=70",
    " 37 3 hourglass 29 6 totem=3 lock=3 s2=65 s3=125",
    " 38 5 diamond   8 6 magitek=3 mhits=1 s2=34 s3=53",
    " 39 3 steps     31 6 totem=3 lock=3 s2=109 s3=158",
    " 40 5 ring      14 6 magitek=3 mhits=2 coal=3 shell=3 shellhits=2 s2=27 s3=50",
    " 41 3 corners   12 5 totem=2 s2=34 s3=102",
    " 42 5 twin      11 6 magitek=4 mhits=2 s2=21 s3=41",
    " 43 3 cross     28 6 totem=3 lock=3 s2=73 s3=100",
    " 44 5 arch      18 6 magitek=3 mhits=2 coal=3 shell=3 shellhits=2 s2=50 s3=81",
    " 45 3 hourglass 9 5 totem=2 s2=25 s3=47",
    " 46 2 cross     8 5 box=3 boxsize=1 s2=26 s3=64",
    " 47 6 arch      54 6 aura=1 nra=28 lock=4 crystal=5 s2=193 s3=297",
    " 48 2 hourglass 20 6 box=3 boxsize=2 shell=3 shellhits=1 s2=62 s3=86",
    " 49 1 diamond   21 6 water=1 gw=10 lock=4 s2=50 s3=104",
    " 50 2 steps     16 6 box=4 boxsize=1 coal=4 s2=37 s3=62",
    " 51 3 ring      34 5 totem=3 s2=174 s3=219",
    " 52 2 corners   14 6 box=3 boxsize=1 shell=3 shellhits=1 s2=51 s3=66",
    " 53 5 twin      11 6 magitek=4 mhits=2 lock=4 s2=23 s3=43",
    " 54 2 cross     11 6 box=3 boxsize=2 s2=38 s3=47",
    " 55 6 arch      26 6 aura=1 nra=32 lock=5 coal=4 s2=95 s3=149",
    " 56 2 hourglass 8 6 box=4 boxsize=1 s2=12 s3=20",
    " 57 1 diamond   15 6 water=1 gw=10 lock=4 crystal=5 s2=34 s3=62",
    " 58 2 steps     8 6 box=3 boxsize=1 s2=20 s3=31",
    " 59 3 ring      31 6 totem=4 lock=5 coal=4 s2=69 s3=87",
    " 60 2 corners   8 6 box=4 boxsize=1 s2=18 s3=22",
    " 61 5 steps     12 6 magitek=4 mhits=2 s2=37 s3=57",
    " 62 2 ring      15 6 box=3 boxsize=1 s2=54 s3=77",
    " 63 6 corners   22 6 aura=1 nra=30 lock=4 s2=61 s3=112",
    " 64 2 twin      18 6 box=3 boxsize=1 shell=3 shellhits=2 s2=47 s3=75",
    " 65 1 cross     22 6 water=0 gw=9 lock=5 coal=4 s2=58 s3=96",
    " 66 2 arch      10 5 box=3 boxsize=2 s2=41 s3=57",
    " 67 3 hourglass 45 6 totem=3 lock=4 crystal=5 s2=142 s3=205",
    " 68 5 diamond   8 6 magitek=3 mhits=2 shell=3 shellhits=2 s2=38 s3=59",
    " 69 6 steps     16 6 aura=1 nra=30 lock=4 s2=37 s3=55",
    " 70 8 ring      32 6 nja=41 njc=5 coal=4 s2=55 s3=128",
    " 71 1 corners   13 5 water=1 gw=10 s2=53 s3=107",
    " 72 2 twin      21 6 box=3 boxsize=2 shell=3 shellhits=2 s2=49 s3=60",
    " 73 3 cross     29 6 totem=3 lock=4 s2=84 s3=140",
    " 74 5 arch      10 6 magitek=4 mhits=2 coal=4 s2=15 s3=20",
    " 75 6 hourglass 10 5 aura=1 nra=28 s2=40 s3=63",
    " 76 4 cross     34 6 fire=14 s2=127 s3=203",
    " 77 8 arch      31 6 nja=38 njc=6 lock=5 crystal=6 s2=95 s3=134",
    " 78 4 hourglass 13 6 fire=12 s2=56 s3=70",
    " 79 1 diamond   24 6 water=0 gw=9 lock=5 s2=31 s3=68",
    " 80 4 steps     20 6 fire=14 coal=4 shell=4 shellhits=2 s2=83 s3=102",
    " 81 2 ring      11 5 box=3 boxsize=2 s2=32 s3=46",
    " 82 4 corners   19 6 fire=12 crystal=6 s2=56 s3=97",
    " 83 3 twin      50 6 totem=4 lock=5 s2=168 s3=252",
    " 84 4 cross     14 6 fire=12 shell=4 shellhits=2 s2=51 s3=75",
    " 85 5 arch      15 6 magitek=4 mhits=2 lock=6 coal=4 s2=28 s3=56",
    " 86 4 hourglass 8 6 fire=14 s2=24 s3=35",
    " 87 6 diamond   19 6 aura=1 nra=32 lock=5 crystal=6 s2=37 s3=51",
    " 88 4 steps     8 6 fire=12 shell=4 shellhits=2 s2=16 s3=25",
    " 89 8 ring      35 6 nja=44 njc=6 lock=6 coal=4 s2=81 s3=88",
    " 90 4 corners   10 6 fire=14 s2=23 s3=29",
    " 91 1 steps     17 5 water=0 gw=9 s2=69 s3=103",
    " 92 4 ring      57 6 fire=13 shell=4 shellhits=2 crystal=6 s2=200 s3=360",
    " 93 2 corners   26 6 box=4 boxsize=2 lock=5 s2=56 s3=108",
    " 94 4 twin      46 6 fire=13 s2=200 s3=262",
    " 95 3 cross     42 6 totem=5 lock=6 coal=5 s2=57 s3=117",
    " 96 4 arch      14 5 fire=12 s2=76 s3=117",
    " 97 5 hourglass 11 6 magitek=4 mhits=2 lock=5 crystal=6 s2=30 s3=43",
    " 98 4 diamond   12 6 fire=16 s2=32 s3=49",
    " 99 6 steps     17 6 aura=1 nra=34 lock=5 s2=26 s3=43",
    "100 4 ring      33 6 fire=15 coal=5 shell=5 shellhits=2 s2=73 s3=126",
    "101 8 corners   18 5 nja=38 njc=2 s2=107 s3=184",
    "102 4 twin      8 6 fire=13 crystal=6 s2=24 s3=33",
    "103 1 cross     17 6 water=0 gw=9 lock=5 s2=26 s3=75",
    "104 4 arch      8 6 fire=15 coal=5 shell=5 shellhits=2 s2=10 s3=20",
    "105 2 hourglass 8 5 box=4 boxsize=2 s2=19 s3=48",
    "106 4 cross     17 6 fire=16 s2=55 s3=81",
    "107 3 arch      56 6 totem=4 lock=6 crystal=7 s2=102 s3=139",
    "108 4 hourglass 49 6 fire=14 shell=4 shellhits=2 s2=150 s3=271",
    "109 5 diamond   14 6 magitek=4 mhits=2 lock=6 s2=55 s3=75",
    "110 6 steps     26 6 aura=1 nra=40 coal=5 s2=54 s3=104",
    "111 8 ring      22 5 nja=41 njc=2 s2=75 s3=100",
    "112 1 corners   23 6 water=0 gw=8 shell=4 shellhits=2 crystal=7 s2=51 s3=79",
    "113 2 twin      21 6 box=4 boxsize=1 lock=6 s2=72 s3=95",
    "114 3 cross     31 6 totem=4 s2=71 s3=103",
    "115 4 arch      34 6 fire=16 lock=7 coal=5 s2=149 s3=187",
    "116 5 hourglass 8 5 magitek=4 mhits=2 s2=42 s3=59",
    "117 6 diamond   14 6 aura=1 nra=36 lock=6 crystal=7 s2=23 s3=53",
    "118 8 steps     33 6 nja=44 njc=5 s2=60 s3=98",
    "119 1 ring      24 6 water=0 gw=7 lock=7 coal=5 s2=40 s3=43",
    "120 2 corners   8 5 box=4 boxsize=2 s2=64 s3=119",
    "121 7 steps     27 5 lightning=8 lnlevel=1 s2=142 s3=180",
    "122 3 ring      55 6 totem=5 crystal=7 s2=108 s3=210",
    "123 7 corners   46 6 lightning=8 lnlevel=1 lock=6 s2=200 s3=295",
    "124 4 twin      33 6 fire=15 shell=5 shellhits=2 s2=145 s3=186",
    "125 7 cross     48 6 lightning=9 lnlevel=2 lock=7 coal=5 s2=118 s3=239",
    "126 5 arch      10 5 magitek=4 mhits=2 s2=34 s3=60",
    "127 7 hourglass 52 6 lightning=8 lnlevel=1 lock=6 crystal=7 s2=144 s3=189",
    "128 6 diamond   18 6 aura=1 nra=38 shell=5 shellhits=2 s2=49 s3=74",
    "129 7 steps     34 6 lightning=8 lnlevel=1 lock=6 s2=80 s3=107",
    "130 8 ring      47 6 nja=53 njc=5 coal=5 s2=96 s3=157",
    "131 7 corners   10 5 lightning=8 lnlevel=1 s2=61 s3=102",
    "132 1 twin      31 6 water=0 gw=8 shell=5 shellhits=2 crystal=7 s2=54 s3=109",
    "133 7 cross     38 6 lightning=8 lnlevel=1 lock=6 s2=86 s3=162",
    "134 2 arch      13 6 box=5 boxsize=1 coal=5 s2=23 s3=38",
    "135 3 hourglass 11 5 totem=4 s2=53 s3=132",
    "136 4 cross     12 5 fire=15 s2=64 s3=102",
    "137 5 arch      40 6 magitek=5 mhits=3 lock=7 crystal=8 s2=115 s3=223",
    "138 6 hourglass 11 6 aura=1 nra=40 s2=34 s3=66",
    "139 7 diamond   49 6 lightning=9 lnlevel=1 lock=7 s2=120 s3=242",
    "140 8 steps     46 6 nja=56 njc=3 coal=6 shell=6 shellhits=3 s2=76 s3=139",
    "141 1 ring      23 5 water=0 gw=8 s2=78 s3=119",
    "142 2 corners   15 6 box=5 boxsize=1 s2=32 s3=58",
    "143 3 twin      52 6 totem=5 lock=7 s2=102 s3=173",
    "144 4 cross     22 6 fire=16 shell=5 shellhits=3 s2=96 s3=133",
    "145 5 arch      27 6 magitek=6 mhits=3 lock=8 coal=6 s2=55 s3=68",
    "146 6 hourglass 15 5 aura=1 nra=38 s2=77 s3=120",
    "147 7 diamond   34 6 lightning=9 lnlevel=1 lock=7 crystal=8 s2=102 s3=148",
    "148 8 steps     39 6 nja=50 njc=5 shell=5 shellhits=3 s2=70 s3=128",
    "149 1 ring      25 6 water=0 gw=6 lock=8 coal=6 s2=37 s3=92",
    "150 2 corners   8 5 box=5 boxsize=2 s2=50 s3=90",
    "151 3 steps     21 5 totem=5 s2=92 s3=118",
    "152 4 ring      19 5 fire=12 shell=2 shellhits=3 crystal=4 s2=59 s3=104",
    "153 5 corners   16 6 magitek=5 mhits=3 lock=7 s2=56 s3=98",
    "154 6 twin      26 6 aura=1 nra=42 s2=55 s3=100",
    "155 7 cross     49 6 lightning=10 lnlevel=2 lock=8 coal=6 s2=179 s3=235",
    "156 8 arch      19 5 nja=50 njc=2 s2=79 s3=187",
    "157 1 hourglass 34 6 water=0 gw=7 lock=7 crystal=8 s2=94 s3=136",
    "158 2 diamond   10 6 box=5 boxsize=1 s2=16 s3=39",
    "159 3 steps     42 6 totem=5 lock=7 s2=100 s3=192",
    "160 4 ring      52 6 fire=18 bluefire coal=6 shell=6 shellhits=3 s2=132 s3=267",
    "161 5 corners   10 5 magitek=5 mhits=3 s2=29 s3=77",
    "162 6 twin      24 6 aura=1 nra=42 crystal=8 s2=65 s3=103",
    "163 7 cross     40 6 lightning=9 lnlevel=1 lock=7 s2=147 s3=240",
    "164 8 arch      41 6 nja=59 njc=3 coal=6 shell=6 shellhits=3 s2=65 s3=135",
    "165 1 hourglass 19 5 water=0 gw=7 s2=26 s3=59",
    "166 2 cross     13 6 box=5 boxsize=1 s2=25 s3=55",
    "167 3 arch      56 6 totem=6 lock=8 crystal=8 s2=112 s3=176",
    "168 4 hourglass 54 6 fire=18 shell=6 shellhits=3 s2=156 s3=257",
    "169 5 diamond   27 6 magitek=6 mhits=3 lock=8 s2=54 s3=95",
    "170 6 steps     20 6 aura=1 nra=44 coal=6 s2=56 s3=78",
    "171 7 ring      32 5 lightning=9 lnlevel=1 s2=140 s3=219",
    "172 8 corners   42 6 nja=56 njc=5 shell=6 shellhits=3 crystal=8 s2=66 s3=158",
    "173 1 twin      34 6 water=0 gw=6 lock=8 s2=62 s3=106",
    "174 2 cross     13 6 box=6 boxsize=2 s2=19 s3=37",
    "175 3 arch      46 6 totem=6 lock=9 coal=6 s2=117 s3=197",
    "176 4 hourglass 11 5 fire=17 s2=55 s3=72",
    "177 5 diamond   21 6 magitek=6 mhits=3 lock=8 crystal=8 s2=47 s3=70",
    "178 6 steps     32 6 aura=1 nra=44 s2=59 s3=89",
    "179 7 ring      30 5 lightning=8 lnlevel=2 lock=4 coal=3 s2=58 s3=146",
    "180 8 corners   18 5 nja=53 njc=1",
};

}  // namespace

// Splits one line at white space, so the padding that aligns the table has no effect and a shape
// name must be a single word. " 16 5 cross 9 5 magitek=3 mhits=2 s2=36 s3=66" gives level 16, type
// 5, shape cross, 9 moves and 5 colours, with items magitek 3, mhits 2, s2 36 and s3 66. It keeps
// no state between calls, so a line can be parsed by itself as well as through designTable.
DesignRow parseRow(const std::string& text) {
    std::istringstream in(text);
    DesignRow row;
    // The reads form a chain: once one fails, the later ones do nothing and the test is false. A
    // short line and a word where a number belongs therefore end in the same error. The message
    // quotes the whole line because the level number itself may be what could not be read.
    if (!(in >> row.level >> row.type >> row.shape >> row.moves >> row.colours))
        throw std::invalid_argument("design row \"" + text + "\" lacks its first five columns");
    std::string token;
    // Runs until the line is used up. A line with nothing after the fifth column is valid and
    // leaves the items empty. The order of items does not matter, but a key given twice keeps its
    // last value, since each assignment replaces the one before.
    while (in >> token) {
        // Splits at the first equals sign, so a key cannot contain one.
        const auto equals = token.find('=');
        if (equals == std::string::npos) {
            // A bare word is a flag, stored as 1. bluefire on level 160 is written this way and
            // reads the same as bluefire=1. A key typed without its value is taken as a flag too
            // and raises no error.
            row.items[token] = 1;
            continue;
        }
        try {
            // The key is stored as written, so a misspelt one becomes an entry of its own. A value
            // of 0 makes an entry as well: water=0 on level 65 is present with 0, unlike a level
            // that does not name water. Keys can also be absent where a reader might expect them:
            // level 24 has shell=3 but no shellhits, and levels 1, 4 and 180 have no s2 or s3.
            // Code that reads the items has to allow for both cases.
            row.items[token.substr(0, equals)] = std::stoi(token.substr(equals + 1));
        } catch (const std::exception&) {
            // Reached when stoi finds no number, as in "lock=" or "lock=x", or one too large for
            // an int. Both are turned into one error type that names the level and the item, which
            // is possible because the level has been read by now. stoi stops at the first
            // character that is not part of the number, so "lock=3x" is accepted as 3.
            throw std::invalid_argument("design row " + std::to_string(row.level) + ": bad value in " +
                                        token);
        }
    }
    return row;
}

// Returns a reference to the one shared table, which stays valid until the program ends, so
// callers need no copy. The rows keep the order of the text, and as that runs from 1 to 180
// without gaps, level n is at index n - 1: level 160 is at 159. Nothing here sorts the rows or
// checks for gaps and repeats, so a line added or moved must keep that order for the index to
// hold.
const std::vector<DesignRow>& designTable() {
    // A local static is set up on the first call only, and threads that call at the same moment
    // wait until it is ready. After that the table is const and can be read from several threads
    // without a lock. If a line is malformed, the exception from parseRow leaves through
    // designTable, the table does not count as built, and the next call parses from the start
    // again.
    static const std::vector<DesignRow> table = [] {
        std::vector<DesignRow> result;
        // One bad line stops the whole table, not just its own level, so a mistake in the text
        // shows up at the first use of any level. The text itself is constant data and is not
        // needed again once the rows are built.
        for (const char* row : rows)
            result.push_back(parseRow(row));
        return result;
    }();
    return table;
}

}  // namespace levels
