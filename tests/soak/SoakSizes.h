#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace bm::test {

// The soak runs' sizes: small enough for CI by default, larger from the scripts through the environment.
struct SoakSizes {
    // A positive whole number from the environment, or the fallback.
    static int fromEnvironment(const char* name, int fallback) {
        const char* text = std::getenv(name);
        if (!text || !*text) return fallback;
        char* end = nullptr;
        const long value = std::strtol(text, &end, 10);
        return (*end == '\0' && value > 0 && value < 100'000'000) ? static_cast<int>(value) : fallback;
    }
    // Seeds first, first + 1, ...: BM_SOAK_SEEDS of them from BM_SOAK_FIRST_SEED.
    static std::vector<std::uint64_t> seeds(int fallbackCount) {
        const int count = fromEnvironment("BM_SOAK_SEEDS", fallbackCount);
        const int first = fromEnvironment("BM_SOAK_FIRST_SEED", 1);
        std::vector<std::uint64_t> list;
        for (int i = 0; i < count; ++i)
            list.push_back(static_cast<std::uint64_t>(first + i));
        return list;
    }
};

}  // namespace bm::test
