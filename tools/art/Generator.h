#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

namespace art {

struct GeneratorOptions {
    std::string outDir;     // the g3/ tree
    std::string sheetDir;   // contact sheets; empty for none
    std::string nodesFile;  // level-node-positions JSON
    std::string fontDir;    // TrueType sources
    int threads = 1;
    // Restricts the run to these atlases, pictures and fonts (by base name or face); empty for all.
    std::vector<std::string> only;
};

// Draws the whole catalogue at every resolution and writes the g3/ tree. Throws on any failure.
class Generator {
  public:
    explicit Generator(GeneratorOptions options);
    void run();
    // Seconds spent per stage, for the tool's report.
    const std::map<std::string, double>& timings() const { return timings_; }

    using Nodes = std::vector<std::vector<std::array<double, 2>>>;
    // Node positions per map entry (index 0 the placeholder).
    static Nodes readNodes(const std::string& file);
    // Checks the catalogue: unique names, no frame name taken by another prefix. Returns problems.
    static std::vector<std::string> validateCatalog();

  private:
    bool wanted(const std::string& name) const;
    GeneratorOptions options_;
    std::map<std::string, double> timings_;
};

}  // namespace art
