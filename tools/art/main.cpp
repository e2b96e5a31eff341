// Draws all of the game's art into a g3/ tree: bm_art --out DIR --nodes FILE --fonts DIR
//   [--sheets DIR] [--jobs N] [--only name,name,...]
#include "tools/art/Generator.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <sstream>
#include <string>
#include <thread>

// Returns 0 on success, 1 when the generator throws, and 2 for an unknown option or a missing
// required one.
int main(int argc, char** argv) {
    art::GeneratorOptions options;
    options.threads = int(std::thread::hardware_concurrency());
    // Arguments are read in pairs, key then value, so a last key with no value after it is not
    // read.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string key = argv[i], value = argv[i + 1];
        if (key == "--out")
            options.outDir = value;
        else if (key == "--sheets")
            options.sheetDir = value;
        else if (key == "--nodes")
            options.nodesFile = value;
        else if (key == "--fonts")
            options.fontDir = value;
        else if (key == "--jobs")
            options.threads = std::stoi(value);
        else if (key == "--only") {
            // "a,b" adds two names. Giving the option again adds to the list, while the other
            // options keep their last value.
            std::stringstream list(value);
            for (std::string name; std::getline(list, name, ',');)
                options.only.push_back(name);
        } else {
            std::fprintf(stderr, "bm_art: unknown option %s\n", key.c_str());
            return 2;
        }
    }
    // The sheets directory, the name list and the thread count may be left out.
    if (options.outDir.empty() || options.nodesFile.empty() || options.fontDir.empty()) {
        std::fprintf(stderr, "usage: bm_art --out DIR --nodes FILE --fonts DIR [--sheets DIR] [--jobs N]\n");
        return 2;
    }
    try {
        art::Generator generator(options);
        generator.run();
        // Read after run, since the figures describe the finished work.
        const auto& t = generator.timings();
        std::printf("bm_art: drawn in %.1f s, packed in %.1f s, %.1f s in all on %d threads\n", t.at("draw"),
                    t.at("pack"), t.at("total"), options.threads);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bm_art: %s\n", e.what());
        return 1;
    }
    return 0;
}
