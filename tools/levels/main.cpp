// Writes the level tables and the level files of g3/ from the design table: bm_levels --out DIR.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "tools/levels/LevelTables.h"

// Exit codes are 0 for success, 2 for a missing output folder and 1 for a failed write or an
// exception from the tables.
int main(int argc, char** argv) {
    std::filesystem::path out;
    // The loop stops one short of the end so argv[i + 1] exists; a trailing --out without a value
    // leaves out empty and ends in the usage text. If --out is repeated, the last one wins.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--out") out = argv[i + 1];
    if (out.empty()) {
        std::cerr << "usage: bm_levels --out DIR (the g3 folder)\n";
        return 2;
    }
    try {
        for (const auto& file : levels::outputFiles(levels::designTable())) {
            const auto path = out / file.path;
            std::filesystem::create_directories(path.parent_path());
            // Binary mode keeps line ends as they are in file.text on every platform.
            std::ofstream stream(path, std::ios::binary);
            stream << file.text;
            if (!stream) {
                std::cerr << "cannot write " << path << "\n";
                return 1;
            }
        }
    } catch (const std::exception& e) {
        std::cerr << "bm_levels: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
