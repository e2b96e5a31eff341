#include "tools/sound/recipes/Motifs.h"
#include "tools/sound/recipes/Recipes.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace sound {

using namespace notes;

namespace {

// The praise words, and the band each belongs to: a higher band rings a brighter, higher bed.
struct Praise {
    std::string_view phonemes;
    int band;
};

constexpr std::array<Praise, 7> kPraise{{
    {"F AE N T AE' S T IH K", 0},      // fantastic
    {"T AX R IH' F IH K", 0},          // terrific
    {"HH IH S T AO' R IH K", 0},       // historic
    {"M AX JH EH' S T IH K", 0},       // majestic
    {"S EH N S EY' SH AX N AX L", 1},  // sensational
    {"F AX N AA' M AX N AX L", 1},     // phenomenal
    {"L EH' JH AX N D", 2},            // legend
}};

constexpr double kVoicePitch = 118.0;                    // Hz, a warm announcer
constexpr std::string_view kTitle = "B R AY' T M AO S";  // Brightmoss

// Kept well under the voice and entering after its first syllable, so the word stays clear.
std::vector<Layer> praiseBed(int band) {
    const double lift = 4.0 * band;  // a major third higher per band
    constexpr double kEntry = 0.2;
    std::vector<Layer> bed =
        arpeggio(glass, {C6 + lift, E6 + lift, G6 + lift, C7 + lift}, kEntry, 0.05, 0.6, 0.12);
    bed.push_back(sparkle(C7 + lift, 1.0, 25 + 15 * band, kEntry, 0.8, 0.1));
    if (band >= 1) bed.push_back(sparkle(G7, 0.5, 20, kEntry + 0.2, 0.6, 0.08));
    if (band >= 2) append(bed, arpeggio(bell, {C7 + lift, G7}, kEntry + 0.25, 0.1, 0.7, 0.12));
    return bed;
}

}  // namespace

Recipe greatMove(int word) {
    const Praise& praise = kPraise[static_cast<std::size_t>(std::clamp(word, 0, 6))];
    std::vector<Layer> layers{
        {.source = Source::Voice, .freq = kVoicePitch * (1.0 + 0.06 * praise.band), .text = praise.phonemes}};
    append(layers, praiseBed(praise.band));
    return {.layers = layers, .reverb = 0.1, .room = 0.4};
}

Recipe gameName(int) {
    std::vector<Layer> layers{{.source = Source::Voice, .at = 0.02, .freq = kVoicePitch, .text = kTitle}};
    append(layers, arpeggio(chime, {G5, D6, G6}, 0.55, 0.09, 0.7, 0.3));
    layers.push_back(sparkle(G6, 1.0, 25, 0.6, 0.6, 0.2));
    return {.layers = layers, .reverb = 0.22, .room = 0.5};
}

// The phoneme text of every spoken line, for checks.
std::vector<std::string_view> spokenLines() {
    std::vector<std::string_view> out;
    for (const Praise& p : kPraise)
        out.push_back(p.phonemes);
    out.push_back(kTitle);
    return out;
}

}  // namespace sound
