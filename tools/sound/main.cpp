// Writes every sound effect and music track of the game as MP3 into the given folder.
//   bm_sound_gen OUTPUT_DIR [--jobs N] [--stamp FILE]
#include "tools/sound/Generator.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR [--jobs N] [--stamp FILE]\n", argv[0]);
        return 2;
    }
    // hardware_concurrency() may return 0 when the count is unknown, hence the lower bound.
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    std::string stamp;
    // Options are read as flag and value pairs after the folder; unknown pairs are skipped, and a
    // last flag without a value is ignored.
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string_view flag = argv[i];
        // A count below 1 becomes 1.
        if (flag == "--jobs")
            jobs = static_cast<unsigned>(std::max(1, std::stoi(argv[i + 1])));
        else if (flag == "--stamp")
            stamp = argv[i + 1];
    }
    const auto start = std::chrono::steady_clock::now();
    const auto failed = sound::Generator::writeAll(argv[1], jobs);
    for (const std::string& f : failed)
        std::fprintf(stderr, "sound generation failed: %s\n", f.c_str());
    // Returning here leaves the stamp unwritten, so a new stamp appears only after a run with no
    // reported failures.
    if (!failed.empty()) return 1;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%zu sounds written in %.1f s\n", sound::Catalogue::entries().size(), seconds);
    if (!stamp.empty()) std::ofstream(stamp) << "ok\n";
    return 0;
}
