#include "shell/TextCase.h"

#include "runtime/display/Utf8.h"

namespace bm {

namespace {

// Runs where capitals and small letters alternate, capital first (even or odd as the run starts).
struct AlternatingRun {
    char32_t first, last;
};

constexpr AlternatingRun alternatingRuns[] = {
    {0x0100, 0x012F}, {0x0132, 0x0137}, {0x0139, 0x0148}, {0x014A, 0x0177},
    {0x0179, 0x017E}, {0x03D8, 0x03EF}, {0x0460, 0x0481}, {0x048A, 0x04BF},
    {0x04C1, 0x04CE}, {0x04D0, 0x052F}, {0x1E00, 0x1E95}, {0x1EA0, 0x1EFF},
};

// Runs of capitals that sit at a fixed distance from their small letters.
struct ShiftedRun {
    char32_t first, last;
    char32_t shift;
};

constexpr ShiftedRun shiftedRuns[] = {
    {U'A', U'Z', 32},     {0x00C0, 0x00D6, 32}, {0x00D8, 0x00DE, 32},
    {0x0388, 0x038A, 37}, {0x038E, 0x038F, 63}, {0x0391, 0x03A1, 32},
    {0x03A3, 0x03AB, 32}, {0x0400, 0x040F, 80}, {0x0410, 0x042F, 32},
};

struct Single {
    char32_t capital, small;
};

constexpr Single singles[] = {
    {0x0130, U'i'}, {0x0178, 0x00FF}, {0x0386, 0x03AC}, {0x038C, 0x03CC}, {0x04C0, 0x04CF}, {0x1E9E, 0x00DF},
};

}  // namespace

char32_t lowerCaseCodePoint(char32_t c) {
    for (const ShiftedRun& run : shiftedRuns)
        if (c >= run.first && c <= run.last) return c + run.shift;
    for (const AlternatingRun& run : alternatingRuns)
        if (c >= run.first && c <= run.last) return (c - run.first) % 2 == 0 ? c + 1 : c;
    for (const Single& single : singles)
        if (c == single.capital) return single.small;
    return c;
}

std::string lowerCase(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (char32_t c : rt::decodeUtf8(utf8))
        rt::appendUtf8(out, lowerCaseCodePoint(c));
    return out;
}

}  // namespace bm
