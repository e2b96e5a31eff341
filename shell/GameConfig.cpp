/*
 * Holds the fixed tables of resource versions, text styles and product names, and fills the
 * configuration's static containers from them. The rows are compile-time constants; initValues
 * copies them into the containers, which hold nothing until it has run. clearFileVersions drops
 * the resource list and the file versions again, and only another initValues brings them back. The
 * tutorial lookup stands apart from this cycle and touches none of these containers.
 */
#include "shell/GameConfig.h"

#include <algorithm>
#include <iterator>

namespace bm {

std::vector<std::string> GameConfig::_googlePlayProducts;
std::vector<std::string> GameConfig::_mapVersions;
std::vector<std::string> GameConfig::_ingameBgVersions;
// Optional, so that "not set up, or already cleared" can be told from an empty map. The
// transparent comparator std::less<> lets a lookup use a string view or literal without building a
// std::string.
std::optional<std::map<std::string, std::string, std::less<>>> GameConfig::_fileVersions;
// Has a value only between initValues and clearFileVersions, like the file versions.
std::optional<std::vector<ResourceInfo>> GameConfig::_resources;
// Keyed by style name, not by font: many styles share one font and differ in size, colour or
// alignment.
std::map<std::string, TextFormat, std::less<>> GameConfig::_fontInfos;
std::vector<std::string> GameConfig::_bitmapFonts;

namespace {

// One row of the resource table. It holds plain pointers to string literals, so the whole table
// can be constexpr and needs no set-up at program start.
struct ResourceRow {
    ResourceKind kind;
    // Version comes before name, and both have the same type: a row with the two swapped would
    // still compile.
    const char* version;
    const char* name;
};

// The second loading pass walks this in order: 72 effects, 8 pictures, 16 atlases.
constexpr ResourceRow RESOURCES[] = {
    {ResourceKind::SFX, "v0005", "aura-appear"},
    {ResourceKind::SFX, "v0005", "bomb-flying-bomb"},
    {ResourceKind::SFX, "v0005", "bomb-flying-start"},
    {ResourceKind::SFX, "v0005", "bomb-full-screen-begin"},
    {ResourceKind::SFX, "v0005", "bomb-full-screen-bomb"},
    {ResourceKind::SFX, "v0005", "bomb-nine-tile"},
    {ResourceKind::SFX, "v0005", "bomb-one-colour-bomb"},
    {ResourceKind::SFX, "v0005", "bomb-one-colour-spread"},
    {ResourceKind::SFX, "v0005", "bomb-one-line"},
    {ResourceKind::SFX, "v0005", "bomb-recolour-bomb"},
    {ResourceKind::SFX, "v0005", "bomb-recolour-spread"},
    {ResourceKind::SFX, "v0005", "bomb-three-line"},
    {ResourceKind::SFX, "v0005", "bomb-twenty-five-tile"},
    {ResourceKind::SFX, "v0005", "break-coal"},
    {ResourceKind::SFX, "v0005", "break-crystal"},
    {ResourceKind::SFX, "v0007", "break-lock"},
    {ResourceKind::SFX, "v0005", "break-magitek"},
    {ResourceKind::SFX, "v0007", "break-rock"},
    {ResourceKind::SFX, "v0005", "dialog-in"},
    {ResourceKind::SFX, "v0005", "dialog-out"},
    {ResourceKind::SFX, "v0005", "end-of-level-bonus"},
    {ResourceKind::SFX, "v0005", "end-of-level-star-1"},
    {ResourceKind::SFX, "v0005", "end-of-level-star-2"},
    {ResourceKind::SFX, "v0005", "end-of-level-star-3"},
    {ResourceKind::SFX, "v0005", "exit"},
    {ResourceKind::SFX, "v0005", "fire-appear"},
    {ResourceKind::SFX, "v0005", "fire-disappear"},
    {ResourceKind::SFX, "v0005", "found-tbox"},
    {ResourceKind::SFX, "v0005", "game-name"},
    {ResourceKind::SFX, "v0005", "got-objective"},
    {ResourceKind::SFX, "v0005", "great-move-0"},
    {ResourceKind::SFX, "v0005", "great-move-1"},
    {ResourceKind::SFX, "v0005", "great-move-2"},
    {ResourceKind::SFX, "v0005", "great-move-3"},
    {ResourceKind::SFX, "v0005", "great-move-4"},
    {ResourceKind::SFX, "v0005", "great-move-5"},
    {ResourceKind::SFX, "v0005", "great-move-6"},
    {ResourceKind::SFX, "v0005", "hammer-go-off"},
    {ResourceKind::SFX, "v0005", "hammer-start"},
    {ResourceKind::SFX, "v0005", "ingame-dialog-in"},
    {ResourceKind::SFX, "v0005", "ingame-dialog-out"},
    {ResourceKind::SFX, "v0005", "level-intro-1"},
    {ResourceKind::SFX, "v0005", "level-intro-2"},
    {ResourceKind::SFX, "v0005", "level-intro-3"},
    {ResourceKind::SFX, "v0005", "level-intro-4"},
    {ResourceKind::SFX, "v0005", "level-intro-5"},
    {ResourceKind::SFX, "v0005", "level-intro-6"},
    {ResourceKind::SFX, "v0005", "level-intro-7"},
    {ResourceKind::SFX, "v0005", "level-intro-8"},
    {ResourceKind::SFX, "v0005", "level-intro-9"},
    {ResourceKind::SFX, "v0005", "lightning-decrease"},
    {ResourceKind::SFX, "v0005", "lightning-increase"},
    {ResourceKind::SFX, "v0005", "lightning-strike"},
    {ResourceKind::SFX, "v0005", "lose-game"},
    {ResourceKind::SFX, "v0005", "lose-objective"},
    {ResourceKind::SFX, "v0005", "match-0"},
    {ResourceKind::SFX, "v0005", "match-3"},
    {ResourceKind::SFX, "v0005", "match-4"},
    {ResourceKind::SFX, "v0005", "medal-finish"},
    {ResourceKind::SFX, "v0005", "new-level"},
    {ResourceKind::SFX, "v0005", "option-tab"},
    {ResourceKind::SFX, "v0005", "ore-drop"},
    {ResourceKind::SFX, "v0005", "retry"},
    {ResourceKind::SFX, "v0005", "select-hammer"},
    {ResourceKind::SFX, "v0005", "select-ore"},
    {ResourceKind::SFX, "v0005", "select"},
    {ResourceKind::SFX, "v0005", "shuffling"},
    {ResourceKind::SFX, "v0005", "totem-finish-line"},
    {ResourceKind::SFX, "v0005", "totem-magitek-finish"},
    {ResourceKind::SFX, "v0005", "victory"},
    {ResourceKind::SFX, "v0006", "ward-working"},
    {ResourceKind::SFX, "v0005", "water-increase"},
    {ResourceKind::IMG, "v0001", "bg-dialog-board-h"},
    {ResourceKind::IMG, "v0002", "bg-dialog-board-v"},
    {ResourceKind::IMG, "v0001", "bg-dialog-small"},
    {ResourceKind::IMG, "v0001", "bg-dialog-medium"},
    {ResourceKind::IMG, "v0002", "bg-dialog-large"},
    {ResourceKind::IMG, "v0001", "bg-start-h"},
    {ResourceKind::IMG, "v0001", "bg-start-v"},
    {ResourceKind::IMG, "v0003", "first-day-offer"},
    {ResourceKind::ATLAS, "v0008", "bombs-1"},
    {ResourceKind::ATLAS, "v0009", "bombs-2"},
    {ResourceKind::ATLAS, "v0003", "bombs-3"},
    {ResourceKind::ATLAS, "v0004", "bombs-4"},
    {ResourceKind::ATLAS, "v0007", "breaks-1"},
    {ResourceKind::ATLAS, "v0002", "fires"},
    {ResourceKind::ATLAS, "v0002", "fsb"},
    {ResourceKind::ATLAS, "v0056", "huds"},
    {ResourceKind::ATLAS, "v0003", "huds-effects-1"},
    {ResourceKind::ATLAS, "v0015", "ingame-ui-1"},
    {ResourceKind::ATLAS, "v0004", "ingame-ui-2"},
    {ResourceKind::ATLAS, "v0007", "ingame"},
    {ResourceKind::ATLAS, "v0014", "jewels"},
    {ResourceKind::ATLAS, "v0003", "lightnings"},
    {ResourceKind::ATLAS, "v0011", "tiles"},
    {ResourceKind::ATLAS, "v0004", "waters"},
};
// 72 + 8 + 16 = 96. Adding or removing a row stops the build until this number is changed as well,
// which guards against losing a row by accident. It does not notice a wrong version, kind or name.
static_assert(std::size(RESOURCES) == 96);

// One text style: the first field becomes the map key, and the other four become its TextFormat in
// the same order.
struct FontRow {
    const char* style;
    const char* font;
    int size;
    std::uint32_t colour;
    TextAlign align;
};

// The order of these rows has no effect, as they end up in a map sorted by style. For example,
// "score" gives NunitoBlack at size 60 in 0xFBFFF4, centred. Font names carry no version here,
// unlike the entries of the bitmap font list.
constexpr FontRow FONT_INFOS[] = {
    {"gmove-0", "NunitoBlack", 92, 0xF5EB0F, TextAlign::CENTRE},
    {"gmove-1", "NunitoBlack", 109, 0xF5EB0F, TextAlign::CENTRE},
    {"gmove-2", "NunitoBlack", 109, 0xF5EB0F, TextAlign::CENTRE},
    {"gmove-3", "NunitoBlack", 109, 0xF5EB0F, TextAlign::CENTRE},
    {"gmove-4", "NunitoBlack", 90, 0xF5EB0F, TextAlign::CENTRE},
    {"gmove-5", "NunitoBlack", 90, 0xF5EB0F, TextAlign::CENTRE},
    {"gmove-6", "NunitoBlack", 100, 0xF5EB0F, TextAlign::CENTRE},
    {"shuffle", "NunitoBlack", 110, 0xF5EB0F, TextAlign::CENTRE},
    {"lrank", "NunitoBlack", 24, 0xFFFFFF, TextAlign::CENTRE},
    {"loading", "NunitoBlack", 48, 0xFFFFFF, TextAlign::CENTRE},
    {"loading-start", "NunitoBlack", 48, 0xFFFFFF, TextAlign::CENTRE},
    {"level-node", "NunitoBlack", 45, 0xFFFFFF, TextAlign::CENTRE},
    {"amount-2", "NunitoBlack", 40, 0xFFFFFF, TextAlign::CENTRE},
    {"button-4", "NunitoBlack", 40, 0xFFFFFF, TextAlign::CENTRE},
    {"button-8", "NunitoBlack", 40, 0xFFFFFF, TextAlign::CENTRE},
    {"amount-1", "NunitoBlack", 36, 0xFFFFFF, TextAlign::CENTRE},
    {"amount-7", "NunitoBlack", 36, 0xFFFFFF, TextAlign::CENTRE},
    {"amount-5", "NunitoBlack", 32, 0xFFFFFF, TextAlign::CENTRE},
    {"amount-6", "NunitoBlack", 32, 0xFFFFFF, TextAlign::CENTRE},
    {"button-1", "NunitoBlack", 32, 0xFFFFFF, TextAlign::CENTRE},
    {"button-9", "NunitoBlack", 32, 0xFFFFFF, TextAlign::CENTRE},
    {"button-5", "NunitoBlack", 26, 0xFFFFFF, TextAlign::CENTRE},
    {"time-caption", "NunitoBlack", 30, 0xFFFFFF, TextAlign::CENTRE},
    {"best", "NunitoBlack", 21, 0xFFFFFF, TextAlign::CENTRE},
    {"button-6", "NunitoBlack", 23, 0xFFFFFF, TextAlign::CENTRE},
    {"button-support", "NunitoBlack", 40, 0xFFFFFF, TextAlign::CENTRE},
    {"button-about", "NunitoBlack", 40, 0xFFFFFF, TextAlign::CENTRE},
    {"spinning", "NunitoBlack", 52, 0xFFFFFF, TextAlign::CENTRE},
    {"amount-3", "NunitoBlack", 40, 0xFFFFFF, TextAlign::LEFT},
    {"button-2", "NunitoBlack", 32, 0xFFFFFF, TextAlign::LEFT},
    {"button-10", "NunitoBlack", 32, 0xFFFFFF, TextAlign::LEFT},
    {"remaining-move", "NunitoBlack", 60, 0xFBFFF4, TextAlign::CENTRE},
    {"score", "NunitoBlack", 60, 0xFBFFF4, TextAlign::CENTRE},
    {"amount-4", "NunitoBlack", 40, 0xFBFFF4, TextAlign::CENTRE},
    {"button-3", "NunitoBlack", 34, 0xFBFFF4, TextAlign::CENTRE},
    {"progress", "NunitoBlack", 32, 0xFBFFF4, TextAlign::CENTRE},
    {"denergy", "NunitoBlack", 56, 0xFFC819, TextAlign::CENTRE},
    {"won-title", "NunitoBlack", 55, 0xFFC819, TextAlign::CENTRE},
    {"score-title", "NunitoBlack", 40, 0xFFC819, TextAlign::CENTRE},
    {"score-title-2", "NunitoBlack", 40, 0xFFC819, TextAlign::CENTRE},
    {"level-ingame", "NunitoBlack", 40, 0xFFC819, TextAlign::CENTRE},
    {"time", "NunitoBlack", 30, 0xFFC819, TextAlign::CENTRE},
    {"time-ebar", "NunitoBlack", 30, 0xFFC819, TextAlign::CENTRE},
    {"our-game", "NunitoBlack", 40, 0xFFC819, TextAlign::CENTRE},
    {"button-7", "NunitoBlack", 46, 0xDDD0E7, TextAlign::CENTRE},
    {"button-11", "NunitoBlack", 50, 0xDDD0E7, TextAlign::CENTRE},
    {"dialog-title-1", "NunitoBlack", 36, 0xF28B99, TextAlign::CENTRE},
    {"dialog-title-2", "NunitoBlack", 36, 0xF28B99, TextAlign::CENTRE},
    {"dialog-title-3", "NunitoBlack", 36, 0xF28B99, TextAlign::CENTRE},
    {"coming-soon", "NunitoBlack", 60, 0x571787, TextAlign::CENTRE},
    {"sale-counter", "NunitoBlack", 24, 0x571787, TextAlign::CENTRE},
    {"description-4", "NunitoMedium", 34, 0xFFFFFF, TextAlign::CENTRE},
    {"won-score", "NunitoMedium", 86, 0xFFFFFF, TextAlign::CENTRE},
    {"select-all", "NunitoMedium", 22, 0xB599D7, TextAlign::CENTRE},
    {"description-3", "NunitoMedium", 22, 0xB599D7, TextAlign::LEFT},
    {"lname", "NunitoMedium", 21, 0xB599D7, TextAlign::LEFT},
    {"lscore", "NunitoMedium", 21, 0xB599D7, TextAlign::LEFT},
    {"rname", "NunitoMedium", 21, 0xB599D7, TextAlign::LEFT},
    {"description-5", "Ubuntu Light", 40, 0xB599D7, TextAlign::LEFT},
    {"description-2", "Ubuntu Light", 36, 0xB599D7, TextAlign::LEFT},
    {"description-1", "Ubuntu Light", 36, 0xB599D7, TextAlign::CENTRE},
};
// Counts rows, not distinct styles: a style entered twice would satisfy this after the number is
// raised, yet leave only 60 other styles plus one shared entry for every 62 rows.
static_assert(std::size(FONT_INFOS) == 61);

}  // namespace

// Searches the assignments from the front, so if a level were listed twice the first entry would
// win. A level without a tutorial, including zero or a negative number that is not listed, gives
// no value.
std::optional<int> GameConfig::tutorialForLevel(int level) {
    const auto found = std::find_if(tutorialAssignments.begin(), tutorialAssignments.end(),
                                    [level](const TutorialAssignment& a) { return a.level == level; });
    // The end iterator must be ruled out before it is dereferenced below.
    if (found == tutorialAssignments.end()) return std::nullopt;
    return found->tutorial;
}

// Fills every container from scratch. Each one is replaced or emptied first, so a second call
// gives the same contents and no duplicates, but references to elements taken before that call
// must not be used afterwards.
void GameConfig::initValues() {
    // The number at the end of each product name equals its position in the list, counted from
    // zero; keep the two in step when adding one.
    _googlePlayProducts = {"hf.bm.gold_0", "hf.bm.gold_1", "hf.bm.gold_2", "hf.bm.gold_3", "hf.bm.gold_4"};
    // No name is stored with a version, so position alone tells the entries apart. Counted from
    // zero, entries 4 and 8 are "v0006", 9 to 11 are "v0002" and 12 is "v0001". Inserting in the
    // middle would shift all the later ones.
    _mapVersions = {"",      "v0005", "v0005", "v0005", "v0006", "v0005", "v0005",
                    "v0005", "v0006", "v0002", "v0002", "v0002", "v0001"};
    // The same 13 positions as the map versions above, again told apart by index alone: entry 10
    // is the one at "v0002".
    _ingameBgVersions = {"",      "v0001", "v0001", "v0001", "v0001", "v0001", "v0001",
                         "v0001", "v0001", "v0001", "v0002", "v0001", "v0001"};
    // These names are absent from the resource table, so their versions are kept here instead. A
    // new version of one of these files needs its entry changed here.
    _fileVersions = std::map<std::string, std::string, std::less<>>{
        {"bg-loading-h", "v0001"}, {"bg-loading-v", "v0001"}, {"level-node-positions", "v0015"},
        {"level-stars", "v0015"},  {"level-types", "v0008"},  {"game-name-float", "v0003"}};
    // Creates a new empty vector even when one is already held. Without this, the first push_back
    // would act on an empty optional, and a repeated call would append another 96 entries.
    _resources.emplace();
    // Keeps the table's order, which the loading pass relies on.
    for (const auto& row : RESOURCES)
        _resources->push_back({row.kind, row.version, row.name});
    // The loop below overwrites styles by key but removes none, so clearing first is what drops
    // entries that are not in the table.
    _fontInfos.clear();
    // Assigning by key means that a style listed twice would silently take its later row.
    for (const auto& row : FONT_INFOS)
        _fontInfos[row.style] = {row.font, row.size, row.colour, row.align};
    // These names include the version. "Ubuntu Light", used by three of the description styles,
    // has no entry in this list.
    _bitmapFonts = {"NunitoBlack-v0001", "NunitoMedium-v0001"};
}

// Despite the name, this drops the resource list too. Product names, map and background versions,
// text styles and bitmap fonts stay. Anything still needed from the two containers must be copied
// out before the call, since references into them dangle afterwards.
void GameConfig::clearFileVersions() {
    // reset leaves the optional without a value rather than holding an empty list, so a reader has
    // to check for a value before using it.
    _resources.reset();
    _fileVersions.reset();
}

}  // namespace bm
