#!/usr/bin/env python3
"""Re-tunes the design table (tools/levels/Design.cpp) from the level proof's runs (docs/levels-runs.tsv).

  tune-levels.py moves [RUNS]  sets each level's move limit so that the bot's runs win near the level's target
                               rate (SAWTOOTH: high at the start of an episode, falling through it with hard
                               levels at 5, 10 and 14), the baseline falling a little episode by episode.
  tune-levels.py probe N       raises every move limit below N to N, for a proof run that shows how many
                               moves each run needs.
  tune-levels.py harden [RUNS] makes the levels that the bot wins too often even with the fewest moves harder:
                               one colour more (up to six, after the first two episodes) and a larger goal; prints them for another run.
  tune-levels.py soften [RUNS] makes the levels that the bot wins too rarely even with every move easier: the
                               blockers halved, one colour fewer (not below five); prints them for another run.
  tune-levels.py stars [RUNS]  sets each level's star thresholds (s2=, s3= in thousands) from the scores of
                               its winning runs: two stars at the median, three at the 90th percentile.

A run is played the same, move for move, whatever the limit (the refills and the bot's choices do not read
it), so a lower limit wins exactly the runs that had met the goal by then. A level that won too rarely gets
more moves and must be played again. Then `cmake --build --preset default --target bm_levels_write`.
"""
import math
import re
import sys
from collections import defaultdict

DESIGN = "tools/levels/Design.cpp"
LOW, HIGH = 0.30, 0.95
EPISODE = 15
FIXED_STARS = {1, 4, 180}
MIN_MOVES = 8


# The win rate each place of an episode aims at: three gentle levels, hard ones at 5, 10 and 14 each followed
# by an easier one, a demanding last level; the rolling mean of three still falls through the episode.
SAWTOOTH = [0.92, 0.90, 0.88, 0.80, 0.65, 0.80, 0.72, 0.68, 0.64, 0.45, 0.65, 0.55, 0.50, 0.40, 0.45]


def target(level):
    position = (level - 1) % EPISODE
    episode = (level - 1) // EPISODE
    return SAWTOOTH[position] - 0.008 * episode


def read_runs(path):
    runs = defaultdict(list)
    with open(path) as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            if len(fields) < 9:
                continue
            level, _seed, outcome, limit, left, score = fields[:6]
            runs[int(level)].append((outcome, int(limit), int(left), int(score)))
    return runs


def quantile(values, q):
    values = sorted(values)
    at = q * (len(values) - 1)
    low, high = math.floor(at), math.ceil(at)
    return values[low] + (values[high] - values[low]) * (at - low)


def tuned_moves(level, runs):
    n = len(runs)
    limit = runs[0][1]
    used = sorted(limit - left for outcome, _, left, _ in runs if outcome == "won")
    want = target(level)
    if len(used) / n < LOW:
        # Too hard even now: more moves, then another proof run.
        return limit + max(2, math.ceil(limit * (want - len(used) / n)))
    best = limit
    best_gap = None
    for moves in range(MIN_MOVES, limit + 1):
        wins = sum(1 for u in used if u <= moves)
        share = wins / n
        if share < LOW or share > HIGH:
            continue
        gap = abs(share - want)
        if best_gap is None or gap < best_gap - 1e-9:
            best, best_gap = moves, gap
    return best


def too_easy(runs):
    limit = runs[0][1]
    used = [limit - left for outcome, _, left, _ in runs if outcome == "won"]
    return sum(1 for u in used if u <= MIN_MOVES) / len(runs) > HIGH


# What a harder row holds, by level type: the goal's counts grow.
GOAL_STEPS = {
    8: [("nja", 1.4, 0, 60)],
    5: [("magitek", 1, 1, 5), ("mhits", 1, 1, 3)],
    3: [("totem", 1, 1, 5)],
    2: [("box", 1, 1, 5)],
    4: [("fire", 1, 3, 20)],
    7: [("lightning", 1, 3, 20)],
    6: [("nra", 1.2, 0, 40)],
}


def harden(line, level, level_type):
    colours = re.match(r'^    " *\d+ \d \S+ +\d+ (\d)', line)
    # Five colours through the first two episodes.
    if colours and int(colours.group(1)) < 6 and level > 2 * EPISODE:
        line = re.sub(r'^(    " *\d+ \d \S+ +\d+ )\d', lambda m: m.group(1) + str(int(colours.group(1)) + 1), line)
    for key, factor, add, cap in GOAL_STEPS.get(level_type, []):
        found = re.search(r" %s=(\d+)" % key, line)
        if found:
            value = min(cap, max(int(found.group(1)) + add, round(int(found.group(1)) * factor)))
            line = line.replace(found.group(0), f" {key}={value}")
    return line


def too_hard(runs):
    return sum(1 for outcome, _, _, _ in runs if outcome == "won") / len(runs) < LOW


BLOCKERS = ("lock", "coal", "shell", "crystal")


def soften(line):
    for key in BLOCKERS:
        found = re.search(r" %s=(\d+)" % key, line)
        if found:
            line = line.replace(found.group(0), f" {key}={int(found.group(1)) // 2}")
    colours = re.match(r'^    " *\d+ \d \S+ +\d+ (\d)', line)
    if colours and int(colours.group(1)) > 5:
        line = re.sub(r'^(    " *\d+ \d \S+ +\d+ )\d', lambda m: m.group(1) + str(int(colours.group(1)) - 1), line)
    return line


def rewrite(changes):
    text = open(DESIGN).read()

    def row(match):
        line = match.group(0)
        level = int(match.group(1))
        if level not in changes:
            return line
        return changes[level](line)

    text = re.sub(r'^    " *(\d+) \d [^"]*",$', row, text, flags=re.M)
    open(DESIGN, "w").write(text)


def set_moves(moves):
    def change(line):
        return re.sub(r'^(    " *\d+ \d \S+ +)\d+', lambda m: m.group(1) + str(moves), line)

    return change


def set_stars(two, three):
    def change(line):
        line = re.sub(r" s[23]=\d+", "", line)
        return line[:-2] + f" s2={two} s3={three}" + '",'

    return change


def main():
    if len(sys.argv) < 2 or sys.argv[1] not in ("moves", "stars", "probe", "harden", "soften"):
        print(__doc__)
        return 2
    if sys.argv[1] == "probe":
        floor = int(sys.argv[2])
        text = open(DESIGN).read()
        text = re.sub(r'^(    " *\d+ \d \S+ +)(\d+)', lambda m: m.group(1) + str(max(floor, int(m.group(2)))), text,
                      flags=re.M)
        open(DESIGN, "w").write(text)
        return 0
    runs = read_runs(sys.argv[2] if len(sys.argv) > 2 else "docs/levels-runs.tsv")
    changes = {}
    for level, level_runs in sorted(runs.items()):
        if sys.argv[1] == "harden":
            if too_easy(level_runs):
                changes[level] = lambda line, level=level: harden(
                    line, level, int(re.match(r'^    " *\d+ (\d)', line).group(1)))
                print(level, end=" ")
        elif sys.argv[1] == "soften":
            if too_hard(level_runs):
                changes[level] = soften
                print(level, end=" ")
        elif sys.argv[1] == "moves":
            moves = tuned_moves(level, level_runs)
            if moves != level_runs[0][1]:
                changes[level] = set_moves(moves)
                print(f"level {level}: {level_runs[0][1]} -> {moves} moves")
        elif level not in FIXED_STARS:
            scores = [score for outcome, _, _, score in level_runs if outcome == "won"]
            if not scores:
                continue
            two = min(200, max(10, round(quantile(scores, 0.5) / 1000)))
            three = min(1000, max(20, two + 1, round(quantile(scores, 0.9) / 1000)))
            changes[level] = set_stars(two, three)
    rewrite(changes)
    return 0


if __name__ == "__main__":
    sys.exit(main())
