// The level proof's runner. "play" plays committed levels with the bot and prints one tab-separated line per
// run; "report" reads such lines and writes the proof page and its plot.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/core/Log.h"
#include "support/game/LevelBot.h"

namespace {

using bm::test::LevelRun;

// The 180 levels split evenly into twelve episodes of 15. Levels count from 1, so per-level
// vectors hold kLevels + 1 entries and slot 0 stays unused.
constexpr int kLevels = 180;
constexpr int kEpisode = 15;
// Both ends belong to the band. The report's introduction and the plot's caption spell out 30 %
// and 95 % as literal text, so they must be changed along with these values.
constexpr double kLowBand = 0.30;
constexpr double kHighBand = 0.95;
constexpr double kRiseTolerance = 0.10;

int usage() {
    std::cerr << "usage: bm_prove_levels play FIRST LAST SEEDS [FIRST_SEED]\n"
                 "       bm_prove_levels report RUNS.tsv STARS.json OUT_DIR\n";
    return 2;
}

// Both level bounds are inclusive, and each level gets the same seeds, firstSeed to firstSeed +
// seeds - 1. The result is 0 whatever the runs' outcomes; judging them is left to report().
int play(int first, int last, int seeds, std::uint64_t firstSeed) {
    bm::test::CommittedLevelPlayer player;
    for (int level = first; level <= last; ++level) {
        for (int s = 0; s < seeds; ++s) {
            const std::uint64_t seed = firstSeed + static_cast<std::uint64_t>(s);
            const LevelRun run = player.play(level, seed);
            // The column order is a contract with readRuns(). The fault comes last because it is
            // free text that may contain spaces, and std::endl flushes each row so finished runs
            // survive an interrupted process.
            std::cout << run.level << '\t' << run.seed << '\t' << bm::test::outcomeName(run.outcome) << '\t'
                      << run.limitMoves << '\t' << run.movesLeft << '\t' << run.score << '\t' << run.turns
                      << '\t' << run.frames << '\t' << (run.counter.empty() ? "-" : run.counter) << '\t'
                      << run.fault << std::endl;
        }
    }
    return 0;
}

struct Row {
    int level, limit, movesLeft, score, turns;
    std::uint64_t seed;
    std::string outcome, fault;
};

// A line that lacks one of the eight leading fields, or has text where a number belongs, is
// skipped. A file that cannot be opened gives an empty result, which report() turns into an error.
std::vector<Row> readRuns(const std::string& file) {
    std::vector<Row> rows;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Row row{};
        long frames = 0;
        if (!(fields >> row.level >> row.seed >> row.outcome >> row.limit >> row.movesLeft >> row.score >>
              row.turns >> frames))
            continue;
        // Whatever follows the frame count is kept as one string, so it holds the counter column
        // as well as the fault, tabs included.
        std::getline(fields, row.fault);
        rows.push_back(row);
    }
    return rows;
}

// Interpolates linearly between the two nearest sorted values. For {2, 4, 10} and q = 0.9 the
// position is 1.8, giving 4 + 6 * 0.8 = 8.8. The vector is taken by value so that sorting leaves
// the caller's order alone; q must lie in 0 to 1.
double quantile(std::vector<int> values, double q) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const double at = q * static_cast<double>(values.size() - 1);
    const auto low = static_cast<std::size_t>(std::floor(at));
    const auto high = static_cast<std::size_t>(std::ceil(at));
    return values[low] + (values[high] - values[low]) * (at - static_cast<double>(low));
}

// The scores cover all runs of a level, while movesLeft, winScores and stars cover wins only. Each
// hung run adds one fault, so faults is non-empty whenever hung is not zero. Hung runs also count
// in the divisor of winRate().
struct LevelStats {
    int runs = 0, wins = 0, hung = 0, limit = 0;
    std::vector<int> movesLeft, winScores, scores, stars;
    std::vector<std::string> faults;
    double winRate() const { return runs ? static_cast<double>(wins) / runs : 0; }
};

// Thresholds are in thousands of points: with two = 20 and three = 35, a score of 34999 earns two
// stars and 35000 earns three. The lowest result is 1 because the caller passes winning scores
// only.
int starsFor(int score, int two, int three) {
    if (score >= three * 1000) return 3;
    if (score >= two * 1000) return 2;
    return 1;
}

// The rolling mean of the win rate over three levels, inside one episode.
std::vector<double> rollingMean(const std::vector<LevelStats>& stats) {
    std::vector<double> mean(kLevels + 1, 0);
    for (int level = 1; level <= kLevels; ++level) {
        // Integer division finds the episode's first level: for level 17, 16 / 15 * 15 + 1 = 16.
        // The window is cut there, so level 16 averages itself alone, level 17 two levels and
        // level 18 the full three. It includes the level itself, so n is at least 1.
        const int episodeStart = (level - 1) / kEpisode * kEpisode + 1;
        double sum = 0;
        int n = 0;
        for (int l = std::max(episodeStart, level - 2); l <= level; ++l, ++n)
            sum += stats[l].winRate();
        mean[level] = sum / n;
    }
    return mean;
}

// The colour is packed as 0xRRGGBB and mapped to the surface's own pixel format.
void fill(SDL_Surface* s, int x, int y, int w, int h, Uint32 rgb) {
    SDL_Rect r{x, y, w, h};
    SDL_FillRect(s, &r, SDL_MapRGB(s->format, rgb >> 16, (rgb >> 8) & 0xff, rgb & 0xff));
}

// With right alignment x is the text's right edge, as the axis labels need. A null font or a
// failed rendering draws nothing, so missing text does not stop the plot.
void text(SDL_Surface* s, TTF_Font* font, const std::string& words, int x, int y, bool rightAligned = false) {
    if (!font) return;
    SDL_Surface* t = TTF_RenderUTF8_Blended(font, words.c_str(), SDL_Color{40, 40, 40, 255});
    if (!t) return;
    SDL_Rect at{rightAligned ? x - t->w : x, y, t->w, t->h};
    SDL_BlitSurface(t, nullptr, s, &at);
    SDL_FreeSurface(t);
}

// Two panels over the 180 levels: the win rate with the band and its rolling mean, then the share of the move
// limit a median win used.
bool plot(const std::vector<LevelStats>& stats, const std::string& file) {
    // The bars start at x = 90 and 180 of them at 10 pixels end at 1890, so width must follow a
    // change of kLevels or barW. The 90 pixels between the panels hold the upper one's episode
    // labels and the lower one's caption.
    constexpr int width = 1900, height = 900, left = 90, right = 20, barW = 10;
    constexpr int top1 = 60, panelH = 330, top2 = top1 + panelH + 90;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    fill(s, 0, 0, width, height, 0xffffff);
    TTF_Init();
    // If the font cannot be opened the pointer is null and text() skips every label; the bars and
    // lines are still drawn and saved.
    TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/lato/Lato-Regular.ttf", 18);
    const auto mean = rollingMean(stats);
    for (int panel = 0; panel < 2; ++panel) {
        const int top = panel == 0 ? top1 : top2;
        fill(s, left, top, width - left - right, panelH, 0xf4f4f4);
        for (int tick = 0; tick <= 4; ++tick) {
            // Surface y grows downwards, so heights are subtracted from the panel's bottom edge.
            // Multiplying before dividing keeps the integer steps even: tick 1 lies 330 / 4 = 82
            // pixels up.
            const int y = top + panelH - tick * panelH / 4;
            fill(s, left, y, width - left - right, 1, 0xcccccc);
            text(s, font, std::to_string(tick * 25) + " %", left - 8, y - 10, true);
        }
        // The loop runs one past the last episode to draw the closing line at the right end, which
        // gets no label.
        for (int episode = 0; episode <= kLevels / kEpisode; ++episode) {
            const int x = left + episode * kEpisode * barW;
            fill(s, x, top, 1, panelH, 0x999999);
            if (episode < kLevels / kEpisode)
                text(s, font, "episode " + std::to_string(episode + 1), x + 30, top + panelH + 4);
        }
    }
    text(s, font,
         "Win rate per level (bars), band 30 % - 95 % (red), rolling mean of three within the episode (blue)",
         left, top1 - 32);
    text(s, font, "Moves used on a median win, as a share of the move limit (grey: no win)", left, top2 - 32);
    for (int level = 1; level <= kLevels; ++level) {
        const LevelStats& st = stats[level];
        const int x = left + (level - 1) * barW;
        const int h = static_cast<int>(std::lround(st.winRate() * panelH));
        // The colour depends on the win rate alone. report() also demands that no run hung, so a
        // green bar can still be listed there as outside the band.
        const bool inBand = st.winRate() >= kLowBand && st.winRate() <= kHighBand;
        fill(s, x + 1, top1 + panelH - h, barW - 2, h, inBand ? 0x4caf50 : 0xff9800);
        const int y = top1 + panelH - static_cast<int>(std::lround(mean[level] * panelH));
        fill(s, x + 2, y - 2, barW - 4, 4, 0x1565c0);
        if (st.limit > 0 && !st.movesLeft.empty()) {
            // With a limit of 25 and a median of 5 moves left, the share is 1 - 5 / 25 = 0.8, a
            // bar of 264 pixels. The condition above rules out a zero divisor and the 0 that
            // quantile() gives for no wins.
            const double used = 1.0 - quantile(st.movesLeft, 0.5) / st.limit;
            const int uh = static_cast<int>(std::lround(used * panelH));
            fill(s, x + 1, top2 + panelH - uh, barW - 2, uh, 0x7e57c2);
        } else {
            fill(s, x + 1, top2 + panelH - 4, barW - 2, 4, 0x9e9e9e);
        }
    }
    // Drawn after the bars so that the band's limits stay visible across them.
    for (double band : {kLowBand, kHighBand})
        fill(s, left, top1 + panelH - static_cast<int>(std::lround(band * panelH)), width - left - right, 2,
             0xe53935);
    const bool saved = IMG_SavePNG(s, file.c_str()) == 0;
    // The font has to be closed before TTF_Quit() shuts the library down.
    if (font) TTF_CloseFont(font);
    TTF_Quit();
    SDL_FreeSurface(s);
    return saved;
}

// Both inputs are checked before an output file is opened. The page is written before the plot, so
// a failed plot returns 1 but leaves levels.md behind.
int report(const std::string& runsFile, const std::string& starsFile, const std::string& outDir) {
    const auto rows = readRuns(runsFile);
    std::ifstream starsIn(starsFile);
    // With exceptions turned off, malformed or missing JSON yields a discarded value. It contains
    // no "sfs", so the check below covers that case too.
    const auto starsTable = nlohmann::json::parse(starsIn, nullptr, false);
    if (rows.empty() || !starsTable.contains("sfs")) {
        std::cerr << "no runs in " << runsFile << " or no stars table in " << starsFile << "\n";
        return 1;
    }
    // A flat array in which entries 2 * level and 2 * level + 1 are the two-star and three-star
    // thresholds. The table below reads them for every level, played or not, so it must reach
    // index 361.
    const auto& sfs = starsTable["sfs"];
    std::vector<LevelStats> stats(kLevels + 1);
    for (const Row& row : rows) {
        if (row.level < 1 || row.level > kLevels) continue;
        LevelStats& st = stats[row.level];
        ++st.runs;
        st.limit = row.limit;
        st.scores.push_back(row.score);
        if (row.outcome == "won") {
            ++st.wins;
            st.movesLeft.push_back(row.movesLeft);
            st.winScores.push_back(row.score);
            st.stars.push_back(
                starsFor(row.score, sfs[2 * row.level].get<int>(), sfs[2 * row.level + 1].get<int>()));
        } else if (row.outcome != "lost") {
            // Any outcome other than "won" or "lost" counts as hung.
            ++st.hung;
            st.faults.push_back(row.fault);
        }
    }
    const auto mean = rollingMean(stats);
    std::ofstream md(outDir + "/levels.md");
    md << "# The level proof\n\n"
       << "Every level played by the level bot (`scripts/prove-levels.sh`), " << rows.size()
       << " runs in all. A level passes when the bot wins it in 30 % to 95 % of its runs and no run hangs. "
       << "Scores and star thresholds are in points; the thresholds are those of \"level-stars\". Stars "
          "reached: how many winning runs reached one, two and three stars.\n\n"
       << "![win rate and moves used](levels.png)\n\n";
    int inBand = 0, hung = 0;
    // Filled in the same pass that counts the levels inside the band, but held back because that
    // count stands above both in the page.
    std::ostringstream table, outside;
    table << "| level | runs | win rate | rolling mean | median moves left (of limit) | median score | 90th "
             "pct "
             "score | stars 2 / 3 | stars reached 1 / 2 / 3 | hung |\n"
          << "| --- | --- | --- | --- | --- | --- | --- | --- | --- | --- |\n";
    for (int level = 1; level <= kLevels; ++level) {
        const LevelStats& st = stats[level];
        const bool ok = st.runs > 0 && st.hung == 0 && st.winRate() >= kLowBand && st.winRate() <= kHighBand;
        inBand += ok;
        hung += st.hung;
        // Indexed by star count; slot 0 stays zero since starsFor() returns 1 to 3.
        std::array<int, 4> reached{};
        for (int n : st.stars)
            ++reached[static_cast<std::size_t>(n)];
        char line[512];
        // The temporary strings behind c_str() live until the end of this full expression, so the
        // pointers stay valid during the call. A half move in the median is cut off: 4.5 prints as
        // 4.
        std::snprintf(line, sizeof line,
                      "| %d | %d | %.0f %% | %.0f %% | %s | %.0f | %.0f | %d / %d | %d / %d / %d | %d |\n",
                      level, st.runs, 100 * st.winRate(), 100 * mean[level],
                      st.movesLeft.empty() ? "-"
                                           : (std::to_string(static_cast<int>(quantile(st.movesLeft, 0.5))) +
                                              " (" + std::to_string(st.limit) + ")")
                                                 .c_str(),
                      quantile(st.scores, 0.5), quantile(st.scores, 0.9), 1000 * sfs[2 * level].get<int>(),
                      1000 * sfs[2 * level + 1].get<int>(), reached[1], reached[2], reached[3], st.hung);
        table << line;
        if (!ok) {
            outside << "- level " << level << ": won " << st.wins << " of " << st.runs;
            if (st.hung) outside << ", " << st.hung << " hung (" << st.faults.front() << ")";
            outside << "\n";
        }
    }
    md << "**" << inBand << " of " << kLevels << " levels inside the band**; " << hung << " runs hung.\n\n";
    md << "Difficulty through each episode (the rolling mean of the win rate over three levels, from the "
          "episode's "
          "third level to its last; a rise of more than "
       << static_cast<int>(100 * kRiseTolerance) << " points over a level is listed):\n\n";
    for (int episode = 0; episode < kLevels / kEpisode; ++episode) {
        // Starts at the episode's third level, the first whose mean spans three levels: 3 to 15
        // for the first episode, with comparisons from level 4 on.
        const int first = episode * kEpisode + 3, last = (episode + 1) * kEpisode;
        std::string rises;
        for (int level = first + 1; level <= last; ++level)
            if (mean[level] > mean[level - 1] + kRiseTolerance) rises += " " + std::to_string(level);
        char line[200];
        // "falling" means that no step rose by more than the tolerance, so it also covers level or
        // slightly rising stretches. At most twelve rises of four characters each are listed,
        // which fits the buffer.
        std::snprintf(line, sizeof line, "- episode %d: %.0f %% to %.0f %%, %s\n", episode + 1,
                      100 * mean[first], 100 * mean[last],
                      rises.empty() ? "falling" : ("rises at" + rises).c_str());
        md << line;
    }
    md << "\n";
    if (!outside.str().empty()) md << "Outside the band:\n\n" << outside.str() << "\n";
    md << table.str();
    if (!plot(stats, outDir + "/levels.png")) {
        std::cerr << "the plot was not written: " << SDL_GetError() << "\n";
        return 1;
    }
    std::cout << inBand << " of " << kLevels << " levels inside the band, " << hung << " runs hung\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    rt::log().set_level(spdlog::level::off);
    const std::vector<std::string> args(argv + 1, argv + argc);
    // The program name is already dropped, so args[0] is the mode. Without FIRST_SEED the seeds
    // start at 1.
    if (args.size() >= 4 && args[0] == "play")
        return play(std::stoi(args[1]), std::stoi(args[2]), std::stoi(args[3]),
                    args.size() >= 5 ? std::stoull(args[4]) : 1);
    if (args.size() == 4 && args[0] == "report") return report(args[1], args[2], args[3]);
    return usage();
}
